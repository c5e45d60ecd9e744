// The embedded functions backend: emoji from the CLDR keywords, the built-in
// subtask planner, and the OpenAI-compatible endpoint against a local server.
#include "support/Await.h"
#include "support/FunctionCalls.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/ValueJson.h"
#include "platform/EmojiIndex.h"
#include "platform/FunctionsBackend.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Thin wrapper so each test reads as a call by function name; the request map is moved into the
// shared helper rather than copied.
ValueMap call(FunctionsBackend &backend, const QString &name, ValueMap request)
{
    return callFunction(backend, name, std::move(request));
}

// Returns the failure code string of a call that is expected to fail, which the tests compare
// against codes such as "invalid-argument" or "not-found".
QString codeOfFailure(FunctionsBackend &backend, const QString &name, ValueMap request)
{
    return functionFailure(backend, name, std::move(request));
}

// One suggestion case: a step name and the emoji expected for it, where an empty expected string
// means no suggestion at all.
struct EmojiCase {
    const char *stepName;
    const char *emoji;
};

class EmojiSuggestionTest : public ::testing::TestWithParam<EmojiCase> {};

TEST_P(EmojiSuggestionTest, PicksTheEmojiWhoseKeywordsMatchTheName)
{
    QString got = EmojiIndex::instance().suggest(QString::fromUtf8(GetParam().stepName));
    // The selector character is stripped from the suggestion before comparing, so the expected
    // table can list plain emoji whether or not the index adds the selector.
    EXPECT_EQ(got.remove(QChar(0xFE0F)), QString::fromUtf8(GetParam().emoji)) << GetParam().stepName;
}

// Cases are named by index because gtest parameter names must be alphanumeric, and the step names
// contain spaces. The last two names are expected to produce no emoji.
INSTANTIATE_TEST_SUITE_P(StepNames, EmojiSuggestionTest,
                         ::testing::Values(EmojiCase {"Take a shower", "🚿"}, EmojiCase {"Drink water", "💧"},
                                           EmojiCase {"Brush my teeth", "🪥"}, EmojiCase {"Meditate", "🧘"},
                                           EmojiCase {"Make some coffee", "☕"}, EmojiCase {"Walk the dog", "🐕"},
                                           EmojiCase {"Xyzzy plugh", ""}, EmojiCase {"Do the", ""}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(EmojiIndexTest, PickerDataComesFromCldr)
{
    const EmojiIndex &index = EmojiIndex::instance();
    ASSERT_FALSE(index.categories().isEmpty());
    // Category order is part of the contract: the picker's first tab is "Smileys & People", and no
    // "Flags" category is offered.
    EXPECT_EQ(index.categories().first(), "Smileys & People");
    EXPECT_FALSE(index.categories().contains("Flags"));
    EXPECT_FALSE(index.inCategory(0).empty());

    // Search matches whole keywords first, then prefixes; every word must match.
    const std::vector<int> teeth = index.search("tooth");
    ASSERT_FALSE(teeth.empty());
    EXPECT_EQ(index.entries()[teeth.front()].emoji, "🦷");
    // "toothbr" alone would match as a prefix, but "zzz" matches nothing, and every word must
    // match, so the whole query yields no results.
    EXPECT_TRUE(index.search("toothbr zzz").empty());
    // A query made only of whitespace has no words and returns nothing rather than every entry.
    EXPECT_TRUE(index.search("  ").empty());

    // Skin tones exist only where CLDR names them.
    EXPECT_EQ(index.withSkinTone("👋", 3), "👋🏽");
    // Tone 0 means no modifier, so the base emoji comes back unchanged, as it does for any emoji
    // without skin tones.
    EXPECT_EQ(index.withSkinTone("👋", 0), "👋");
    EXPECT_EQ(index.withSkinTone("🚿", 2), "🚿");
    EXPECT_TRUE(index.entries()[index.find("👋")].skinTones);
    EXPECT_FALSE(index.entries()[index.find("🚿")].skinTones);

    // Text-default symbols carry the emoji selector; lookups ignore it.
    EXPECT_EQ(index.find("☀"), index.find("☀️"));
    EXPECT_EQ(index.entries()[index.find("☀")].emoji, "☀️");

    // A data path that cannot be read gives an empty index instead of throwing, so callers must
    // handle an empty entries list.
    EXPECT_TRUE(EmojiIndex("/nonexistent").entries().empty());
}

class FunctionsBackendTest : public AppTest {
protected:
    void TearDown() override
    {
        // Clears the endpoint, model and key that EndpointTest sets, so a later test does not talk
        // to a server that no longer exists.
        Settings::clearOverrides();
        AppTest::TearDown();
    }
};

TEST_F(FunctionsBackendTest, GetEmojiAnswersInTheCallableShape)
{
    // These tests set no endpoint.
    EmbeddedFunctionsBackend backend;
    const OrderedJson doc = argumentsOf(call(backend, "getEmoji", {{"stepName", "Take a shower"}}));
    EXPECT_EQ(doc["emoji"], "🚿");
    // The request uses "name" instead of "stepName", so the argument check fails before any
    // lookup; an unknown function name gives "not-found".
    EXPECT_EQ(codeOfFailure(backend, "getEmoji", {{"name", "Take a shower"}}), "invalid-argument");
    EXPECT_EQ(codeOfFailure(backend, "noSuchFunction", {}), "not-found");
}

TEST_F(FunctionsBackendTest, PlannerGivesMoreSubtasksForHarderTasks)
{
    EmbeddedFunctionsBackend backend;
    std::vector<std::size_t> counts;
    for (const char *difficulty : {"easy", "medium", "hard"}) {
        const OrderedJson doc =
            argumentsOf(call(backend, "taskToSubtasks", {{"taskName", "Clean the kitchen"}, {"difficulty", difficulty}}));
        ASSERT_TRUE(doc["steps"].is_array());
        for (const auto &step : doc["steps"])
            EXPECT_FALSE(step["name"].get<std::string>().empty());
        // The task name is matched in lowercase anywhere in the dumped result, so the planner's
        // step text must carry the task name.
        EXPECT_NE(doc.dump().find("clean the kitchen"), std::string::npos) << difficulty;
        counts.push_back(doc["steps"].size());
    }
    // Counts must rise strictly from easy to medium to hard; equal counts for two difficulties
    // fail the test.
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
}

// A chat completion whose message calls the "subtasks" tool with these arguments.
QByteArray completion(const std::string &arguments)
{
    // "arguments" is placed as a JSON string, not a nested object, as chat tool calls carry it;
    // the backend has to parse that string itself.
    const OrderedJson body = {
        {"choices",
         {{{"message",
            {{"role", "assistant"},
             {"content", nullptr},
             {"tool_calls", {{{"type", "function"}, {"function", {{"name", "subtasks"}, {"arguments", arguments}}}}}}}}}}}};
    return QByteArray::fromStdString(body.dump());
}

class EndpointTest : public FunctionsBackendTest {
protected:
    void SetUp() override
    {
        FunctionsBackendTest::SetUp();
        // The base URL ends in "/v1" and the backend appends "/chat/completions" to it, as the
        // request path check below shows.
        Settings::set("functionsEndpoint", server.url("/v1").toString());
        Settings::set("functionsModel", "tiny-planner");
        Settings::set("functionsApiKey", "sk-secret-123");
    }
    LocalHttpServer server;
    EmbeddedFunctionsBackend backend {300};
};

TEST_F(EndpointTest, AsksTheChatEndpointAndPassesItsToolArgumentsOn)
{
    server.setReply({200, completion(R"({"steps":[{"name":"Fill the sink"},{"name":"Wipe the counter"}]})")});
    // Captures log output so the test can show the API key never reaches any log line.
    Log::Capture log;
    const OrderedJson doc =
        argumentsOf(call(backend, "taskToSubtasks", {{"taskName", "Clean the kitchen"}, {"difficulty", "hard"}}));
    ASSERT_EQ(doc["steps"].size(), 2u);
    EXPECT_EQ(doc["steps"][1]["name"], "Wipe the counter");

    // Exactly one request, so a successful call makes no extra round trips.
    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-secret-123");
    const OrderedJson body = OrderedJson::parse(request.body.toStdString());
    EXPECT_EQ(body["model"], "tiny-planner");
    EXPECT_EQ(body["tool_choice"]["function"]["name"], "subtasks");
    // The task name and difficulty are looked for in the second chat message's content.
    const std::string prompt = body["messages"][1]["content"];
    EXPECT_NE(prompt.find("Clean the kitchen"), std::string::npos);
    EXPECT_NE(prompt.find("hard"), std::string::npos);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("sk-secret-123")) << line.toStdString();
}

TEST_F(EndpointTest, SendsNoKeyWhenNoneIsSet)
{
    // An empty key must drop the header entirely rather than send a bare "Bearer".
    Settings::set("functionsApiKey", "");
    server.setReply({200, completion(R"({"steps":[]})")});
    call(backend, "taskToSubtasks", {{"taskName", "Pack"}, {"difficulty", "easy"}});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(server.requests().first().headers.contains("authorization"));
}

struct FailureCase {
    const char *name;
    LocalHttpServer::Reply reply;
    const char *code;
};

// Reuses the EndpointTest fixture, with its server and settings, and adds a FailureCase parameter.
class EndpointFailureTest : public EndpointTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EndpointFailureTest, FailsWithACode)
{
    server.setReply(GetParam().reply);
    EXPECT_EQ(codeOfFailure(backend, "taskToSubtasks", {{"taskName", "Clean the kitchen"}, {"difficulty", "medium"}}),
              GetParam().code);
    // Even on failure only one request is made, so no failing case is retried.
    EXPECT_EQ(server.requests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndpointFailureTest,
    ::testing::Values(FailureCase {"slow", {200, {}, "application/json", true}, "deadline-exceeded"},
                      FailureCase {"serverError", {500, R"({"error":"boom"})"}, "unavailable"},
                      FailureCase {"unauthorized", {401, R"({"error":"bad key"})"}, "unavailable"},
                      FailureCase {"malformedJson", {200, "{\"choices\": [ {"}, "internal"},
                      FailureCase {"noMessage", {200, R"({"choices":[]})"}, "internal"},
                      FailureCase {"argumentsNotJson",
                                   {200, completion("steps: sink, counter")}, "internal"},
                      FailureCase {"stepsWithoutNames",
                                   {200, completion(R"({"steps":[{"title":"x"}]})")}, "internal"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
