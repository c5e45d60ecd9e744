/*
 * Runs the step breakdown as a coroutine. If the disclaimer is not yet accepted, it shows the
 * disclaimer sheet first. It then fills the holder with the subtasks and shows the breakdown
 * sheet, returning whatever the holder contains once that sheet closes. The navigator and holder
 * are kept in QPointers and checked again after each co_await, because either can be destroyed
 * while the coroutine is suspended.
 */
#include "AISupport.h"

#include "ui/Navigator.h"

#include <QPointer>

namespace dayloom {

const QString AISupport::kDisclaimerRoute = QStringLiteral("Disclaimer");
const QString AISupport::kDisclaimerScreen = QStringLiteral("DisclaimerScreen");
const QString AISupport::kBreakdownRoute = QStringLiteral("Breakdown");
const QString AISupport::kBreakdownScreen = QStringLiteral("BreakdownScreen");

QCoro::Task<std::optional<Subtasks>> AISupport::breakDown(bool acceptedDisclaimer, QString stepName, Subtasks subtasks,
                                                          SubtaskProvider *holder)
{
    const QPointer<Navigator> nav = Navigator::current();
    const QPointer<SubtaskProvider> provider = holder;
    if (!nav || !provider)
        co_return std::nullopt;
    if (!acceptedDisclaimer) {
        const QVariant accepted = co_await nav->showSheet(kDisclaimerRoute, kDisclaimerScreen, {});
        // Only a sheet result exactly equal to QVariant(true) counts as acceptance. Any other
        // result ends the flow with nullopt.
        if (!nav || !provider || accepted != QVariant(true))
            co_return std::nullopt;
    }
    // When the given subtasks test false, makeSubtasks supplies a fresh set, so the sheet always
    // edits a holder that has subtasks set.
    provider->setSubtasks(subtasks ? subtasks : makeSubtasks());
    QVariantMap props; // (a literal inside the awaited call trips g++ 12)
    props.insert(QStringLiteral("stepName"), stepName);
    // The sheet's own result is ignored. The answer is read from the holder after the sheet
    // closes.
    co_await nav->showSheet(kBreakdownRoute, kBreakdownScreen, props);
    if (!provider)
        co_return std::nullopt;
    co_return provider->subtasks;
}

} // namespace dayloom
