/*
 * Backs the newsletter signup page and its confirmation page. open() records the route the page
 * was shown under and starts load(), which logs the view, stamps the popup time and prefills the
 * email from the account unless the user has typed one. join() starts submit(), which adds the
 * subscriber to the configured group and saves the email on success. It then pushes the double
 * opt-in page and pops this page when that page reports done. The shared alive_ flag, cleared in
 * the destructor, lets the coroutines stop touching members once the page is gone.
 */
#include "NewsletterScreenState.h"

#include "NewsletterService.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/Database.h"
#include "platform/AuthBackend.h"
#include "platform/UrlLauncher.h"
#include "ui/Navigator.h"

namespace dayloom {

namespace {

// Merge-writes account keys without waiting. (Kept out of the coroutines: g++ 12
// rejects braced lists there.)
void writeAccount(const QString &key, const Value &value, const QString &key2 = {}, const Value &value2 = {})
{
    ValueMap fields {{key, value}};
    // The second field is written only when its key is non-empty, so one call merges either one
    // key or two.
    if (!key2.isEmpty())
        fields.insert(key2, value2);
    Database::writeUserData(std::move(fields));
}

} // namespace

const QString NewsletterScreenState::kDoubleOptinRoute = QStringLiteral("Double Optin");

NewsletterScreenState::NewsletterScreenState(QObject *parent) : QObject(parent), lastLogin_(Clock::now()) {}

NewsletterScreenState::~NewsletterScreenState() { *alive_ = false; }

void NewsletterScreenState::setPopup(bool popup)
{
    if (popup == isPopup_)
        return;
    isPopup_ = popup;
    emit changed();
}

void NewsletterScreenState::setEmail(const QString &email)
{
    edited_ = true;
    email_ = email;
    // Validity is checked on the trimmed text, while email_ keeps exactly what the user typed.
    valid_ = AuthBackend::isValidEmail(email_.trimmed());
    emit changed();
}

void NewsletterScreenState::setLoading(bool loading)
{
    loading_ = loading;
    emit changed();
}

void NewsletterScreenState::open()
{
    // Only the first open counts, so the analytics event and popup timestamp are recorded once.
    if (opened_)
        return;
    opened_ = true;
    if (Navigator *nav = Navigator::current())
        route_ = nav->topName();
    load();
}

QCoro::Task<void> NewsletterScreenState::load()
{
    opened_ = true;
    if (isPopup_) {
        Analytics::capture(QStringLiteral("community_popup_shown"));
        writeAccount(QStringLiteral("communityPopupTime"), Timestamp::fromLocal(Clock::now()));
    } else {
        Analytics::capture(QStringLiteral("community_screen_opened"));
    }
    // This copy of the shared flag outlives the object, so it can still be read after the await.
    const auto alive = alive_;
    std::optional<Account> account;
    try {
        account = co_await Database::getAccount();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error reading the account: ") + QString::fromUtf8(e.what()));
    }
    // A failed read or a destroyed page keeps the defaults, with lastLogin_ left at construction
    // time.
    if (!*alive || !account)
        co_return;
    lastLogin_ = account->lastLogin.toLocal();
    // setEmail sets edited_, so the flag is cleared again and the prefilled address does not count
    // as the user's edit.
    if (!edited_) {
        setEmail(account->email.value_or(QString()));
        edited_ = false;
    }
}

void NewsletterScreenState::join() { submit(); }

QCoro::Task<void> NewsletterScreenState::submit()
{
    const QString email = email_.trimmed();
    // Requires a valid, non-empty address and no submit already in progress.
    if (!valid_ || email.isEmpty() || loading_)
        co_return;
    setLoading(true);
    Analytics::capture(QStringLiteral("community_join_tapped"));
    const auto alive = alive_;
    bool joined = false;
    // With no configured group id nothing is sent and joined stays false, so loading ends and the
    // page stays open.
    if (const auto group = NewsletterService::configuredGroupId())
        joined = co_await NewsletterService::addSubscriber(email, *group, lastLogin_);
    else
        Log::print(QStringLiteral("Error making API request: the setting newsletterGroupId is not a group id"));
    // Saved even if the page was closed meanwhile, since the write touches no members.
    if (joined) {
        writeAccount(QStringLiteral("communityEmail"), email, QStringLiteral("communityTimestamp"),
                     Timestamp::fromLocal(Clock::now()));
    }
    if (!*alive)
        co_return;
    setLoading(false);
    Navigator *nav = Navigator::current();
    if (!joined || !nav)
        co_return;
    // Awaits the confirmation page's result. The pop below needs this page alive, a true result,
    // the same navigator and, when a route was recorded, this page's route on top again.
    const QVariant done = co_await nav->push(kDoubleOptinRoute, QStringLiteral("DoubleOptinScreen"));
    // The confirmation page's "DONE" closes this page as well.
    if (*alive && done.toBool() && Navigator::current() == nav && (route_.isEmpty() || nav->topName() == route_))
        nav->pop();
}

void NewsletterScreenState::openPrivacyPolicy()
{
    Analytics::capture(QStringLiteral("community_privacy_policy_tapped"));
    UrlLauncher::launchSetting(QStringLiteral("privacyPolicyUrl"));
}

void DoubleOptinScreenState::done()
{
    Navigator *nav = Navigator::current();
    // Pops with true, the result submit() waits for, and only when the confirmation page is on
    // top.
    if (nav && nav->topName() == NewsletterScreenState::kDoubleOptinRoute)
        nav->pop(true);
}

} // namespace dayloom
