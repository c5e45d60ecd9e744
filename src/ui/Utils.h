#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// Shell helpers shared by every screen.
namespace Utils {

// Replaces the whole navigation stack with one screen under a route name.
void navigate(const QString &screen, const QString &routeName, const QVariantMap &props = {});

// Pushes a screen of any module on the current navigator when this build has it;
// answers whether it did (a screen of a later folder may not be built yet).
bool openIfPresent(const QString &routeName, const QString &screen, const QVariantMap &props = {});

// The dismissible "Are you sure?" sheet with one error-coloured button that runs
// confirmAction. Completes when the sheet closes.
QCoro::Task<QVariant> showConfirmSheet(std::function<void()> confirmAction, const QString &buttonText);

// The same panel with a primary-coloured button.
QCoro::Task<QVariant> showPositivePopup(std::function<void()> confirmAction, const QString &buttonText);

} // namespace Utils

} // namespace dayloom
