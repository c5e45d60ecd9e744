#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class Navigator;

// The e-mail/password page: log in, create a cloud account from the anonymous
// one, recover a password, or confirm the identity before deleting data. The
// form has three modes: "login", "signup" and "recover".
class SignupScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with SignupScreenState::open")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(bool canSignUp READ canSignUp CONSTANT)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString formError READ formError NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    SignupScreenState(bool isLogin, bool reauthenticate, std::function<void()> onLoggedIn = {},
                      QObject *parent = nullptr);

    // Pushes the page (route "Signup") on nav, or on the current navigator.
    static void open(bool isLogin = false, bool reauthenticate = false, std::function<void()> onLoggedIn = {},
                     Navigator *nav = nullptr);

    // The form's validators: an empty text when the value passes.
    static QString validateEmail(const QString &email);
    static QString validatePassword(const QString &password);

    QString title() const;
    // Shown below the form; empty when there is none.
    QString explanation() const;
    bool canSignUp() const { return !isLogin_; }
    QString mode() const { return mode_; }
    QString email() const { return email_; }
    void setEmail(const QString &email);
    QString password() const { return password_; }
    void setPassword(const QString &password);
    QString emailError() const { return emailError_; }
    QString passwordError() const { return passwordError_; }
    QString formError() const { return formError_; }
    QString notice() const { return notice_; }
    bool busy() const { return busy_; }

    // The form's main button: validates the fields, then runs the action of the mode.
    Q_INVOKABLE void submit();
    // Between "login" and "signup" (only when signing up is offered).
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void showRecovery();
    Q_INVOKABLE void backToLogin();

    // The submit of the current mode, awaitable; it ends when the action has run.
    QCoro::Task<void> submitForm();
    // The three actions; each answers the message for the form (empty: success).
    QCoro::Task<QString> login(QString email, QString password);
    QCoro::Task<QString> signUp(QString email, QString password);
    QCoro::Task<QString> recoverPassword(QString email);

signals:
    void changed();

private:
    void setMode(const QString &mode);
    bool validate();

    bool isLogin_;
    bool reauthenticate_;
    std::function<void()> onLoggedIn_;
    QString mode_;
    QString email_;
    QString password_;
    QString emailError_;
    QString passwordError_;
    QString formError_;
    QString notice_;
    bool busy_ = false;
};

} // namespace dayloom
