/*
 * Runs the consent page's action as a coroutine handed to QML as a promise, with running_ allowing
 * one run at a time. The default action, joinStudy, records the consent and hides the study
 * banner. It then opens the survey when an id came back and pops the page if it is still on top.
 */
#include "ConsentScreenState.h"

#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "data/StudyService.h"
#include "platform/UrlLauncher.h"
#include "ui/Navigator.h"
#include "ui/QmlPromise.h"

#include <QPointer>

namespace dayloom {

namespace {

// (Kept out of the coroutine: g++ 12 rejects braced lists there.)
void hideBanner() { Database::writeUserData({{QStringLiteral("showStudyBanner"), false}}); }

} // namespace

const QString ConsentScreenState::kRouteName = QStringLiteral("Consent");

ConsentScreenState::ConsentScreenState(QObject *parent) : ConsentScreenState(&ConsentScreenState::joinStudy, parent) {}

ConsentScreenState::ConsentScreenState(Action action, QObject *parent) : QObject(parent), action_(std::move(action)) {}

QmlPromise *ConsentScreenState::consent() { return QmlPromise::from(run()); }

QCoro::Task<void> ConsentScreenState::run()
{
    // A tap during a run, or with no action set, ends the returned task at once.
    if (running_ || !action_)
        co_return;
    running_ = true;
    QPointer<ConsentScreenState> self(this);
    const Action action = action_; // the page may close while it runs
    co_await action();
    // running_ is reset only if the page still exists after the action.
    if (self)
        running_ = false;
}

QUrl ConsentScreenState::surveyUrl(const QString &participantId)
{
    QString base = Settings::value(QStringLiteral("studySurveyUrl")).trimmed();
    // An empty or whitespace-only setting falls back to the shared study link.
    if (base.isEmpty())
        base = Singleton::instance().studyLink.value_or(QString()).trimmed();
    if (base.isEmpty())
        return {};
    // The id is percent-encoded so that characters such as spaces or & cannot break the query.
    return QUrl(base + QStringLiteral("?uuid=") + QString::fromLatin1(QUrl::toPercentEncoding(participantId)));
}

QCoro::Task<void> ConsentScreenState::joinStudy()
{
    const std::optional<QString> id = co_await StudyService::recordConsent();
    // The banner is hidden whatever recordConsent returned, and the write is not awaited.
    hideBanner();
    if (id) {
        const QUrl survey = surveyUrl(*id);
        if (!survey.isEmpty())
            UrlLauncher::launch(survey);
    }
    Navigator *nav = Navigator::current();
    // Pops only when the consent page is on top, so a page the user has already left is not
    // closed.
    if (nav && nav->topName() == kRouteName)
        nav->pop();
}

} // namespace dayloom
