/*
 * Wraps the two server function calls. Each sends a request map through FunctionsBackend, and
 * argumentsOf takes the JSON text out of response.arguments and parses it. taskToSubtasks builds
 * subtasks with fresh ids and rethrows errors. execute turns errors into a banner message and
 * nullopt. getEmoji turns errors into an empty text.
 */
#include "FunctionService.h"

#include "core/Log.h"
#include "core/Uuid.h"
#include "core/ValueJson.h"
#include "platform/FunctionsBackend.h"

#include <QCoreApplication>
#include <QPointer>

namespace dayloom {

namespace {

// data -> "response" -> "arguments" as a decoded JSON document.
OrderedJson argumentsOf(const ValueMap &data)
{
    // A missing map or text throws, so a malformed answer reaches the callers' catch blocks in the
    // same way as a failed call.
    const Value &response = data.value(QStringLiteral("response"));
    if (!response.isMap())
        throw std::runtime_error("the answer has no response map");
    const Value &arguments = response.toMap().value(QStringLiteral("arguments"));
    if (!arguments.isString())
        throw std::runtime_error("the answer's arguments are no text");
    return OrderedJson::parse(arguments.toString().toStdString());
}

QString describe(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

ErrorBanner::ErrorBanner(QObject *parent) : QObject(parent)
{
    hide_.setSingleShot(true);
    hide_.setInterval(kShownMs);
    // Only the timer hides the banner; nothing else resets shown_.
    connect(&hide_, &QTimer::timeout, this, [this] {
        shown_ = false;
        emit shownChanged();
    });
}

void ErrorBanner::show(const QString &text)
{
    text_ = text;
    shown_ = true;
    // start restarts a running timer, so a second error within 2 s keeps the banner up for a full
    // 2 s more.
    hide_.start();
    emit shownChanged();
}

QCoro::Task<std::optional<SubtaskList>> FunctionService::taskToSubtasks(QString taskName, QString difficulty)
{
    Log::print(QStringLiteral("name == ") + taskName);
    try {
        // (Literals inside an awaited call trip g++ 12.)
        ValueMap request {{QStringLiteral("taskName"), taskName}, {QStringLiteral("difficulty"), difficulty.toLower()}};
        const QString function = QStringLiteral("taskToSubtasks");
        const ValueMap data = co_await FunctionsBackend::instance().call(function, std::move(request));
        const OrderedJson doc = argumentsOf(data);
        // A JSON null in the arguments means "no subtasks" and is kept apart from an error.
        if (doc.is_null())
            co_return std::nullopt;
        SubtaskList subtasks;
        QStringList names;
        // A missing "steps" or "name" key throws from at() and ends in the catch below.
        for (const OrderedJson &step : doc.at("steps")) {
            auto subtask = std::make_shared<Subtask>();
            subtask->name = QString::fromStdString(step.at("name").get<std::string>());
            subtask->id = Uuid::v4();
            names << subtask->name;
            subtasks.push_back(std::move(subtask));
        }
        Log::print(QStringLiteral("steps == [") + names.join(QStringLiteral(", ")) + QLatin1Char(']'));
        co_return subtasks;
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error calling the taskToSubtasks function: ") + describe(e));
        // The error is rethrown so that execute, or another caller, decides how to show it.
        throw;
    }
}

QCoro::Task<std::optional<SubtaskList>> FunctionService::execute(ErrorBanner *screen, QString taskName, QString difficulty)
{
    const QPointer<ErrorBanner> banner(screen); // the screen may close while the request runs
    std::optional<SubtaskList> result;
    try {
        result = co_await taskToSubtasks(std::move(taskName), std::move(difficulty));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("An error occurred: ") + describe(e));
        if (banner)
            banner->show(QCoreApplication::translate("FunctionService", "Error: Please try again"));
        // A failure returns nullopt, the same answer as a null document, so the caller cannot tell
        // them apart.
        co_return std::nullopt;
    }
    co_return result;
}

QCoro::Task<QString> FunctionService::getEmoji(QString stepName)
{
    try {
        ValueMap request {{QStringLiteral("stepName"), stepName}};
        const QString function = QStringLiteral("getEmoji");
        const ValueMap data = co_await FunctionsBackend::instance().call(function, std::move(request));
        // Any failure, including a missing "emoji" key, ends as an empty text below.
        co_return QString::fromStdString(argumentsOf(data).at("emoji").get<std::string>());
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error calling the getEmoji function: ") + describe(e));
        co_return QString();
    }
}

} // namespace dayloom
