/*
 * Tests how RemoteConfig and FeatureFlags take values from a JSON file in the data folder. The
 * file's "remoteConfig" section gives string values that override the defaults, and its
 * "featureFlags" section gives variants and on/off state. A missing or malformed file leaves only
 * the defaults and yields a single log line. The remoteConfigFile setting can point ConfigFile at
 * another file. ConfigFile::reload must run after any change to the file or the setting, and
 * RemoteConfig::reset drops the singleton so each test builds it afresh.
 */
#include "platform/RemoteConfig.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace dayloom {
namespace {

class RemoteConfigTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both are reset before and after each test so neither file contents nor the singleton
        // carry over between tests.
        ConfigFile::reload();
        RemoteConfig::reset();
    }
    void TearDown() override
    {
        ConfigFile::reload();
        RemoteConfig::reset();
        // Undoes the remoteConfigFile setting made by TheSettingNamesAnotherFile.
        Settings::clearOverrides();
        AppTest::TearDown();
    }
    QString file() const { return QDir(dataDir()).filePath("remote-config.json"); }
    // A failed ASSERT here ends only this helper, not the calling test.
    void write(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(RemoteConfigTest, ValuesAndFlagsComeFromTheFile)
{
    write(R"({
        "remoteConfig": {"onboarding_rating_prompt": "true", "asBool": false, "asNumber": 3},
        "featureFlags": {"streak-feature": "test", "context-prompt": "control", "study-banner": true,
                         "show-quorrel-banner": false, "empty-variant": ""}
    })");
    RemoteConfig &config = RemoteConfig::instance();
    config.setDefaults({{"showAutomation", "false"}, {"onboarding_rating_prompt", "false"}});
    // Returns true because the file was read and its values took effect.
    EXPECT_TRUE(config.fetchAndActivate());
    EXPECT_EQ(config.getString("onboarding_rating_prompt"), "true"); // the file's value wins over the default
    // Non-string JSON values are read back as their text: false becomes "false", 3 becomes "3".
    EXPECT_EQ(config.getString("asBool"), "false");
    EXPECT_EQ(config.getString("asNumber"), "3");
    EXPECT_EQ(config.getString("showAutomation"), "false");
    // An unknown key with no default gives an empty string.
    EXPECT_EQ(config.getString("unknown"), "");

    // A string flag is enabled with that variant, true is enabled with no variant, false is off,
    // an empty string keeps "" as its variant but is off, and a missing flag is off with no
    // variant.
    const struct {
        const char *key;
        std::optional<QString> variant;
        bool enabled;
    } flags[] = {{"streak-feature", QString("test"), true},  {"context-prompt", QString("control"), true},
                 {"study-banner", std::nullopt, true},       {"show-quorrel-banner", std::nullopt, false},
                 {"empty-variant", QString(""), false},      {"missing", std::nullopt, false}};
    for (const auto &f : flags) {
        SCOPED_TRACE(f.key);
        EXPECT_EQ(FeatureFlags::variant(f.key), f.variant);
        EXPECT_EQ(FeatureFlags::isEnabled(f.key), f.enabled);
    }
}

TEST_F(RemoteConfigTest, AMissingOrMalformedFileGivesTheDefaultsAndOneLine)
{
    const struct {
        const char *name;
        std::optional<QByteArray> contents;
        const char *says;
    } cases[] = {
        {"missing", std::nullopt, "no file at"},
        {"not JSON", QByteArray("{\"remoteConfig\": "), "not JSON"},
        {"a list", QByteArray("[1, 2]"), "the top level is array"},
        {"a section of the wrong kind", QByteArray(R"({"featureFlags": ["streak-feature"]})"), "\"featureFlags\" is array"},
        {"a flag of the wrong kind", QByteArray(R"({"featureFlags": {"study-banner": 1, "streak-feature": "test"}})"),
         "feature flag \"study-banner\""},
        {"a remote value of the wrong kind",
         QByteArray(R"({"remoteConfig": {"onboarding_rating_prompt": {"v": "true"}}})"),
         "remote value \"onboarding_rating_prompt\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        if (c.contents)
            write(*c.contents);
        ConfigFile::reload();
        RemoteConfig::reset();
        Log::Capture log;
        RemoteConfig &config = RemoteConfig::instance();
        config.setDefaults({{"showAutomation", "false"}});
        // Each case reads nothing from the file. That holds even where part of it is valid:
        // streak-feature "test" is still not seen.
        EXPECT_FALSE(config.fetchAndActivate());
        EXPECT_EQ(config.getString("showAutomation"), "false");
        EXPECT_EQ(config.getString("onboarding_rating_prompt"), "");
        EXPECT_FALSE(FeatureFlags::isEnabled("study-banner"));
        EXPECT_EQ(FeatureFlags::variant("streak-feature"), std::nullopt);
        // Both services asked, one line.
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.lines().first().startsWith("remote configuration: "));
        EXPECT_TRUE(log.lines().first().contains(file()));
        EXPECT_TRUE(log.lines().first().contains(c.says)) << log.lines().first().toStdString();
    }
}

TEST_F(RemoteConfigTest, TheSettingNamesAnotherFile)
{
    const QString other = QDir(dataDir()).filePath("flags-elsewhere.json");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"featureFlags": {"show-prereminder": "test"}})");
    f.close();
    // The default file holds "control" and the named file "test"; the result shows which one was
    // read.
    write(R"({"featureFlags": {"show-prereminder": "control"}})");
    Settings::set("remoteConfigFile", other);
    // The setting takes effect only once ConfigFile is reloaded.
    ConfigFile::reload();
    EXPECT_EQ(ConfigFile::path(), other);
    EXPECT_EQ(FeatureFlags::variant("show-prereminder"), QString("test"));
}

} // namespace
} // namespace dayloom
