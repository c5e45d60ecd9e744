#pragma once

#include <QStringList>
#include <QVariantMap>

namespace dayloom {

// Reads the quiz answers (answer key -> option key, list of option keys or
// yes/no) and tells whether the user seems to be doing well, and the three
// sentences of the results page that complete "you...".
class QuizResultPersonalizer {
public:
    explicit QuizResultPersonalizer(QVariantMap answers) : answers_(std::move(answers)) {}

    bool isEverythingGood() const;
    QStringList getPersonalizedStruggles() const;
    // The sentence for the first chosen area of improvement.
    QString areaSentence() const;

private:
    QVariantMap answers_;
};

} // namespace dayloom
