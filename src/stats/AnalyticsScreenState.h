#pragma once

#include "InsightsFigures.h"

#include "model/CompletionStats.h"
#include "model/Routine.h"

#include <QMap>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace dayloom {

class SingleRoutineStatsState;

// The "Insights" tab: three completion charts over all routines and a
// swipeable statistics page per routine. Redraws whenever the routine list or
// the statistics map it is given changes; keeps the current page meanwhile.
class AnalyticsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {title, days, slices: [{completed, scheduled, leftRadius, rightRadius, gap, showsCount}]}
    Q_PROPERTY(QVariantList cards READ cards NOTIFY figuresChanged)
    Q_PROPERTY(QList<QObject *> pages READ pages NOTIFY figuresChanged)
    Q_PROPERTY(bool hasRoutines READ hasRoutines NOTIFY figuresChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    // Set once a routine's page was asked for: the tab scrolls to the pages.
    Q_PROPERTY(bool pagesFocused READ pagesFocused NOTIFY routineShown)
    Q_PROPERTY(int pageMs READ pageMs CONSTANT)
    Q_PROPERTY(int endSpace READ endSpace CONSTANT)
public:
    static constexpr int kPageMs = 800;
    static constexpr int kDotMs = 300;
    static constexpr int kEndSpace = 160;

    explicit AnalyticsScreenState(QObject *parent = nullptr);
    ~AnalyticsScreenState() override;

    void setRoutines(std::vector<Routine> routines);
    void setStats(QMap<QString, RoutineStats> stats);
    const InsightsFigures &figures() const { return figures_; }

    QVariantList cards() const { return cards_; }
    QList<QObject *> pages() const;
    SingleRoutineStatsState *page(int index) const;
    bool hasRoutines() const { return !routines_.empty(); }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    // Moves to a routine's page and scrolls the tab to the routine pages.
    Q_INVOKABLE void showRoutine(int index);
    bool pagesFocused() const { return pagesFocused_; }
    int pageMs() const { return kPageMs; }
    int endSpace() const { return kEndSpace; }

signals:
    void figuresChanged();
    void currentPageChanged();
    void routineShown();

private:
    void rebuild();

    std::vector<Routine> routines_;
    QMap<QString, RoutineStats> stats_;
    InsightsFigures figures_;
    QVariantList cards_;
    std::vector<SingleRoutineStatsState *> pages_;
    int currentPage_ = 0;
    bool pagesFocused_ = false;
};

} // namespace dayloom
