#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

class AppState;

// The settings: who is signed in, the appearance and behaviour switches (stored
// on the account, in the theme switcher, process-wide or in the device
// preferences), links out of the app,
// the FAQ, log out and deleting all data. Holds nothing of its own: it redraws
// from the shared account, the signed-in user, the theme and the flags.
//
// The card's rows are one list (rows()); a new tile is one more entry there and
// one more case in activate().
class SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accountId READ accountId NOTIFY changed)
    Q_PROPERTY(bool hasEmailAccount READ hasEmailAccount NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool isAnonymous READ isAnonymous NOTIFY changed)
    Q_PROPERTY(bool showPromo READ showPromo NOTIFY changed)
    Q_PROPERTY(bool showPartner READ showPartner NOTIFY changed)
    Q_PROPERTY(bool showLogOut READ hasEmailAccount NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList faq READ faq CONSTANT)
public:
    static const QString kRouteName; // "Settings"

    // app: the shared state to read (AppState::current() when null).
    explicit SettingsScreenState(QObject *parent = nullptr) : SettingsScreenState(nullptr, parent) {}
    explicit SettingsScreenState(AppState *app, QObject *parent = nullptr);
    ~SettingsScreenState() override;

    QString accountId() const;
    bool hasEmailAccount() const;
    QString email() const;
    bool isAnonymous() const;
    bool showPromo() const;
    bool showPartner() const;
    // The card, top to bottom: each row has "id", "kind" ("link", "theme",
    // "switch", "tile", "contact"), "label" and, for switches, "value".
    QVariantList rows() const;
    // Each entry: "question" and "answer".
    QVariantList faq() const;

    // A row of the card tapped (links, tiles, the contact block).
    Q_INVOKABLE void activate(const QString &id);
    // A switch of the card changed to `on`.
    Q_INVOKABLE void toggle(const QString &id, bool on);

    Q_INVOKABLE void openCloudLogin();
    Q_INVOKABLE void openPromo();
    Q_INVOKABLE void openPartner();
    Q_INVOKABLE void askLogOut();
    Q_INVOKABLE void askDeleteData();
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openLicenses();

    // What the confirmations run (awaited by tests).
    QCoro::Task<void> logOut();
    QCoro::Task<void> deleteData();
    QCoro::Task<void> setShowStreak(bool on);
    void setDarkMode(bool on);
    void setKeepAwake(bool on);
    void set24HourTime(bool on);

signals:
    void changed();

private:
    // The "Are you sure?" sheet; confirming closes it and runs the action.
    void confirmThen(QCoro::Task<void> (SettingsScreenState::*action)(), const QString &buttonText);

    QPointer<AppState> app_;
};

} // namespace dayloom
