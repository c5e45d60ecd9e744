#pragma once

#include <QString>

namespace dayloom::Utils {

// The form's message for an account-service error code; prints "errorcode == "
// and the code.
QString getLoginErrorMessage(const QString &code);

} // namespace dayloom::Utils
