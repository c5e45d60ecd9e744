#pragma once

#include "core/LocalDateTime.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The newsletter sign-up page, opened as the one-time launch pop-up
// (isPopup) or from the settings. It starts with the account's e-mail
// address; "JOIN" subscribes a valid address and opens DoubleOptinScreen,
// whose "DONE" closes both pages. A failed sign-up leaves the page as it was.
class NewsletterScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPopup READ isPopup WRITE setPopup NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
public:
    static const QString kDoubleOptinRoute;

    explicit NewsletterScreenState(QObject *parent = nullptr);
    ~NewsletterScreenState() override;

    bool isPopup() const { return isPopup_; }
    void setPopup(bool popup);
    QString email() const { return email_; }
    void setEmail(const QString &email);
    bool valid() const { return valid_; }
    bool loading() const { return loading_; }

    // Once, when the page is shown: fills in the account's address and, as the
    // launch pop-up, records on the account that the pop-up was shown.
    Q_INVOKABLE void open();
    QCoro::Task<void> load();
    // "JOIN": does nothing while the address is invalid or a sign-up runs.
    Q_INVOKABLE void join();
    QCoro::Task<void> submit();
    Q_INVOKABLE void openPrivacyPolicy();

signals:
    void changed();

private:
    void setLoading(bool loading);

    bool isPopup_ = false;
    bool opened_ = false;
    bool edited_ = false;
    QString email_;
    bool valid_ = false;
    bool loading_ = false;
    LocalDateTime lastLogin_;
    QString route_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The page after a sign-up that asks to confirm the address from the mail.
class DoubleOptinScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    // "DONE" and the close button: closes this page with true, upon which the
    // newsletter page beneath closes too.
    Q_INVOKABLE void done();
};

} // namespace dayloom
