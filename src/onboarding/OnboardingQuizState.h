#pragma once

#include "QuizPages.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The onboarding quiz: ten pages (a colour, five questions, the notification
// permission, three identity statements) shown one at a time. The answers stay in
// memory; the last answer moves the account to onboarding step 1 and shows the
// loading screen, then the personalised results.
class OnboardingQuizState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(int moveMs READ moveMs NOTIFY pageChanged)
    Q_PROPERTY(double progress READ progress NOTIFY pageChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY pageChanged)
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
    Q_PROPERTY(QVariantMap answers READ answers NOTIFY answersChanged)
    Q_PROPERTY(QUrl permissionScreen READ permissionScreen CONSTANT)
public:
    static constexpr int kPageCount = 10;
    static constexpr int kProgressSteps = 12;
    static constexpr int kNextMs = 400;
    static constexpr int kBackMs = 300;
    static constexpr int kAfterPermissionMs = 500;
    static const QString kRouteName; // "Quiz"

    explicit OnboardingQuizState(QObject *parent = nullptr);

    int pageIndex() const { return pageIndex_; }
    int moveMs() const { return moveMs_; }
    double progress() const { return double(pageIndex_ + 1) / kProgressSteps; }
    bool canGoBack() const { return pageIndex_ > 0; }
    QVariantList pages() const;
    QVariantMap answers() const { return answers_; }
    // The notification-permission page of the reminders module (page 4).
    QUrl permissionScreen() const;

    // Where a page's type lives (any module).
    Q_INVOKABLE QUrl pageUrl(const QString &typeName) const;

    // Page 0: "CHOOSE COLOR" with the chosen colour's name.
    Q_INVOKABLE void chooseTheme(const QString &name);
    // A question or identity page's answer: an option key, a list of option keys,
    // or yes/no. An answer the page does not accept (no option, an unknown key) is
    // ignored and the page stays.
    Q_INVOKABLE bool answer(const QVariant &value);
    // The permission page is done, whatever was answered.
    Q_INVOKABLE void permissionDone();
    Q_INVOKABLE void back();
    // The keys chosen so far on a page (to show a revisited page as it was left).
    Q_INVOKABLE QVariant answerFor(const QString &answerKey) const { return answers_.value(answerKey); }

signals:
    void pageChanged();
    void answersChanged();

private:
    void goTo(int index, int ms);
    int nextPage(int from) const;
    void finish();

    int pageIndex_ = 0;
    int moveMs_ = 0;
    QVariantMap answers_;
};

} // namespace dayloom
