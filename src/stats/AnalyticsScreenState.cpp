/*
 * Backs the insights screen. Setting the routines or the stats triggers rebuild, which recomputes
 * the figures, the three completion charts and one SingleRoutineStatsState page per routine, and
 * keeps the current page inside the new range.
 */
#include "AnalyticsScreenState.h"

#include "SingleRoutineStatsState.h"
#include "StatsDisplay.h"

namespace dayloom {

namespace {

// Each chart slice becomes a map QML can read, including its derived gap and whether it shows its
// count.
QVariantList sliceMaps(const std::vector<DayInfo> &todayFirst)
{
    QVariantList out;
    for (const SliceWidget &s : SliceWidget::forChart(todayFirst))
        out.push_back(QVariantMap {{"completed", s.completed},
                                   {"scheduled", s.scheduled},
                                   {"leftRadius", s.leftRadius},
                                   {"rightRadius", s.rightRadius},
                                   {"gap", s.gap()},
                                   {"showsCount", s.showsCount()}});
    return out;
}

} // namespace

AnalyticsScreenState::AnalyticsScreenState(QObject *parent) : QObject(parent) { rebuild(); }

AnalyticsScreenState::~AnalyticsScreenState() = default;

void AnalyticsScreenState::setRoutines(std::vector<Routine> routines)
{
    routines_ = std::move(routines);
    rebuild();
}

void AnalyticsScreenState::setStats(QMap<QString, RoutineStats> stats)
{
    stats_ = std::move(stats);
    rebuild();
}

void AnalyticsScreenState::rebuild()
{
    // Everything is recomputed from both inputs, so setting either one alone refreshes all the
    // figures.
    figures_ = InsightsFigures::compute(routines_, stats_);
    const QString titles[3] = {tr("Routines completed in the last 7 days"),
                               tr("Routines completed in the last 28 days"),
                               tr("Routines completed in the last 365 days")};
    cards_.clear();
    for (int i = 0; i < 3; ++i)
        cards_.push_back(QVariantMap {{"title", titles[i]},
                                      {"days", InsightsFigures::kChartDays[i]},
                                      {"slices", sliceMaps(figures_.charts[i])}});
    // Old pages go through deleteLater, so objects QML may still reference are freed only once
    // control returns to the event loop.
    for (auto *p : pages_)
        p->deleteLater();
    pages_.clear();
    // Page r pairs routine r with figures_.routines[r].
    for (size_t r = 0; r < routines_.size(); ++r)
        pages_.push_back(new SingleRoutineStatsState(routines_[r], figures_.routines[r], this));
    // Example: with 3 routines, a current page of 4 falls back to 2. With no routines it falls
    // back to 0.
    const int last = std::max(static_cast<int>(pages_.size()) - 1, 0);
    if (currentPage_ > last) {
        currentPage_ = last;
        emit currentPageChanged();
    }
    emit figuresChanged();
}

QList<QObject *> AnalyticsScreenState::pages() const { return {pages_.cbegin(), pages_.cend()}; }

SingleRoutineStatsState *AnalyticsScreenState::page(int index) const
{
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)] : nullptr;
}

void AnalyticsScreenState::setCurrentPage(int page)
{
    // Example: -1 becomes 0, and 7 with 3 pages becomes 2.
    page = std::clamp(page, 0, std::max(static_cast<int>(pages_.size()) - 1, 0));
    if (page == currentPage_)
        return;
    currentPage_ = page;
    emit currentPageChanged();
}

void AnalyticsScreenState::showRoutine(int index)
{
    // The page is clamped first. routineShown is emitted even when the page did not change.
    setCurrentPage(index);
    pagesFocused_ = true;
    emit routineShown();
}

} // namespace dayloom
