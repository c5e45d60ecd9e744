/*
 * Tests a key-value store of named boxes kept in one SQLite file. It checks that every value kind
 * round-trips with its exact kind and key order, and that boxes are separate. Wrong-kind reads and
 * damaged values must raise BoxError naming the key, a batch must write across boxes at once, and
 * a killed writer must leave a whole generation. rawText and rawInt open the file directly with
 * SQLite to read or change it behind the store. Tests close a first BoxStore at the end of a brace
 * block before a second one reopens the file.
 */
#include "platform/BoxStore.h"

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <limits>
#include <sqlite3.h>

namespace dayloom {
namespace {

class BoxStoreTest : public test::AppTest {
protected:
    QString path() const { return QDir(dataDir()).filePath("boxes-test.sqlite"); }

    // Runs one statement on the file behind the store's back; answers the first column.
    QString rawText(const char *sql) const
    {
        // A connection is opened and closed on each call, and errors are not checked, so a failed
        // prepare or step answers empty text, which rawInt turns into 0.
        sqlite3 *db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        sqlite3_stmt *stmt = nullptr;
        QString out;
        // Only the first row's first column is read; a statement that returns no row, such as an
        // UPDATE, still runs once through the step.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    int rawInt(const char *sql) const { return rawText(sql).toInt(); }
};

struct KindCase {
    const char *name;
    Value value;
};

// One entry per value kind, including edge values: the 64-bit extremes, empty text, a real that is
// a whole number, null, a timestamp with nanoseconds, local and UTC date-times, lists nested with
// null, and a map holding a $dt key that must come back as a map.
const KindCase kKinds[] {
    {"text", Value(QStringLiteral("hello"))},
    {"emptyText", Value(QString())},
    {"emoji", Value(QStringLiteral("🧘‍♀️ ünïcödé"))},
    {"intMax", Value(std::numeric_limits<std::int64_t>::max())},
    {"intMin", Value(std::numeric_limits<std::int64_t>::min())},
    {"wholeReal", Value(3.0)},
    {"real", Value(-0.125)},
    {"flagTrue", Value(true)},
    {"flagFalse", Value(false)},
    {"null", Value()},
    {"timestamp", Value(Timestamp {1709625600, 999999999})},
    {"localDateTime", Value(LocalDateTime::fromFields(2024, 10, 27, 2, 30, 0, 123456))},
    {"utcDateTime", Value(LocalDateTime::utcFromFields(2024, 3, 31, 1, 59, 59, 1))},
    {"list", Value(ValueList {1, QStringLiteral("two"), ValueList {3.5, nullptr}, LocalDateTime::fromMicros(7)})},
    {"map", Value(ValueMap {{"z", 1}, {"a", ValueMap {{"$dt", QStringLiteral("not a tag")}}}, {"m", ValueList {}}})},
};

// Equal value and the very same kind (integers and reals compare equal by number).
void expectIdentical(const Value &got, const Value &want, const char *name)
{
    // got's kind is compared first, then the value; the debug string shows what came back when
    // they differ.
    EXPECT_EQ(got.type(), want.type()) << name;
    EXPECT_EQ(got, want) << name << ": " << got.debugString().toStdString();
    // For maps, the key order is compared as well.
    if (want.isMap()) {
        EXPECT_EQ(got.toMap().keys(), want.toMap().keys()) << name;
    }
    // The UTC flag is compared as well, so a UTC date-time and a local one are told apart.
    if (want.isDateTime()) {
        EXPECT_EQ(got.toDateTime().isUtc(), want.toDateTime().isUtc()) << name;
    }
}

TEST_F(BoxStoreTest, EveryKindSurvivesARestart)
{
    {
        // The first store checks the values in memory; the second, opened after the first is
        // closed, checks them from the file.
        BoxStore store(path());
        Box &box = store.openBox("kinds");
        for (const auto &c : kKinds)
            box.put(c.name, c.value);
        for (const auto &c : kKinds)
            expectIdentical(box.get(c.name), c.value, c.name);
    }
    BoxStore store(path());
    Box &box = store.openBox("kinds");
    ASSERT_EQ(box.length(), static_cast<qsizetype>(std::size(kKinds)));
    QStringList order;
    for (const auto &c : kKinds) {
        order << c.name;
        expectIdentical(box.get(c.name), c.value, c.name);
    }
    // Keys come back in the order they were first put.
    EXPECT_EQ(box.keys(), order);
}

TEST_F(BoxStoreTest, BoxesAreSeparateAndWritesReplaceRemoveAndClear)
{
    {
        BoxStore store(path());
        Box &a = store.openBox("referral");
        Box &b = store.openBox("sharedRoutine");
        // Opening a box that is already open answers the same object.
        EXPECT_EQ(&store.openBox("referral"), &a);
        a.put("code", QStringLiteral("abc"));
        b.put("code", 5);
        a.put("second", 1);
        a.put("code", QStringLiteral("xyz")); // replaces in place, keeps its position
        b.remove("code");
        // Removing a key that was never there is not an error.
        b.remove("never there");
        EXPECT_TRUE(b.isEmpty());
        EXPECT_EQ(a.keys(), (QStringList {"code", "second"}));
        EXPECT_FALSE(a.containsKey("third"));
        // A missing key reads as null rather than throwing.
        EXPECT_TRUE(a.get("third").isNull());
        store.openBox("activeRoutine").putAll({{"x", 1}, {"y", 2}});
        // box() finds a box that is already open; the cleared box stays empty after a reopen.
        store.box("activeRoutine").clear();
    }
    BoxStore store(path());
    // A fresh store has no box open: findBox answers null and box() throws until openBox loads the
    // box from the file.
    EXPECT_FALSE(store.isBoxOpen("referral"));
    EXPECT_EQ(store.findBox("referral"), nullptr);
    EXPECT_THROW(store.box("referral"), BoxError);
    EXPECT_EQ(store.openBox("referral").getText("code"), QStringLiteral("xyz"));
    EXPECT_EQ(store.openBox("referral").length(), 2);
    EXPECT_EQ(store.openBox("sharedRoutine").length(), 0);
    EXPECT_EQ(store.openBox("activeRoutine").length(), 0);
}

TEST_F(BoxStoreTest, ReadingTheWrongKindIsReportedNamingTheKey)
{
    BoxStore store(path());
    Box &box = store.openBox("activeRoutine");
    box.putAll({{"stepTime", QStringLiteral("42")}, {"uid", 7}, {"closedTime", Timestamp {1, 0}}, {"n", nullptr}});
    const std::vector<std::pair<QString, std::function<void()>>> reads {
        {"stepTime", [&] { box.getInt("stepTime"); }},
        {"uid", [&] { box.getText("uid"); }},
        {"closedTime", [&] { box.getDateTime("closedTime"); }},
        {"n", [&] { box.getBool("n"); }},
        {"missing", [&] { box.getList("missing"); }},
        {"uid", [&] { box.getMap("uid"); }},
    };
    // Each wrong-kind read, and the read of a missing key, must throw; the message must name the
    // key in double quotes. A read that returns counts as a failure.
    for (const auto &[key, read] : reads) {
        try {
            read();
            ADD_FAILURE() << key.toStdString() << " read";
        } catch (const BoxError &e) {
            EXPECT_TRUE(e.message().contains("\"" + key + "\"")) << e.what();
        }
    }
    // A failed read changes nothing: the right kind still reads.
    EXPECT_EQ(box.getText("stepTime"), QStringLiteral("42"));
}

TEST_F(BoxStoreTest, BatchSpansBoxesInOneTransaction)
{
    {
        BoxStore store(path());
        Box &run = store.openBox("activeRoutine");
        Box &stats = store.openBox("completionStats");
        run.put("old", 1);
        // The batch puts uid, clears the box (dropping old and uid), then puts stepId, so only
        // stepId remains; the stats map commits together with it.
        BoxStore::Batch(store).put(run, "uid", QStringLiteral("r")).clear(run).put(run, "stepId", QStringLiteral("s"))
            .put(stats, "completionStats", ValueMap {{"a", 1}}).commit();
        EXPECT_EQ(run.keys(), QStringList {"stepId"});
    }
    BoxStore store(path());
    EXPECT_EQ(store.openBox("activeRoutine").keys(), QStringList {"stepId"});
    EXPECT_EQ(store.openBox("completionStats").getMap("completionStats"), (ValueMap {{"a", 1}}));
}

TEST_F(BoxStoreTest, FileCarriesItsSchemaVersionAndRefusesANewerOne)
{
    { BoxStore store(path()); }
    // Opening stamps the file with the store's schema version and switches it to write-ahead
    // logging.
    EXPECT_EQ(rawInt("PRAGMA user_version"), BoxStore::kSchemaVersion);
    EXPECT_EQ(rawText("PRAGMA journal_mode"), QStringLiteral("wal"));
    // A file marked with version 99, newer than the store knows, makes the constructor throw.
    rawInt("PRAGMA user_version = 99");
    EXPECT_THROW(BoxStore store(path()), BoxError);
}

TEST_F(BoxStoreTest, UnreadableStoredValueIsReportedNotFatal)
{
    {
        BoxStore store(path());
        store.openBox("sharedRoutine").put("id", QStringLiteral("abc"));
    }
    // The stored value is replaced with bytes the store cannot read.
    rawInt("UPDATE entries SET value = x'7b7b7b' WHERE key = 'id'");
    BoxStore store(path());
    try {
        // The damage shows when the box is opened, and the error names the key.
        store.openBox("sharedRoutine");
        FAIL() << "opened";
    } catch (const BoxError &e) {
        EXPECT_TRUE(e.message().contains("\"id\"")) << e.what();
    }
    // The failed box is not left open, and other boxes still open normally.
    EXPECT_FALSE(store.isBoxOpen("sharedRoutine"));
    EXPECT_EQ(store.openBox("referral").length(), 0);
}

// A writer killed while it writes leaves either the previous or the next
// generation of a multi-key write, never a mix, and earlier content stays.
TEST_F(BoxStoreTest, SurvivesBeingKilledMidWrite)
{
    // Twelve keys each carrying 4000 characters of padding make each batch write tens of
    // kilobytes.
    constexpr int kKeys = 12;
    // The parent is told ready only after 25 generations have committed, so at least that
    // generation must survive the kill.
    constexpr int kReadyAfter = 25;
    {
        BoxStore store(path());
        store.openBox("referral").put("code", QStringLiteral("kept"));
    }
    ASSERT_NO_FATAL_FAILURE(test::killWriterOnceReady([&](const std::function<void()> &ready) {
        BoxStore store(path());
        Box &run = store.openBox("activeRoutine");
        Box &stats = store.openBox("completionStats");
        const QString padding(4000, QLatin1Char('x'));
        // The child writes new generations until it is killed.
        for (std::int64_t gen = 1;; ++gen) {
            BoxStore::Batch batch(store);
            for (int k = 0; k < kKeys; ++k)
                batch.put(run, QStringLiteral("k%1").arg(k), ValueList {gen, padding});
            batch.put(stats, "completionStats", ValueMap {{"gen", gen}});
            batch.commit();
            if (gen == kReadyAfter)
                ready();
        }
    }));

    BoxStore store(path());
    EXPECT_EQ(store.openBox("referral").getText("code"), QStringLiteral("kept"));
    Box &run = store.openBox("activeRoutine");
    ASSERT_EQ(run.length(), kKeys);
    // Every key and the stats map must carry the same generation, and that generation is at least
    // kReadyAfter.
    const std::int64_t gen = run.getList("k0").at(0).toInt();
    EXPECT_GE(gen, kReadyAfter);
    for (int k = 0; k < kKeys; ++k)
        EXPECT_EQ(run.getList(QStringLiteral("k%1").arg(k)).at(0).toInt(), gen) << k;
    EXPECT_EQ(store.openBox("completionStats").getMap("completionStats").value("gen").toInt(), gen);
}

TEST_F(BoxStoreTest, ProcessWideStoreLivesInTheDataFolder)
{
    // Closing first makes instance() create a fresh store in the data folder; the reopen after the
    // second close checks that the value reached the file.
    BoxStore::closeInstance();
    BoxStore::instance().openBox("referral").put("code", QStringLiteral("c"));
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath("boxes.sqlite")));
    BoxStore::closeInstance();
    EXPECT_EQ(BoxStore::instance().openBox("referral").getText("code"), QStringLiteral("c"));
    BoxStore::closeInstance();
}

} // namespace
} // namespace dayloom
