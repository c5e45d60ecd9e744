/*
 * Tests for the core services: filling "{}" placeholders, the order in which a setting's value is
 * looked up, masking of secret settings, the analytics event log and identity reset, hour
 * formatting and the singleton's defaults, and the shape of random UUIDs. Each test runs under the
 * AppTest fixture, whose dataDir() gives the folder that the settings file and the log paths use.
 */
#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "core/Uuid.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class ServicesTest : public test::AppTest {};

TEST_F(ServicesTest, PlaceholdersFillInOrder)
{
    EXPECT_EQ(fillPlaceholders("{} of {} steps", {"2", "5"}), "2 of 5 steps");
    // With fewer arguments than placeholders, the placeholders left over stay as written.
    EXPECT_EQ(fillPlaceholders("{} and {}", {"one"}), "one and {}");
    EXPECT_EQ(fillPlaceholders("none", {"x"}), "none");
    // An argument is not scanned again once inserted: the first placeholder takes "{}" and the
    // second takes "b", giving "{}b" rather than "bb".
    EXPECT_EQ(fillPlaceholders("{}{}", {"{}", "b"}), "{}b");
}

TEST_F(ServicesTest, SettingsComeFromOverrideThenEnvironmentThenFileThenDefault)
{
    // With no file, environment variable or override, the built-in default is returned.
    EXPECT_EQ(Settings::value("backgroundTaskId"), "app.dayloom.refresh");
    QFile ini(dataDir() + "/dayloom.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nbackgroundTaskId=from.file\n");
    ini.close();
    // Each step adds a higher layer: the file beats the default, the environment beats the file,
    // and an override beats them all.
    EXPECT_EQ(Settings::value("backgroundTaskId"), "from.file");
    qputenv("DAYLOOM_BACKGROUND_TASK_ID", "from.env");
    EXPECT_EQ(Settings::value("backgroundTaskId"), "from.env");
    Settings::set("backgroundTaskId", "from.override");
    EXPECT_EQ(Settings::value("backgroundTaskId"), "from.override");
    // The variable is removed so that it cannot carry over into later tests in the same process.
    qunsetenv("DAYLOOM_BACKGROUND_TASK_ID");
    // An unknown name throws rather than giving an empty value.
    EXPECT_THROW(Settings::value("noSuchSetting"), std::invalid_argument);
}

TEST_F(ServicesTest, SecretsAreNeverDescribedInClear)
{
    Settings::set("studyBackendKey", "s3cr3t-key");
    EXPECT_TRUE(Settings::isSecret("studyBackendKey"));
    // A secret setting is described only as "(set)", so its value never shows up in describe
    // output.
    EXPECT_EQ(Settings::describe("studyBackendKey"), "(set)");
    EXPECT_FALSE(Settings::describe("studyBackendKey").contains("s3cr3t"));
    // For a setting that is not secret, describe gives the plain value.
    EXPECT_EQ(Settings::describe("linkDomain"), Settings::value("linkDomain"));
}

TEST_F(ServicesTest, AnalyticsAppendsJsonLinesAndResetsIdentity)
{
    Analytics::capture("routine_started", {{"steps", 4}});
    const QString first = Analytics::distinctId();
    Analytics::reset();
    // reset gives a new distinct id, while the line written by the earlier capture still carries
    // the old id.
    EXPECT_NE(Analytics::distinctId(), first);
    QFile log(Analytics::logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    // After one capture and one reset the log is expected to hold exactly two lines, and the first
    // is the captured event.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(R"("event":"routine_started")"));
    EXPECT_TRUE(lines[0].contains(R"("properties":{"steps":4})"));
    EXPECT_TRUE(lines[0].contains(first.toUtf8()));
}

TEST_F(ServicesTest, AnalyticsSurvivesAnUnwritableLog)
{
    // The path goes through folders that do not exist, so opening the log fails. capture must log
    // a line and carry on rather than throw.
    Settings::set("analyticsLog", dataDir() + "/missing-folder/x/analytics.jsonl");
    Log::Capture capture;
    EXPECT_NO_THROW(Analytics::capture("event"));
    EXPECT_TRUE(capture.containsPrefix("analytics: cannot open"));
}

TEST_F(ServicesTest, HourFormatAndDefaults)
{
    const Singleton &s = Singleton::instance();
    // The default "Hm" pattern gives a 24-hour clock with padded fields. "jm" gives a 12-hour
    // clock: hour 0 becomes 12 AM, 12 becomes 12 PM, and 19 becomes 7 PM with no leading zero.
    EXPECT_EQ(s.hourFormat.pattern(), "Hm");
    EXPECT_EQ(s.hourFormat.format(7, 5), "07:05");
    EXPECT_EQ(HourFormat("jm").format(0, 5), "12:05 AM");
    EXPECT_EQ(HourFormat("jm").format(12, 30), "12:30 PM");
    EXPECT_EQ(HourFormat("jm").format(19, 0), "7:00 PM");
    // All four feature flags start off.
    EXPECT_FALSE(s.streakFeature || s.playKachingAfterStep || s.showPrereminder || s.vortellePromo);
    EXPECT_EQ(s.weekdays.size(), 7);
    EXPECT_EQ(s.difficultyToEmoji.value("Hard"), "😰");
}

TEST_F(ServicesTest, UuidsAreVersionFour)
{
    // The third group must start with the version digit 4, and the fourth group must start with 8,
    // 9, a or b.
    static const QRegularExpression v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const QString a = Uuid::v4();
    EXPECT_TRUE(v4.match(a).hasMatch()) << a.toStdString();
    // Two calls in a row must not give the same id.
    EXPECT_NE(a, Uuid::v4());
}

} // namespace
