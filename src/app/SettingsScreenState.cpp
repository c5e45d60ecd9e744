/*
 * Backs the settings screen for QML. Most properties are recomputed on each read from the
 * signed-in user, the shared account, the theme switcher, the process-wide flags and the
 * background-reminder preference. One changed signal, wired in the constructor to those sources,
 * tells QML to reread them all. Taps arrive as string ids through activate() and toggle(), which
 * dispatch to analytics events, URL launches, screen pushes or account writes. Log out and delete
 * data go through confirmThen(), which shows a confirmation sheet and starts the coroutine once it
 * is confirmed.
 */
#include "SettingsScreenState.h"

#include "AppState.h"
#include "BackgroundReminders.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/SignupScreenState.h"
#include "platform/AuthBackend.h"
#include "platform/UrlLauncher.h"
#include "reminders/NotificationService.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"
#include "ui/Utils.h"

namespace dayloom {

const QString SettingsScreenState::kRouteName = QStringLiteral("Settings");

namespace {

const QString kNewsletterScreen = QStringLiteral("NewsletterScreen");

// Builds one card row as the map QML reads; value stays an invalid QVariant unless given, and in
// rows() only switches pass one.
QVariantMap row(const char *id, const char *kind, const QString &label, const QVariant &value = {})
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("kind"), QString::fromLatin1(kind)},
            {QStringLiteral("label"), label},
            {QStringLiteral("value"), value}};
}

QString supportEmail() { return Settings::value(QStringLiteral("supportEmail")); }

// The process-wide preference (one that writes no login entry when the app set none).
BackgroundReminders &backgroundReminders() { return *BackgroundReminders::create(nullptr, nullptr); }

bool push(const QString &route, const QString &screen) { return Utils::openIfPresent(route, screen); }

// The confirmation sheet closes before the action, which may show its own screens.
void closeSheet()
{
    // Pops only when the top of the stack is a sheet, so a missing navigator or a screen on top
    // leaves the stack alone.
    if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet())
        nav->pop();
}

} // namespace

// A null app falls back to AppState::current(); if that is null too, only the theme, auth and
// reminder signals drive changed, and rows() draws from Account::empty().
SettingsScreenState::SettingsScreenState(AppState *app, QObject *parent)
    : QObject(parent), app_(app ? app : AppState::current())
{
    if (app_)
        connect(app_, &AppState::accountChanged, this, &SettingsScreenState::changed);
    if (ThemeSwitcher *themes = ThemeSwitcher::current())
        connect(themes, &ThemeSwitcher::themeChanged, this, &SettingsScreenState::changed);
    connect(&AuthBackend::instance(), &AuthBackend::stateChanged, this, &SettingsScreenState::changed);
    connect(&backgroundReminders(), &BackgroundReminders::enabledChanged, this, &SettingsScreenState::changed);
}

SettingsScreenState::~SettingsScreenState() = default;

QString SettingsScreenState::accountId() const
{
    // Re-reads the user on each call; with no user the text asks for a restart instead of showing
    // an ID.
    const auto user = Auth::getUser();
    return user ? user->uid : tr("Can't fetch ID, please restart the app");
}

bool SettingsScreenState::hasEmailAccount() const
{
    const auto user = Auth::getUser();
    // With no user this and isAnonymous() are both false, so they are not opposites.
    return user && !user->isAnonymous;
}

QString SettingsScreenState::email() const
{
    const auto user = Auth::getUser();
    // A missing e-mail and an empty one both show the placeholder text.
    return user && user->email && !user->email->isEmpty() ? *user->email : tr("No email address provided");
}

bool SettingsScreenState::isAnonymous() const
{
    const auto user = Auth::getUser();
    return user && user->isAnonymous;
}

// These flags are not connected to changed, so QML rereads them only when another source fires it.
bool SettingsScreenState::showPromo() const { return Singleton::instance().vortellePromo; }

bool SettingsScreenState::showPartner() const { return Singleton::instance().showQuorrelBanner; }

QVariantList SettingsScreenState::rows() const
{
    const Account account = app_ ? app_->account() : Account::empty();
    const ThemeSwitcher *themes = ThemeSwitcher::current();
    QVariantList out;
    out << row("review", "link", tr("Leave a good App Store review <3"));
    out << row("instagram", "link", tr("Follow @dayloom on Instagram :)"));
    out << row("theme", "theme", {});
    // Dark mode reads false when there is no theme switcher.
    out << row("darkMode", "switch", tr("Enable dark mode"), themes && themes->isDark());
    out << row("keepAwake", "switch", tr("Keep screen on during routines"), account.keepAwakeDuringRoutine);
    out << row("hourFormat", "switch", tr("Show 24h time"), Singleton::instance().hourFormat.is24Hour());
    // The streak row exists only while the streak feature flag is on, so toggle() can get "streak"
    // only then.
    if (Singleton::instance().streakFeature)
        out << row("streak", "switch", tr("Show accountability streak"), account.showAccountabilityStreak);
    out << row("backgroundReminders", "switch", tr("Reminders when Dayloom is closed"),
               backgroundReminders().enabled());
    // The community tile is hidden once the account has a community e-mail stored.
    if (!account.communityEmail)
        out << row("community", "tile", tr("Join self-improvement community 🤝"));
    out << row("contact", "contact", supportEmail());
    out << row("lesson", "tile", tr("Get exclusive procrastination guide 🎁"));
    // Your data: a file of it, and the daily backups.
    out << row("exportData", "link", tr("Export data"));
    out << row("importData", "link", tr("Import data"));
    out << row("restoreBackup", "link", tr("Restore a backup"));
    return out;
}

QVariantList SettingsScreenState::faq() const
{
    // The address is appended outside tr(), so translators see only the sentence before it.
    const QString mail = supportEmail();
    const auto entry = [](const QString &q, const QString &a) {
        return QVariantMap {{QStringLiteral("question"), q}, {QStringLiteral("answer"), a}};
    };
    return {entry(tr("How to duplicate a routine?"),
                  tr("1. Swipe the routine card to the side\n2. Tap on 'duplicate routine'\n3. Confirm")),
            entry(tr("How to edit a routine?"), tr("1. Tap on the routine\n2. Tap on the list of steps or the little "
                                                   "pencil\n3. Edit your routine\n4. Save changes")),
            entry(tr("Where are already completed routines?"),
                  tr("You access them by tapping on the 'Completed today' text on the main screen.")),
            entry(tr("I can't see the routine somebody has shared with me"),
                  tr("Please tap the link again and make sure Dayloom is open in the background. If that doesn't "
                     "work, please reach out to me at ")
                      + mail + QStringLiteral(".")),
            entry(tr("I have a problem with the widget"),
                  tr("The widget only sees routines that are scheduled for a specific time, not flexible routines or "
                     "those without a specific time. If there is any other issue with the widget, please email me at ")
                      + mail)};
}

// Unknown ids do nothing; the export, import and restore rows record no analytics event, unlike
// the others.
void SettingsScreenState::activate(const QString &id)
{
    if (id == QLatin1String("review")) {
        Analytics::capture(QStringLiteral("settings_review_tapped"));
        Database::writeUserData({{QStringLiteral("tappedOnWriteReview"), Value(true)}});
        UrlLauncher::launchSetting(QStringLiteral("storeReviewUrl"));
    } else if (id == QLatin1String("instagram")) {
        Analytics::capture(QStringLiteral("settings_instagram_tapped"));
        UrlLauncher::launchSetting(QStringLiteral("instagramUrl"));
    } else if (id == QLatin1String("community")) {
        Analytics::capture(QStringLiteral("settings_community_tapped"));
        push(QStringLiteral("Newsletter"), kNewsletterScreen);
    } else if (id == QLatin1String("contact")) {
        Analytics::capture(QStringLiteral("settings_email_tapped"));
        UrlLauncher::launch(UrlLauncher::mailto(supportEmail(), QStringLiteral("Dayloom suggestion")));
    } else if (id == QLatin1String("lesson")) {
        Analytics::capture(QStringLiteral("settings_lesson_tapped"));
        push(QStringLiteral("Lesson"), QStringLiteral("LessonView"));
    } else if (id == QLatin1String("exportData") || id == QLatin1String("importData")) {
        // Import and export share one screen; the route name and the importing flag passed to it
        // tell them apart.
        const bool importing = id == QLatin1String("importData");
        Utils::openIfPresent(importing ? QStringLiteral("Import Data") : QStringLiteral("Export Data"),
                             QStringLiteral("DataTransferScreen"), {{QStringLiteral("importing"), importing}});
    } else if (id == QLatin1String("restoreBackup")) {
        push(QStringLiteral("Restore Backup"), QStringLiteral("RestoreBackupScreen"));
    }
}

void SettingsScreenState::toggle(const QString &id, bool on)
{
    // The ids match the switch rows of rows(); any other id is ignored.
    if (id == QLatin1String("darkMode"))
        setDarkMode(on);
    else if (id == QLatin1String("keepAwake"))
        setKeepAwake(on);
    else if (id == QLatin1String("hourFormat"))
        set24HourTime(on);
    else if (id == QLatin1String("streak"))
        setShowStreak(on);
    else if (id == QLatin1String("backgroundReminders"))
        backgroundReminders().setEnabled(on);
}

void SettingsScreenState::setDarkMode(bool on)
{
    ThemeSwitcher *themes = ThemeSwitcher::current();
    // Setting the mode the theme already has records no event and changes nothing.
    if (!themes || themes->isDark() == on)
        return;
    Analytics::capture(QStringLiteral("settings_dark_mode"), {{QStringLiteral("on"), Value(on)}});
    themes->setDarkMode(on);
}

void SettingsScreenState::setKeepAwake(bool on)
{
    // Emits nothing here; the switch reads its value back from the account in rows(), and the
    // constructor ties accountChanged to changed.
    Database::writeUserData({{QStringLiteral("keepAwakeDuringRoutine"), Value(on)}});
}

void SettingsScreenState::set24HourTime(bool on)
{
    // The process-wide format changes and changed fires before the write, so the row flips at
    // once. The in-memory pattern is "Hm" or "jm", while the stored text is "HH:mm" for 24-hour
    // and "h:mm a" otherwise.
    Singleton::instance().hourFormat = HourFormat(on ? QStringLiteral("Hm") : QStringLiteral("jm"));
    emit changed();
    Database::writeUserData({{QStringLiteral("hourFormat"), Value(on ? QStringLiteral("HH:mm") : QStringLiteral("h:mm a"))}});
}

QCoro::Task<void> SettingsScreenState::setShowStreak(bool on)
{
    // The account is copied before the first suspension, so the schedule uses the check-ins and
    // logins as they stood when the switch moved, and app_ is not read after resuming.
    QPointer<AppState> app = app_;
    const Account account = app ? app->account() : Account::empty();
    // (Built outside the co_await expression: GCC 12 rejects string literal macros in it.)
    ValueMap change {{QStringLiteral("showAccountabilityStreak"), Value(on)}};
    co_await Database::writeUserData(std::move(change));
    // Reminders are rebuilt only after the write finishes, with the new streak choice passed in.
    co_await NotificationService::createReminderSchedule(account.checkIns, on, account.logins);
}

void SettingsScreenState::openCloudLogin() { SignupScreenState::open(false); }

void SettingsScreenState::openPromo()
{
    Analytics::capture(QStringLiteral("settings_promo_tapped"));
    UrlLauncher::launchSetting(QStringLiteral("promoStoreUrl"));
}

void SettingsScreenState::openPartner()
{
    // A missing link, or one that is only whitespace, does nothing and records no event.
    const std::optional<QString> link = Singleton::instance().studyLink;
    if (!link || link->trimmed().isEmpty())
        return;
    Analytics::capture(QStringLiteral("settings_partner_tapped"));
    UrlLauncher::launch(QUrl(link->trimmed()));
}

void SettingsScreenState::confirmThen(QCoro::Task<void> (SettingsScreenState::*action)(), const QString &buttonText)
{
    // Guarded so that a confirmation arriving after this object is gone still closes the sheet but
    // runs nothing.
    QPointer<SettingsScreenState> self(this);
    Utils::showConfirmSheet([self, action] {
        closeSheet();
        if (self)
            (self.data()->*action)();
    }, buttonText);
}

void SettingsScreenState::askLogOut() { confirmThen(&SettingsScreenState::logOut, tr("Log out")); }

void SettingsScreenState::askDeleteData()
{
    confirmThen(&SettingsScreenState::deleteData, tr("Delete data & restart intro"));
}

QCoro::Task<void> SettingsScreenState::logOut()
{
    // Navigation to the start screen waits for sign-out; if signOut throws, the event and the
    // navigation are skipped.
    co_await Auth::signOut();
    Analytics::capture(QStringLiteral("settings_logged_out"));
    Utils::navigate(QStringLiteral("StartScreen"), QStringLiteral("Start"));
}

QCoro::Task<void> SettingsScreenState::deleteData()
{
    try {
        // A failed deletion is only printed; the event below is recorded either way.
        co_await Auth::deleteData(Navigator::current());
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    Analytics::capture(QStringLiteral("settings_deleted_data"));
}

void SettingsScreenState::openPrivacyPolicy() { UrlLauncher::launchSetting(QStringLiteral("privacyPolicyUrl")); }

void SettingsScreenState::openTerms() { UrlLauncher::launchSetting(QStringLiteral("termsUrl")); }

void SettingsScreenState::openLicenses()
{
    Analytics::capture(QStringLiteral("settings_licenses_tapped"));
    push(QStringLiteral("Licenses"), QStringLiteral("LicensesScreen"));
}

} // namespace dayloom
