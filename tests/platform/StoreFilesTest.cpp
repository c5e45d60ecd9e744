// What every SQLite-backed store does with its file: opening a new file from
// two processes at once, damaged and newer files, private permissions, values
// that cannot be stored exactly.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "core/Analytics.h"
#include "core/Preferences.h"
#include "core/ValueJson.h"
#include "platform/AppGroupStore.h"
#include "platform/AuthBackend.h"
#include "platform/BoxStore.h"
#include "platform/DocumentStore.h"
#include "platform/NotificationCenter.h"
#include "platform/SqliteFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>

namespace dayloom {
namespace {

// Runs one statement on a file behind the stores' backs.
void rawExec(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code an opening store answers with, "(opened)" when it opened.
template <typename Body>
QString openCode(Body &&open)
{
    try {
        open();
    } catch (const StoreError &e) {
        return e.code();
    } catch (const AuthError &e) {
        return e.code();
    } catch (const BoxError &e) {
        return e.code();
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("(opened)");
}

struct StoreKind {
    const char *name;
    std::function<void(const QString &file)> open;
};

const StoreKind kStores[] {
    {"documents", [](const QString &f) { DocumentStore store(f); }},
    {"boxes", [](const QString &f) { BoxStore store(f); }},
    {"accounts", [](const QString &f) { LocalAuthBackend auth(f, f + QStringLiteral(".outbox")); }},
    {"notifications", [](const QString &f) { NotificationCenter center(f, std::make_unique<LogNotificationPresenter>()); }},
};

class StoreFilesTest : public test::AppTest {
protected:
    QString file(const QString &name) const { return QDir(dataDir()).filePath(name); }
};

// Two processes opening a new file at the same moment both get a working
// store; neither creates the tables twice or sets the other's file aside.
TEST_F(StoreFilesTest, TwoProcessesOpenANewFileAtOnce)
{
    constexpr int kTrials = 20;
    for (const StoreKind &kind : kStores) {
        for (int trial = 0; trial < kTrials; ++trial) {
            const QString f = file(QStringLiteral("%1-%2.sqlite").arg(kind.name).arg(trial));
            const std::vector<int> status = test::runTogether(2, [&](int) {
                try {
                    kind.open(f);
                } catch (const std::exception &e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    return 1;
                }
                return 0;
            });
            EXPECT_EQ(status, (std::vector<int> {0, 0})) << kind.name << " trial " << trial;
            EXPECT_FALSE(QFile::exists(f + QStringLiteral(".unreadable"))) << kind.name << " trial " << trial;
        }
    }
}

// A damaged file, or one written by a newer Dayloom, answers "data-loss" and
// is left exactly as it was.
TEST_F(StoreFilesTest, DamagedAndNewerFilesAnswerDataLossUntouched)
{
    for (const StoreKind &kind : kStores) {
        if (QLatin1String(kind.name) == QLatin1String("notifications"))
            continue; // sets an unreadable schedule aside instead (NotificationCenterTest)
        for (const bool newer : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (newer ? " newer" : " damaged"));
            const QString f = file(QStringLiteral("%1-%2.sqlite").arg(kind.name).arg(newer));
            if (newer) {
                kind.open(f);
                rawExec(f, "PRAGMA user_version = 99");
            } else {
                QFile junk(f);
                ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
                junk.write(QByteArray("this is not a database ").repeated(300));
            }
            const QByteArray before = bytesOf(f);
            EXPECT_EQ(openCode([&] { kind.open(f); }), QStringLiteral("data-loss"));
            EXPECT_EQ(bytesOf(f), before);
        }
    }
}

TEST_F(StoreFilesTest, AppGroupStoreRefusesANewerSchema)
{
    qputenv("DAYLOOM_APP_GROUP_DIR", dataDir().toUtf8());
    AppGroupStore group;
    group.setValue("data", "[]");
    rawExec(group.path(), "PRAGMA user_version = 99");
    EXPECT_THROW(group.value("data"), AppGroupError);
    EXPECT_THROW(group.setValue("data", "[1]"), AppGroupError);
    qunsetenv("DAYLOOM_APP_GROUP_DIR");
}

// A value SQLite cannot hold is refused in words that say so.
TEST_F(StoreFilesTest, AValueTooLargeForSqliteIsRefusedClearly)
{
    sql::Connection db(file("limit.sqlite"), {"CREATE TABLE t (v BLOB NOT NULL)"});
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1000);
    sql::Statement insert(db.handle(), "INSERT INTO t (v) VALUES (?1)");
    try {
        sql::rethrowAs<StoreError>([&] {
            insert.bindBlob(1, QByteArray(2000, 'x'));
            insert.step();
        });
        FAIL() << "stored";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), QStringLiteral("invalid-argument"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("2000 bytes"))) << e.what();
    }
}

// A value of `levels` lists and maps around a number, built without copies.
Value nested(int levels)
{
    Value v = 1;
    for (int i = 0; i < levels; ++i) {
        if (i % 2) {
            ValueList list;
            list.push_back(std::move(v));
            v = Value(std::move(list));
        } else {
            ValueMap map;
            map.insert(QStringLiteral("k"), std::move(v));
            v = Value(std::move(map));
        }
    }
    return v;
}

// Values that would change on the way to the file and back, or nest deeper
// than the limit, are refused by both stores before anything is written.
TEST_F(StoreFilesTest, ValuesThatCannotBeStoredExactlyAreRefused)
{
    const QString lone = QStringLiteral("a") + QChar(0xD800);
    ValueMap tenThousandDeep;
    tenThousandDeep.insert(QStringLiteral("v"), nested(10000));
    const std::vector<std::pair<const char *, Value>> refused {
        {"nan", std::nan("")},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minusInfinity", -std::numeric_limits<double>::infinity()},
        {"loneSurrogateText", lone},
        {"loneSurrogateKey", ValueMap {{lone, 1}}},
        {"nanInAList", ValueList {1, std::nan("")}},
        {"oneTooDeep", nested(kMaxValueDepth + 1)},
    };
    DocumentStore documents(file("documents.sqlite"));
    BoxStore boxes(file("boxes.sqlite"));
    Box &box = boxes.openBox("b");
    for (const auto &[name, value] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(openCode([&] { documents.set(DocPath::parse("c/d"), {{"v", value}}); }), QStringLiteral("invalid-argument"));
        EXPECT_EQ(openCode([&] { box.put("v", value); }), QStringLiteral("invalid-argument"));
    }
    EXPECT_EQ(openCode([&] { documents.merge(DocPath::parse("c/d"), tenThousandDeep); }), QStringLiteral("invalid-argument"));
    EXPECT_EQ(openCode([&] { box.put("v", tenThousandDeep.value("v")); }), QStringLiteral("invalid-argument"));
    EXPECT_FALSE(documents.get(DocPath::parse("c/d")).exists());
    EXPECT_TRUE(box.isEmpty());

    // The deepest allowed nesting and a surrogate pair are stored.
    const ValueMap fine {{"v", nested(kMaxValueDepth - 1)}, {"emoji", QStringLiteral("🧘")}};
    documents.set(DocPath::parse("c/d"), fine);
    box.putAll(fine);
    EXPECT_EQ(documents.get(DocPath::parse("c/d")).data(), fine);
    BoxStore reopened(file("boxes.sqlite"));
    EXPECT_EQ(Value(reopened.openBox("b").get("v")), fine.value("v"));

    // An increment that overflows to infinity is refused too.
    documents.set(DocPath::parse("c/n"), {{"n", 1e308}});
    EXPECT_EQ(openCode([&] { documents.merge(DocPath::parse("c/n"), {{"n", FieldValue::increment(1e308)}}); }),
              QStringLiteral("invalid-argument"));
    EXPECT_EQ(documents.get(DocPath::parse("c/n")).data().value("n").toDouble(), 1e308);
}

// Ids that are not valid Unicode have no exact stored form: refused, so that
// two different ids never reach the same document.
TEST_F(StoreFilesTest, IdsThatAreNotValidUnicodeAreRefused)
{
    DocumentStore documents(file("documents.sqlite"));
    for (const char16_t unit : {u'\xD800', u'\xD801', u'\xDC00'}) {
        const QString id = QStringLiteral("r") + QChar(unit);
        EXPECT_EQ(openCode([&] { documents.set(DocPath::of({"routines", id}), {{"n", 1}}); }), QStringLiteral("invalid-argument"));
        EXPECT_EQ(openCode([&] { DocPath::parse(QStringLiteral("routines/") + id); }), QStringLiteral("invalid-argument"));
    }
    EXPECT_TRUE(documents.getCollection(DocPath::parse("routines")).docs.empty());
}

// Boxes keep text and keys exactly, a leading U+FEFF included.
TEST_F(StoreFilesTest, BoxesKeepTextExactly)
{
    const QString bom = QChar(0xFEFF) + QStringLiteral("hello");
    {
        BoxStore boxes(file("boxes.sqlite"));
        boxes.openBox("b").putAll({{"hello", 1}, {bom, bom}});
    }
    BoxStore boxes(file("boxes.sqlite"));
    Box &box = boxes.openBox("b");
    EXPECT_EQ(box.keys(), (QStringList {"hello", bom}));
    EXPECT_EQ(box.get(bom).toString(), bom);
}

// A stored box value nested too deep reads as damaged, not as a crash.
TEST_F(StoreFilesTest, ADeeplyNestedStoredBoxValueIsDataLoss)
{
    const QString f = file("boxes.sqlite");
    {
        BoxStore boxes(f);
        boxes.openBox("b").put("v", 1);
    }
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    rawExec(f, ("UPDATE entries SET value = x'" + deep.toHex() + "'").constData());
    BoxStore boxes(f);
    EXPECT_EQ(openCode([&] { boxes.openBox("b"); }), QStringLiteral("data-loss"));
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0777;
}

// The data folder and everything Dayloom writes there are for the owner only;
// files and folders an older version left open are closed at start.
// The start checks each store with a connection of its own and keeps it for the
// store; a file put in its place in between is opened afresh.
TEST_F(StoreFilesTest, AKeptConnectionServesOnlyTheFileItOpened)
{
    const QString path = file("kept.sqlite");
    const auto keep = [&] {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sql::keepOpen(path, db);
        return db;
    };
    const auto mark = [&](const sql::Connection &c) {
        sql::Statement read(c.handle(), "SELECT v FROM t");
        return read.step() ? read.text(0).toStdString() : std::string();
    };
    rawExec(path, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('first')");

    sqlite3 *kept = keep();
    {
        sql::Connection c(path, {});
        EXPECT_EQ(c.handle(), kept);
        EXPECT_EQ(mark(c), "first");
    }

    keep();
    ASSERT_TRUE(QFile::rename(path, path + ".old"));
    rawExec(path, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('second')");
    sql::Connection c(path, {});
    EXPECT_EQ(mark(c), "second");
}

TEST_F(StoreFilesTest, TheDataFolderIsPrivate)
{
    const mode_t previousMask = ::umask(022);
    const QString home = file("home");
    ASSERT_TRUE(QDir().mkpath(home + "/outbox"));
    ::chmod(QFile::encodeName(home).constData(), 0755);
    for (const char *name : {"preferences.ini", "analytics.jsonl", "outbox/old.eml"}) {
        QFile f(home + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    rawExec(home + "/accounts.sqlite", "CREATE TABLE old (x)");
    ::chmod(QFile::encodeName(home + "/accounts.sqlite").constData(), 0644);
    qputenv("DAYLOOM_DATA_DIR", home.toUtf8());

    DocumentStore::instance().set(DocPath::parse("users/u"), {{"n", 1}});
    BoxStore::instance().openBox("referral").put("code", "c");
    NotificationCenter::instance();
    AuthBackend &auth = AuthBackend::instance();
    auth.signInAnonymously();
    auth.linkWithEmail("ada@example.org", "password1");
    auth.sendPasswordResetEmail("ada@example.org");
    Preferences::setValue("theme", 2);
    Analytics::capture("opened");

    QStringList seen;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        seen << QDir(home).relativeFilePath(path);
        EXPECT_EQ(modeOf(path) & 077, 0u) << path.toStdString() << " " << std::oct << modeOf(path);
    }
    EXPECT_EQ(modeOf(home), 0700u);
    for (const char *expected : {"documents.sqlite", "boxes.sqlite", "notifications.sqlite", "accounts.sqlite",
                                 "preferences.ini", "analytics.jsonl", "outbox", "outbox/old.eml"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_EQ(QDir(home + "/outbox").entryList(QDir::Files).size(), 2);

    DocumentStore::closeInstance();
    BoxStore::closeInstance();
    NotificationCenter::closeInstance();
    AuthBackend::closeInstance();
    ::umask(previousMask);
}

} // namespace
} // namespace dayloom
