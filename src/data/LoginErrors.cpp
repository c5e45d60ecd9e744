/*
 * Maps an account-service error code to a translated message for the login form. It scans a table
 * of code groups, and every code in a group shares one message. Both the upper-case ERROR_ codes
 * and the hyphenated codes are listed.
 */
#include "LoginErrors.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <array>
#include <initializer_list>

namespace dayloom::Utils {

QString getLoginErrorMessage(const QString &code)
{
    Log::print(QStringLiteral("errorcode == ") + code);
    struct Row {
        std::initializer_list<const char *> codes;
        const char *message;
    };
    // QT_TRANSLATE_NOOP only marks each message for extraction; the text is translated, in the
    // same "Auth" context, when a row matches.
    static const std::array<Row, 5> kRows {{
        {{"ERROR_EMAIL_ALREADY_IN_USE", "account-exists-with-different-credential", "email-already-in-use",
          "ERROR_WRONG_PASSWORD", "wrong-password", "ERROR_USER_NOT_FOUND", "user-not-found"},
         QT_TRANSLATE_NOOP("Auth", "Wrong email/password combination.")},
        {{"ERROR_USER_DISABLED", "user-disabled"}, QT_TRANSLATE_NOOP("Auth", "User disabled.")},
        {{"ERROR_TOO_MANY_REQUESTS"}, QT_TRANSLATE_NOOP("Auth", "Too many requests to log into this account.")},
        {{"ERROR_OPERATION_NOT_ALLOWED", "operation-not-allowed"},
         QT_TRANSLATE_NOOP("Auth", "Server error, please try again later.")},
        {{"ERROR_INVALID_EMAIL", "invalid-email"}, QT_TRANSLATE_NOOP("Auth", "Email address is invalid.")},
    }};
    for (const Row &row : kRows)
        for (const char *c : row.codes)
            if (code == QLatin1String(c))
                return QCoreApplication::translate("Auth", row.message);
    // Any code not in the table, including an empty one, gets this generic message.
    return QCoreApplication::translate("Auth", "Login failed. Please try again.");
}

} // namespace dayloom::Utils
