// The export and import screen: messages, and the question before replacing.
#include "data/DataTest.h"

#include "portability/DataTransferScreenState.h"

#include <QFile>
#include <QTest>

namespace dayloom::test {
namespace {

// Each test starts on the Settings route, with an anonymous user who owns one routine, r1, named
// "Morning".
class DataTransferScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        start(QStringLiteral("Settings"));
        uid = signInAnon();
        store().set(DocPath::parse("users/" + uid + "/routines/r1"), routine("Morning").toMap());
    }
    // Reads the routine's stored name, to show whether an import replaced it.
    QString name() const { return data("users/" + uid + "/routines/r1").value("name").toString(); }
    QString uid;
};

TEST_F(DataTransferScreenTest, ExportThenImportAsksBeforeReplacing)
{
    const QString file = dataDir() + "/mine.json";
    DataTransferScreenState exporting;
    // A path of blanks counts as no path, so the export fails.
    exporting.setPath("  ");
    exporting.run();
    EXPECT_TRUE(exporting.failed());
    exporting.setPath(file);
    exporting.run();
    EXPECT_FALSE(exporting.failed());
    EXPECT_EQ(exporting.message(), "Saved to " + file + ".");
    ASSERT_TRUE(QFile::exists(file));

    // The copy here becomes older than the file's.
    Routine older = routine("Morning (older)");
    older.id = "r1";
    // setAsOf with time 0 makes the copy here older than the exported one, so importing that file
    // would replace it.
    store().setAsOf(DocPath::parse("users/" + uid + "/routines/r1"), older.toMap(), 0);

    DataTransferScreenState importing;
    importing.setImporting(true);
    EXPECT_EQ(importing.title(), "Import data");
    importing.setPath(file);
    importing.run();
    // An import that would replace something pushes a Confirm route and changes nothing yet. The
    // message counts what the file brings.
    EXPECT_EQ(nav->routeNames(), QStringList({"Settings", "Confirm"}));
    EXPECT_EQ(importing.message(), "This file brings 0 new routines, 1 newer routine replacing yours, 0 run records.");
    // Popping the question is a refusal, so the older name stays.
    nav->pop(); // declined
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Settings"}); }, 3000));
    EXPECT_EQ(name(), "Morning (older)");

    // Running again asks again, this time as a sheet, and applyPending yields the work that the
    // sheet's button would run.
    importing.run();
    ASSERT_TRUE(nav->topIsSheet());
    run(importing.applyPending()); // what the sheet's button runs
    EXPECT_EQ(name(), "Morning");
    EXPECT_FALSE(importing.failed());
    EXPECT_TRUE(importing.message().startsWith("Imported 0 new routines, 1 newer routine")) << importing.message().toStdString();
}

TEST_F(DataTransferScreenTest, ADamagedFileIsRefusedWithoutAQuestion)
{
    const QString file = dataDir() + "/half.json";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Valid JSON cut off midway is refused before any question is asked. No route is pushed and
    // the routine is not touched.
    f.write(R"({"format": "dayloom-data", "version": 1, "da)");
    f.close();
    DataTransferScreenState importing;
    importing.setImporting(true);
    importing.setPath(file);
    importing.run();
    EXPECT_TRUE(importing.failed());
    EXPECT_EQ(importing.message(), "The file is damaged (it is not valid JSON); nothing was imported.");
    EXPECT_EQ(nav->routeNames(), QStringList({"Settings"}));
    EXPECT_EQ(name(), "Morning");
}

} // namespace
} // namespace dayloom::test
