// FunctionService over scripted server functions and over the embedded backend.
#include "AuthoringTest.h"

#include "authoring/FunctionService.h"
#include "core/Log.h"

#include <QRegularExpression>

using namespace dayloom;
using namespace dayloom::test;

namespace {

class FunctionServiceTest : public AuthoringTest {};

TEST_F(FunctionServiceTest, TaskToSubtasksSendsTheDifficultyInLowerCaseAndMakesSubtasks)
{
    // Every call gets the same document, with two steps that become the two subtasks.
    functions->answer = [](const QString &, const ValueMap &) {
        return ScriptedFunctions::answerWith(R"({"steps":[{"name":"Fill the sink"},{"name":"Wipe the counter"}]})");
    };
    Log::Capture log;
    // The difficulty is passed as "Medium"; the request is expected to carry "medium".
    const std::optional<SubtaskList> result = run(FunctionService::taskToSubtasks("Clean the kitchen", "Medium"));

    ASSERT_EQ(functions->calls.size(), 1);
    EXPECT_EQ(functions->calls[0].name, "taskToSubtasks");
    EXPECT_EQ(functions->calls[0].request,
              (ValueMap {{"taskName", "Clean the kitchen"}, {"difficulty", "medium"}}));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0]->name, "Fill the sink");
    EXPECT_EQ((*result)[1]->name, "Wipe the counter");
    // Each subtask gets its own random version-4 UUID and no completion time. The log records the
    // task name and the step names.
    static const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    EXPECT_TRUE(uuid.match((*result)[0]->id.value_or("")).hasMatch());
    EXPECT_NE((*result)[0]->id, (*result)[1]->id);
    EXPECT_FALSE((*result)[0]->completedAt);
    EXPECT_TRUE(log.contains("name == Clean the kitchen"));
    EXPECT_TRUE(log.contains("steps == [Fill the sink, Wipe the counter]"));
}

TEST_F(FunctionServiceTest, ANullDocumentGivesNone)
{
    // A JSON null document gives an empty optional rather than an error.
    functions->answer = [](const QString &, const ValueMap &) { return ScriptedFunctions::answerWith("null"); };
    EXPECT_FALSE(run(FunctionService::taskToSubtasks("Pack", "Easy")));
}

// One malformed answer. Its name becomes the suffix of each generated test's name.
struct BadAnswer {
    const char *name;
    std::function<ValueMap()> answer;
};

class FunctionFailureTest : public FunctionServiceTest, public ::testing::WithParamInterface<BadAnswer> {
protected:
    void SetUp() override
    {
        FunctionServiceTest::SetUp();
        // The lambda captures the fixture so GetParam is read at call time, giving each instance
        // its own bad answer.
        functions->answer = [this](const QString &, const ValueMap &) { return GetParam().answer(); };
    }
};

TEST_P(FunctionFailureTest, TaskToSubtasksPrintsAndRethrows)
{
    Log::Capture log;
    // taskToSubtasks logs the error under its prefix and lets it propagate.
    EXPECT_ANY_THROW(run(FunctionService::taskToSubtasks("Pack", "Hard")));
    EXPECT_TRUE(log.containsPrefix("Error calling the taskToSubtasks function: "));
}

TEST_P(FunctionFailureTest, ExecuteShowsTheBannerAndAnswersNone)
{
    ErrorBanner banner;
    Log::Capture log;
    // execute catches the failure, logs it, shows the retry banner and answers an empty optional.
    EXPECT_FALSE(run(FunctionService::execute(&banner, "Pack", "Hard")));
    EXPECT_TRUE(log.containsPrefix("An error occurred: "));
    EXPECT_TRUE(banner.shown());
    EXPECT_EQ(banner.text(), "Error: Please try again");
}

TEST_P(FunctionFailureTest, GetEmojiAnswersAnEmptyText)
{
    Log::Capture log;
    // getEmoji logs the failure and answers an empty text instead of throwing.
    EXPECT_EQ(run(FunctionService::getEmoji("Pack")), "");
    EXPECT_TRUE(log.containsPrefix("Error calling the getEmoji function: "));
}

// Five failures are each run through all three TEST_P cases: a thrown FunctionsError, no response
// entry, arguments that are not text, text that is not JSON, and JSON of the wrong shape (a step
// without a name, a numeric emoji).
INSTANTIATE_TEST_SUITE_P(
    Answers, FunctionFailureTest,
    ::testing::Values(
        BadAnswer {"serverFailure", []() -> ValueMap { throw FunctionsError("internal", "boom"); }},
        BadAnswer {"noResponse", [] { return ValueMap {{"result", "x"}}; }},
        BadAnswer {"argumentsNotText", [] { return ValueMap {{"response", ValueMap {{"arguments", 3}}}}; }},
        BadAnswer {"argumentsNotJson", [] { return ScriptedFunctions::answerWith("{steps: oops"); }},
        BadAnswer {"wrongShape", [] { return ScriptedFunctions::answerWith(R"({"steps":[{"title":"x"}],"emoji":3})"); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FunctionServiceTest, GetEmojiReadsTheEmojiOfTheAnswer)
{
    functions->answer = [](const QString &, const ValueMap &) { return ScriptedFunctions::answerWith(R"({"emoji":"🧺"})"); };
    EXPECT_EQ(run(FunctionService::getEmoji("Do the laundry")), "🧺");
    ASSERT_EQ(functions->calls.size(), 1);
    EXPECT_EQ(functions->calls[0].name, "getEmoji");
    EXPECT_EQ(functions->calls[0].request, (ValueMap {{"stepName", "Do the laundry"}}));
}

TEST_F(FunctionServiceTest, TheEmbeddedBackendAnswersBothFunctions)
{
    // After the reset nothing is scripted, so the embedded backend answers. Code point 0xFE0F is
    // stripped before comparing, so the emoji matches with or without it.
    FunctionsBackend::reset();
    EXPECT_EQ(run(FunctionService::getEmoji("Take a shower")).remove(QChar(0xFE0F)), "🚿");
    const std::optional<SubtaskList> hard = run(FunctionService::taskToSubtasks("Clean the garage", "Hard"));
    const std::optional<SubtaskList> easy = run(FunctionService::taskToSubtasks("Clean the garage", "Easy"));
    ASSERT_TRUE(hard && easy);
    // Only the relative sizes are checked: "Hard" must split the task into more subtasks than
    // "Easy".
    EXPECT_GT(hard->size(), easy->size());
}

} // namespace
