#pragma once

#include "model/Providers.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The AI support of a step, shared by the run and the step editor: the AI
// disclaimer when it has not been accepted, then the breakdown sheet over the
// step's subtasks, which live in the subtask holder while the sheet is open.
struct AISupport {
    static const QString kDisclaimerRoute; // "Disclaimer"
    static const QString kDisclaimerScreen; // "DisclaimerScreen"
    static const QString kBreakdownRoute;  // "Breakdown"
    static const QString kBreakdownScreen; // "BreakdownScreen"

    // The holder's subtasks once the breakdown sheet has closed; none when the
    // disclaimer was declined or no navigator is showing screens.
    static QCoro::Task<std::optional<Subtasks>> breakDown(bool acceptedDisclaimer, QString stepName, Subtasks subtasks,
                                                          SubtaskProvider *holder);
};

} // namespace dayloom
