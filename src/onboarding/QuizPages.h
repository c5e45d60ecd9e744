#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace dayloom {

// The ten pages of the onboarding quiz, in order.
struct QuizPage {
    enum class Kind { Theme, MultiChoice, SingleChoice, Permission, Identity };
    Kind kind;
    QString answerKey;  // where the answer is kept; empty for the theme and permission pages
    QString title;      // question title, or the identity statement
    QString subtitle;
    QStringList keys;   // option keys, parallel to labels
    QStringList labels;
    bool allowEmpty = false;

    QVariantMap toMap() const;
};

namespace QuizPages {
// Built on first use, through the translation lookup.
const std::vector<QuizPage> &all();
constexpr int kPermissionPage = 4;
} // namespace QuizPages

} // namespace dayloom
