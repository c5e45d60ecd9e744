/*
 * Keeps one process-wide function backend in a shared slot that instance() fills on first use,
 * install() replaces and reset() empties. The embedded backend answers "getEmoji" with the
 * EmojiIndex suggestion for the step name, and "taskToSubtasks" either from the built-in planner
 * or, when "functionsEndpoint" is set, from one chat-completion request. Endpoint answers must
 * pass checkSubtasksDocument before they are returned. Each answer is JSON text wrapped by
 * answer() under response.arguments, and every failure leaves as a FunctionsError with a code.
 */
#include "FunctionsBackend.h"

#include "EmojiIndex.h"
#include "RemoteFunctionsBackend.h"

#include "core/Settings.h"
#include "core/ValueJson.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace dayloom {

namespace {

// A function-local static, created on first use, is the one slot that instance(), install() and
// reset() all read and write.
std::unique_ptr<FunctionsBackend> &slot()
{
    static std::unique_ptr<FunctionsBackend> backend;
    return backend;
}

// Any value that is not a text throws invalid-argument naming the key, so a bad request fails
// before any work or network call.
QString textOf(const ValueMap &request, const char *key)
{
    const Value &v = request.value(QString::fromLatin1(key));
    if (!v.isString())
        throw FunctionsError(QStringLiteral("invalid-argument"), QStringLiteral("%1 must be a text").arg(key));
    return v.toString();
}

ValueMap answer(const QByteArray &arguments)
{
    // The arguments stay JSON text rather than a parsed map, so callers get the same shape from
    // the planner, the endpoint and getEmoji.
    return ValueMap {{QStringLiteral("response"), ValueMap {{QStringLiteral("arguments"), QString::fromUtf8(arguments)}}}};
}

// How many subtasks of which size each difficulty asks for.
struct Size {
    int count;
    const char *grain;
};
// Only exact "easy" and "hard" pick their sizes; any other text, empty or upper case included,
// gets the five-subtask size. plan() lowercases first; askEndpoint passes the difficulty
// unchanged.
Size sizeOf(const QString &difficulty)
{
    if (difficulty == QLatin1String("easy"))
        return {3, "3 to 4 subtasks, each a few minutes of work"};
    if (difficulty == QLatin1String("hard"))
        return {8, "7 to 10 very small subtasks, each doable in under 5 minutes"};
    return {5, "5 to 6 small subtasks"};
}

} // namespace

FunctionsBackend &FunctionsBackend::instance()
{
    // The first call decides. Changing "cloudUrl" later has no effect until reset() empties the
    // slot.
    if (!slot()) {
        if (!Settings::value(QStringLiteral("cloudUrl")).isEmpty())
            slot() = std::make_unique<RemoteFunctionsBackend>(CloudConnection::instance());
        else
            slot() = std::make_unique<EmbeddedFunctionsBackend>();
    }
    return *slot();
}

// Any backend already in the slot is destroyed by this assignment.
void FunctionsBackend::install(std::unique_ptr<FunctionsBackend> backend) { slot() = std::move(backend); }

// Empties the slot, so the next instance() chooses again from "cloudUrl".
void FunctionsBackend::reset() { slot().reset(); }

EmbeddedFunctionsBackend::EmbeddedFunctionsBackend(int timeoutMs) : timeoutMs_(timeoutMs)
{
    // A non-positive argument defers to the setting, which must parse as a positive integer. For
    // example, "abc" or "0" both fall back to 60000 ms.
    if (timeoutMs_ <= 0) {
        bool ok = false;
        const int fromSettings = Settings::value(QStringLiteral("functionsTimeoutMs")).toInt(&ok);
        timeoutMs_ = ok && fromSettings > 0 ? fromSettings : kDefaultTimeoutMs;
    }
}

QCoro::Task<ValueMap> EmbeddedFunctionsBackend::call(QString name, ValueMap request)
{
    if (name == QLatin1String("getEmoji")) {
        // suggest() gives an empty text when no word matches, and the answer is then {"emoji":
        // ""}.
        const QString emoji = EmojiIndex::instance().suggest(textOf(request, "stepName"));
        co_return answer(QByteArray::fromStdString(OrderedJson {{"emoji", emoji.toStdString()}}.dump()));
    }
    if (name == QLatin1String("taskToSubtasks")) {
        const QString task = textOf(request, "taskName");
        // Both texts are read before the path is chosen, so a missing difficulty fails even when
        // the planner would answer.
        const QString difficulty = textOf(request, "difficulty");
        // With no endpoint set, the built-in planner answers without any network call.
        if (Settings::value(QStringLiteral("functionsEndpoint")).isEmpty())
            co_return answer(plan(task, difficulty));
        const QByteArray document = co_await askEndpoint(task, difficulty);
        // Only endpoint answers are checked; the planner's output always has the required shape.
        checkSubtasksDocument(document);
        co_return answer(document);
    }
    throw FunctionsError(QStringLiteral("not-found"), QStringLiteral("no function named ") + name);
}

QByteArray EmbeddedFunctionsBackend::plan(const QString &taskName, const QString &difficulty)
{
    // A blank or whitespace-only name becomes "the task".
    const QString task = taskName.trimmed().isEmpty() ? QStringLiteral("the task") : taskName.trimmed();
    // Only the first letter is lowered, for use mid-sentence: "Take a shower" becomes "Get
    // everything ready to take a shower".
    const QString lower = task.left(1).toLower() + task.mid(1);
    QStringList steps;
    // Each count picks its own template, and each template has exactly that many steps: 3 for
    // easy, 8 for hard, otherwise 5.
    const int count = sizeOf(difficulty.toLower()).count;
    if (count == 3) {
        steps = {QStringLiteral("Get everything ready to %1").arg(lower), task,
                 QStringLiteral("Check the result and put things away")};
    } else if (count == 5) {
        steps = {QStringLiteral("Clear your space and gather what you need"),
                 QStringLiteral("Decide what \"done\" looks like for %1").arg(lower),
                 QStringLiteral("Do the first small part"), QStringLiteral("Work through the rest, one part at a time"),
                 QStringLiteral("Review and wrap up")};
    } else {
        steps = {QStringLiteral("Take three slow breaths"),
                 QStringLiteral("Put away phone and distractions"),
                 QStringLiteral("Gather only what you need to %1").arg(lower),
                 QStringLiteral("Write down the very first action"),
                 QStringLiteral("Set a 5-minute timer and just begin"),
                 QStringLiteral("Keep going for another 5 minutes"),
                 QStringLiteral("Note what is left and do the next smallest part"),
                 QStringLiteral("Check off %1 and reward yourself").arg(lower)};
    }
    OrderedJson list = OrderedJson::array();
    for (const QString &s : steps)
        list.push_back(OrderedJson {{"name", s.toStdString()}});
    return QByteArray::fromStdString(OrderedJson {{"steps", list}}.dump());
}

void EmbeddedFunctionsBackend::checkSubtasksDocument(const QByteArray &json)
{
    // Throwing inside the lambda stops at the first failed rule.
    const auto fail = [](const QString &why) { throw FunctionsError(QStringLiteral("internal"), why); };
    // Parsing without exceptions: text that is not JSON comes back discarded instead of throwing.
    const OrderedJson doc = OrderedJson::parse(json.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        fail(QStringLiteral("the endpoint answered no JSON object"));
    const auto steps = doc.find("steps");
    if (steps == doc.end() || !steps->is_array())
        fail(QStringLiteral("the endpoint's answer has no steps list"));
    // An empty steps list passes, and so do extra fields on a step.
    for (const auto &step : *steps)
        if (!step.is_object() || !step.contains("name") || !step["name"].is_string())
            fail(QStringLiteral("a step of the endpoint's answer has no name"));
}

// One chat completion that must call the "subtasks" tool; its arguments (or,
// from servers without tools, the message text) are the subtasks document.
QCoro::Task<QByteArray> EmbeddedFunctionsBackend::askEndpoint(QString taskName, QString difficulty)
{
    QString address = Settings::value(QStringLiteral("functionsEndpoint"));
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (!address.endsWith(QLatin1String("/chat/completions")))
        address += QStringLiteral("/chat/completions");
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw FunctionsError(QStringLiteral("invalid-argument"), QStringLiteral("the functions endpoint is no web address"));

    // The tool's parameter schema asks for the same shape that checkSubtasksDocument enforces.
    const OrderedJson schema = {
        {"type", "object"},
        {"properties",
         {{"steps",
           {{"type", "array"},
            {"items", {{"type", "object"}, {"properties", {{"name", {{"type", "string"}}}}}, {"required", {"name"}}}}}}}},
        {"required", {"steps"}}};
    const std::string system =
        "You help people get through their daily routines. Break the user's task into an ordered checklist "
        "of concrete subtasks, each a short imperative sentence of at most 60 characters, and answer by "
        "calling the function subtasks.";
    const std::string user = "Task: " + taskName.toStdString() + "\nDifficulty for me: " + difficulty.toStdString() +
                             "\nGive " + sizeOf(difficulty).grain + ".";
    // tool_choice forces the model to answer through the "subtasks" function rather than free
    // text.
    OrderedJson body = {
        {"model", Settings::value(QStringLiteral("functionsModel")).toStdString()},
        {"messages", {{{"role", "system"}, {"content", system}}, {{"role", "user"}, {"content", user}}}},
        {"tools",
         {{{"type", "function"},
           {"function", {{"name", "subtasks"}, {"description", "The subtasks of the task"}, {"parameters", schema}}}}}},
        {"tool_choice", {{"type", "function"}, {"function", {{"name", "subtasks"}}}}}};

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString key = Settings::value(QStringLiteral("functionsApiKey"));
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    request.setTransferTimeout(timeoutMs_);

    // The manager lives in the coroutine frame, so it outlasts the co_await until the reply is
    // read.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray::fromStdString(body.dump())));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checks run in order: a transfer timeout first, then a non-2xx HTTP status (404 gives
    // "unavailable"), then any other transport error. Status 0 means no HTTP answer arrived.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        throw FunctionsError(QStringLiteral("deadline-exceeded"), QStringLiteral("the functions endpoint did not answer in time"));
    if (status != 0 && (status < 200 || status > 299))
        throw FunctionsError(QStringLiteral("unavailable"), QStringLiteral("the functions endpoint answered status %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        throw FunctionsError(QStringLiteral("unavailable"), reply->errorString());

    const OrderedJson completion = OrderedJson::parse(reply->readAll().toStdString(), nullptr, false);
    if (completion.is_discarded() || !completion.is_object())
        throw FunctionsError(QStringLiteral("internal"), QStringLiteral("the functions endpoint answered no JSON object"));
    // Missing keys or wrong types make at() or get() throw, which becomes an "internal" error.
    try {
        const OrderedJson &message = completion.at("choices").at(0).at("message");
        // The first tool call's arguments are preferred; servers without tools fall back to the
        // message content, which call() then validates.
        if (message.contains("tool_calls") && message["tool_calls"].is_array() && !message["tool_calls"].empty())
            co_return QByteArray::fromStdString(message["tool_calls"][0].at("function").at("arguments").get<std::string>());
        co_return QByteArray::fromStdString(message.at("content").get<std::string>());
    } catch (const OrderedJson::exception &) {
        throw FunctionsError(QStringLiteral("internal"), QStringLiteral("the functions endpoint's answer has no message"));
    }
}

} // namespace dayloom
