/*
 * Holds one shared, immutable list of timed routines and publishes it to the home-screen widget
 * each time the list is replaced. setRoutines filters the routines and assigns them, and
 * setRoutineList swaps the pointer and calls every listener. The listener that init adds runs
 * sendAndUpdate, which stores encode's JSON through WidgetBridge and then asks the widget to
 * reload. Each bridge step catches std::exception and logs it instead of letting it propagate. The
 * list and listeners live in a function-local static that is created on first use.
 */
#include "NextRoutineWidgetService.h"

#include "core/Log.h"
#include "core/ValueJson.h"
#include "platform/WidgetBridge.h"

namespace dayloom {

const QString NextRoutineWidgetService::kAppGroup = QStringLiteral("group.app.dayloom");
const QString NextRoutineWidgetService::kDataKey = QStringLiteral("data");
const QString NextRoutineWidgetService::kWidgetKind = QStringLiteral("Glanceboard");

namespace {

// The list pointer is never null: it starts as an empty vector, and both setRoutineList and reset
// replace a missing list with an empty one.
struct Feed {
    RoutineListPtr list = std::make_shared<const std::vector<Routine>>();
    std::vector<std::function<void()>> listeners;
};

Feed &feed()
{
    static Feed f;
    return f;
}

} // namespace

RoutineListPtr NextRoutineWidgetService::routineList() { return feed().list; }

void NextRoutineWidgetService::setRoutineList(RoutineListPtr list)
{
    // A null argument becomes an empty list, so routineList callers can always dereference the
    // result.
    feed().list = list ? std::move(list) : std::make_shared<const std::vector<Routine>>();
    // A listener added while notifying waits for the next list.
    const auto listeners = feed().listeners;
    for (const auto &listener : listeners)
        listener();
}

void NextRoutineWidgetService::addListener(std::function<void()> listener)
{
    feed().listeners.push_back(std::move(listener));
}

void NextRoutineWidgetService::init()
{
    WidgetBridge::setAppGroupId(kAppGroup);
    // The listener ignores the returned task, so each new list starts one publish of data followed
    // by a reload.
    addListener([] { sendAndUpdate(); });
}

void NextRoutineWidgetService::setRoutines(const std::vector<Routine> &routines)
{
    auto timed = std::make_shared<std::vector<Routine>>();
    // Routines without a startTime are dropped. For example, of five routines where two have a
    // start time, the widget receives two.
    for (const Routine &r : routines)
        if (r.startTime)
            timed->push_back(r);
    setRoutineList(std::move(timed));
}

QCoro::Task<void> NextRoutineWidgetService::sendAndUpdate()
{
    co_await sendData();
    co_await updateWidget();
}

QByteArray NextRoutineWidgetService::encode(const std::vector<Routine> &routines)
{
    OrderedJson array = OrderedJson::array();
    for (const Routine &r : routines)
        array.push_back(toPlainJson(Value(r.toWidgetMap())));
    const std::string text = array.dump();
    // dump() with no indent gives compact text, and the bytes are copied with an explicit length.
    return QByteArray(text.data(), qsizetype(text.size()));
}

QCoro::Task<void> NextRoutineWidgetService::sendData()
{
    // The list current now, even when an earlier publish is still under way.
    const RoutineListPtr list = routineList();
    try {
        WidgetBridge::saveWidgetData(kDataKey, QString::fromUtf8(encode(*list)));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error Sending Data. ") + QString::fromUtf8(e.what()));
    }
    co_return;
}

QCoro::Task<void> NextRoutineWidgetService::updateWidget()
{
    try {
        // A false answer is only logged; just an exception takes the error branch.
        const bool answer = WidgetBridge::updateWidget(kWidgetKind);
        Log::print(QStringLiteral("updatedWidget == ") + (answer ? QStringLiteral("true") : QStringLiteral("false")));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error Updating Widget. ") + QString::fromUtf8(e.what()));
    }
    co_return;
}

void NextRoutineWidgetService::reset()
{
    feed().list = std::make_shared<const std::vector<Routine>>();
    // After reset no listener is left, so nothing is published until init runs again.
    feed().listeners.clear();
}

} // namespace dayloom
