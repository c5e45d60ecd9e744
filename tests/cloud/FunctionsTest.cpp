// The functions layer: one suite run against the embedded functions and
// against the cloud server's (a dayloom-cloud process), which must answer
// alike; then what only the cloud has: its access rule, an unreachable
// server, the choice by the setting "cloudUrl", and short links that resolve
// on other devices.
#include "CloudTestSupport.h"

#include "support/FunctionCalls.h"
#include "support/TestSupport.h"

#include "core/Settings.h"
#include "platform/FunctionsBackend.h"
#include "platform/RemoteFunctionsBackend.h"
#include "platform/ShortLinks.h"

#include <QTemporaryDir>

namespace dayloom {
namespace {

// Adapter that lets the typed suite run against the in-process functions. It has no suite-wide
// state to set up, and it ignores the data folder because the embedded backend needs no device or
// server.
struct EmbeddedFunctions {
    static void setUpSuite() {}
    static void tearDownSuite() {}
    explicit EmbeddedFunctions(const QString &) {}
    FunctionsBackend &backend() { return backend_; }
    EmbeddedFunctionsBackend backend_;
};

// Adapter for the cloud server's functions. All tests of the Remote instantiation share one
// server, which is created when the suite starts and dropped when it ends. Each test gets its own
// device in its own data folder.
struct RemoteFunctions {
    static std::unique_ptr<test::CloudServer> &server()
    {
        // The server is held in a function-local static so that the static suite hooks and every
        // instance reach the same server.
        static std::unique_ptr<test::CloudServer> s;
        return s;
    }
    // Each suite gets a fresh database, so documents and accounts left by other suites cannot
    // change the answers.
    static void setUpSuite() { server() = std::make_unique<test::CloudServer>(test::Postgres::shared().freshDatabase()); }
    static void tearDownSuite() { server().reset(); }
    // This needs setUpSuite to have run, or server() is null. The device must be declared before
    // backend_, because members are built in declaration order and backend_ takes the device's
    // connection.
    explicit RemoteFunctions(const QString &dir) : device(dir, *server()), backend_(device.cloud())
    {
        // The server refuses function calls from callers with no sign-in (see CloudOnlyTest), so
        // each test starts signed in anonymously.
        device.auth().signInAnonymously();
    }
    FunctionsBackend &backend() { return backend_; }
    test::RemoteDevice device;
    RemoteFunctionsBackend backend_;
};

using test::argumentsOf;
using test::functionFailure;

ValueMap call(FunctionsBackend &backend, const QString &name, ValueMap request)
{
    return test::callFunction(backend, name, std::move(request));
}

// The fixture is parametrised by Backend. Each Backend must provide setUpSuite and tearDownSuite,
// a constructor taking the data folder, and backend(). The same test bodies then check that both
// implementations give the same answers and failure codes.
template <typename Backend>
class FunctionsConformanceTest : public test::AppTest {
protected:
    static void SetUpTestSuite() { Backend::setUpSuite(); }
    static void TearDownTestSuite() { Backend::tearDownSuite(); }
    void SetUp() override
    {
        AppTest::SetUp();
        // The backend is built after AppTest::SetUp, because that is when dataDir() is ready for
        // this test.
        functions = std::make_unique<Backend>(dataDir());
    }
    void TearDown() override
    {
        // Teardown mirrors SetUp: the backend and any device are released before AppTest tears
        // down the folder they use.
        functions.reset();
        AppTest::TearDown();
    }
    FunctionsBackend &backend() { return functions->backend(); }
    std::unique_ptr<Backend> functions;
};

using Backends = ::testing::Types<EmbeddedFunctions, RemoteFunctions>;
// Gives each typed instantiation a readable name in test output: gtest calls GetName<T>, which
// yields Embedded or Remote.
class BackendNames {
public:
    template <typename T>
    static std::string GetName(int)
    {
        // Any type other than EmbeddedFunctions is named Remote.
        return std::is_same_v<T, EmbeddedFunctions> ? "Embedded" : "Remote";
    }
};
TYPED_TEST_SUITE(FunctionsConformanceTest, Backends, BackendNames);

TYPED_TEST(FunctionsConformanceTest, GetEmojiAnswersTheEmojiOfTheStepName)
{
    EXPECT_EQ(argumentsOf(call(this->backend(), "getEmoji", {{"stepName", "Take a shower"}}))["emoji"], "🚿");
    // A step name with no match is answered with an empty emoji, not with a failure.
    EXPECT_EQ(argumentsOf(call(this->backend(), "getEmoji", {{"stepName", "Xyzzy plugh"}}))["emoji"], "");
}

TYPED_TEST(FunctionsConformanceTest, TaskToSubtasksGivesMoreSubtasksForHarderTasks)
{
    // The counts are stored in the order easy, medium, hard, so indexes 0, 1 and 2 can be compared
    // below.
    std::vector<std::size_t> counts;
    for (const char *difficulty : {"easy", "medium", "hard"}) {
        const OrderedJson doc =
            argumentsOf(call(this->backend(), "taskToSubtasks", {{"taskName", "Clean the kitchen"}, {"difficulty", difficulty}}));
        ASSERT_TRUE(doc["steps"].is_array()) << difficulty;
        for (const auto &step : doc["steps"])
            EXPECT_FALSE(step["name"].get<std::string>().empty());
        // The task name must show up in lower case somewhere in the serialized reply.
        EXPECT_NE(doc.dump().find("clean the kitchen"), std::string::npos) << difficulty;
        counts.push_back(doc["steps"].size());
    }
    // The step count must rise strictly with difficulty, so equal counts fail.
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
}

TYPED_TEST(FunctionsConformanceTest, RefusalsKeepTheirCodes)
{
    struct Case {
        const char *function;
        ValueMap request;
        const char *code;
    };
    // The four refusals are a wrong key, a wrong value type, a missing difficulty and an unknown
    // function. Each must surface the same code string from both backends.
    const std::vector<Case> cases {
        {"getEmoji", {{"name", "Take a shower"}}, "invalid-argument"},
        {"getEmoji", {{"stepName", 7}}, "invalid-argument"},
        {"taskToSubtasks", {{"taskName", "Pack"}}, "invalid-argument"},
        {"noSuchFunction", {}, "not-found"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(functionFailure(this->backend(), c.function, c.request), c.code) << c.function;
}

// Tests that run against one server and use the process-wide services. Teardown closes those
// services so that the next test reopens them from its own settings.
class CloudOnlyTest : public test::OneServerTest {
protected:
    void TearDown() override
    {
        closeProcessServices();
        OneServerTest::TearDown();
    }
    // The services of this process's data folder, as the app opens them.
    static void closeProcessServices()
    {
        // After all four are closed, the next instance() call opens them again from the current
        // settings and data folder. The test below uses this to act as a second device within one
        // process.
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        FunctionsBackend::reset();
        CloudConnection::closeInstance();
    }
};

TEST_F(CloudOnlyTest, FunctionsAreForSignedInCallersAndFailWithoutTheServer)
{
    auto device = newDevice();
    RemoteFunctionsBackend functions(device->cloud());
    // Without a sign-in, the remote backend reports "unauthenticated".
    EXPECT_EQ(functionFailure(functions, "getEmoji", {{"stepName", "Take a shower"}}), "unauthenticated");
    // The server refuses a caller without a sign-in by itself.
    const auto reply = device->cloud().callNow(QStringLiteral("/v1/functions/getEmoji"),
                                               OrderedJson {{"data", {{"stepName", "Take a shower"}}}}, false);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.code(), "unauthenticated");

    // A server that cannot be reached.
    CloudConnection nowhere(QUrl(QStringLiteral("http://127.0.0.1:1")), dataDir() + QStringLiteral("/nowhere.json"));
    // A made-up session gets the call past the sign-in check. The failure then comes from the
    // network and reads "unavailable" rather than "unauthenticated".
    CloudConnection::Session s;
    s.uid = QStringLiteral("someone");
    s.accessToken = QStringLiteral("token");
    nowhere.setSession(s);
    RemoteFunctionsBackend unreachable(nowhere, 2000);
    EXPECT_EQ(functionFailure(unreachable, "getEmoji", {{"stepName", "Take a shower"}}), "unavailable");
}

TEST_F(CloudOnlyTest, TheCloudUrlChoosesTheServersFunctions)
{
    // With no "cloudUrl" set, instance() gives a backend that is not the remote one.
    EXPECT_FALSE(dynamic_cast<RemoteFunctionsBackend *>(&FunctionsBackend::instance()));
    // Without this reset, instance() would keep returning the embedded backend it already made,
    // and the new setting would not take effect.
    FunctionsBackend::reset();
    Settings::set("cloudUrl", server()->url().toString());
    ASSERT_TRUE(dynamic_cast<RemoteFunctionsBackend *>(&FunctionsBackend::instance()));
    AuthBackend::instance().signInAnonymously();
    EXPECT_EQ(argumentsOf(call(FunctionsBackend::instance(), "getEmoji", {{"stepName", "Drink water"}}))["emoji"], "💧");
}

TEST_F(CloudOnlyTest, AShortLinkMadeOnOneDeviceResolvesOnAnyOtherForAnyone)
{
    // Both settings are made before any service is opened, so the services are created against the
    // server.
    Settings::set("cloudUrl", server()->url().toString());
    Settings::set("linkDomain", "https://links.example.org");
    const QString longLink = QStringLiteral("https://links.example.org/routine?id=r1");

    // This data folder's device makes the link; the mapping travels like any write.
    AuthBackend::instance().signInAnonymously();
    const QString shortLink = ShortLinks::shorten(longLink);
    // The cast throws std::bad_cast if the store is not the remote one. The flush makes sure the
    // mapping has reached the server before the second device asks for it.
    ASSERT_TRUE(dynamic_cast<RemoteDocumentStore &>(DocumentStore::instance()).flush(10000));
    EXPECT_EQ(ShortLinks::resolve(shortLink), longLink);

    // A second device, never signed in, asks the server.
    closeProcessServices();
    QTemporaryDir other;
    qputenv("DAYLOOM_DATA_DIR", other.path().toUtf8());
    ASSERT_FALSE(AuthBackend::instance().currentUser());
    EXPECT_EQ(ShortLinks::resolve(shortLink), longLink);
    // A well-formed code made only of 'A' characters was never created, so it resolves to nothing.
    EXPECT_EQ(ShortLinks::resolve(ShortLinks::prefix() + QStringLiteral("/") + QString(ShortLinks::kCodeLength, QLatin1Char('A'))),
              std::nullopt);

    // Without the server the link is unknown.
    closeProcessServices();
    Settings::set("cloudUrl", "http://127.0.0.1:1");
    EXPECT_EQ(ShortLinks::resolve(shortLink), std::nullopt);
    // The services are closed again here, before the temporary folder "other" is removed at the
    // end of the test body.
    closeProcessServices();
}

} // namespace
} // namespace dayloom
