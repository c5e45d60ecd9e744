/*
 * Tests a document store kept in a SQLite file, where documents are addressed by slash-separated
 * paths of collection and document ids. The helpers name the file, parse paths, and overwrite
 * stored bytes directly through SQLite to simulate damage. The tests cover value kinds and key
 * order, set, merge and update with field transforms, path checks, collection reads, and removing
 * trees. They also cover listeners fed on the event loop, other processes, writers killed
 * mid-write, damaged documents and per-document write times. Errors come out as StoreError, and
 * storeError turns them into their code strings.
 */
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "platform/DocumentStore.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <sqlite3.h>

namespace dayloom {
namespace {

using test::AppTest;

// Runs the event loop three times so that deliveries queued during an earlier delivery, such as a
// listener's own write, also arrive.
void deliver()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Each snapshot's documents as id -> field "n".
using Numbers = std::map<QString, std::int64_t>;
// Maps each document's id to its n field read as an integer.
Numbers numbers(const std::vector<DocumentSnapshot> &docs)
{
    Numbers out;
    for (const auto &d : docs)
        out[d.id()] = d.data().value("n").toInt();
    return out;
}

// Answers the StoreError code the body throws, or the marker text when it throws nothing; other
// exceptions fail the test.
QString storeError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const StoreError &e) {
        return e.code();
    }
    return QStringLiteral("(no error)");
}

class DocumentStoreTest : public AppTest {
protected:
    QString file() const { return QDir(dataDir()).filePath("documents.sqlite"); }
    DocPath doc(const char *path) const { return DocPath::parse(QString::fromUtf8(path)); }
    // Replaces a stored document's bytes behind the store's back.
    void overwrite(const char *parent, const char *id, const QByteArray &bytes) const
    {
        // The UPDATE must change exactly one row, so the document must already exist; parent is
        // the collection path and id is the last segment.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE documents SET data = ?3 WHERE parent = ?1 AND id = ?2", -1, &stmt, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(stmt, 1, parent, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(stmt, 3, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

TEST_F(DocumentStoreTest, ValuesKeepTheirKindAndKeyOrder)
{
    DocumentStore store(file());
    const LocalDateTime local = LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 123456);
    const ValueMap data {
        {"z", std::int64_t {3}},
        {"a", 3.0},
        {"flag", false},
        {"text", "héllo"},
        {"none", nullptr},
        {"ts", Timestamp {1700000000, 5}},
        {"local", local},
        {"list", ValueList {1, "x", ValueMap {{"k", 2.5}}}},
        {"map", ValueMap {{"y", 1}, {"b", ValueList {}}}},
    };
    store.set(doc("users/u1"), data);

    // A second store on the same file reads what the first one wrote.
    DocumentStore reopened(file());
    const DocumentSnapshot snap = reopened.get(doc("users/u1"));
    ASSERT_TRUE(snap.exists());
    const ValueMap &got = snap.data();
    // The keys keep their written order, z before a, rather than being sorted.
    EXPECT_EQ(got.keys(), data.keys());
    // The integer 3 stays an integer and 3.0 stays a real.
    EXPECT_TRUE(got.value("z").isInt());
    EXPECT_TRUE(got.value("a").isDouble());
    EXPECT_TRUE(got.value("flag").isBool());
    EXPECT_TRUE(got.value("none").isNull());
    EXPECT_EQ(got.value("text").toString(), QStringLiteral("héllo"));
    EXPECT_EQ(got.value("ts").toTimestamp(), (Timestamp {1700000000, 5}));
    // Local date-times are kept as the store's timestamps.
    ASSERT_TRUE(got.value("local").isTimestamp());
    EXPECT_EQ(got.value("local").toTimestamp(), Timestamp::fromLocal(local));
    EXPECT_TRUE(got.value("list").toList().at(0).isInt());
    EXPECT_EQ(got.value("map").toMap().keys(), (QStringList {"y", "b"}));
    EXPECT_EQ(snap.id(), QStringLiteral("u1"));
    EXPECT_FALSE(reopened.get(doc("users/u2")).exists());
}

// One write scenario: before is the starting document, write is applied by merge or update, and
// after is the expected result.
struct WriteCase {
    const char *name;
    ValueMap before;   // empty: no document
    bool merge;        // merge, else update
    ValueMap write;
    ValueMap after;
};

class DocumentStoreWriteTest : public DocumentStoreTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(DocumentStoreWriteTest, AppliesTheWrite)
{
    const WriteCase &c = GetParam();
    DocumentStore store(file());
    // An empty before skips the set, so the write meets no document.
    if (!c.before.isEmpty())
        store.set(doc("users/u"), c.before);
    if (c.merge)
        store.merge(doc("users/u"), c.write);
    else
        store.update(doc("users/u"), c.write);
    const ValueMap got = store.get(doc("users/u")).data();
    EXPECT_EQ(Value(got), Value(c.after)) << Value(got).debugString().toStdString();
    // Values compare as numbers, so the kind of each top-level value is checked separately.
    for (const auto &[key, v] : c.after)
        EXPECT_EQ(got.value(key).type(), v.type()) << key.toStdString();
}

const ValueMap kNested {{"a", 1}, {"m", ValueMap {{"x", 1}, {"y", 2}}}};

// Merge combines nested maps key by key, while update replaces each named field whole. Increments
// keep integers as integers: 2 plus 3 gives 5, 2 plus 0.5 gives 2.5, and a missing key or text is
// replaced by the amount. arrayUnion appends only values not already present, with 1.0 matching 1
// and its own duplicates dropped. deleteField removes the key.
INSTANTIATE_TEST_SUITE_P(
    Writes, DocumentStoreWriteTest,
    ::testing::Values(
        WriteCase {"MergeCreates", {}, true, {{"a", 1}}, {{"a", 1}}},
        WriteCase {"MergeKeepsOtherKeys", kNested, true, {{"b", 2}}, {{"a", 1}, {"m", ValueMap {{"x", 1}, {"y", 2}}}, {"b", 2}}},
        WriteCase {"MergeIsDeep", kNested, true, {{"m", ValueMap {{"y", 3}, {"z", 4}}}},
                   {{"a", 1}, {"m", ValueMap {{"x", 1}, {"y", 3}, {"z", 4}}}}},
        WriteCase {"MergeWithEmptyMapSetsIt", kNested, true, {{"m", ValueMap {}}}, {{"a", 1}, {"m", ValueMap {}}}},
        WriteCase {"MergeNullOverwrites", kNested, true, {{"a", nullptr}}, {{"a", nullptr}, {"m", ValueMap {{"x", 1}, {"y", 2}}}}},
        WriteCase {"UpdateReplacesNestedMap", kNested, false, {{"m", ValueMap {{"y", 3}}}}, {{"a", 1}, {"m", ValueMap {{"y", 3}}}}},
        WriteCase {"IncrementStaysInteger", {{"n", 2}}, true, {{"n", FieldValue::increment(std::int64_t {3})}}, {{"n", 5}}},
        WriteCase {"IncrementByRealGivesReal", {{"n", 2}}, true, {{"n", FieldValue::increment(0.5)}}, {{"n", 2.5}}},
        WriteCase {"IncrementOfMissingKey", {{"a", 1}}, false, {{"n", FieldValue::increment(std::int64_t {1})}}, {{"a", 1}, {"n", 1}}},
        WriteCase {"IncrementOfText", {{"n", "x"}}, true, {{"n", FieldValue::increment(std::int64_t {4})}}, {{"n", 4}}},
        WriteCase {"UnionAddsOnlyNewValues", {{"l", ValueList {1, "a", ValueMap {{"k", 1}}}}}, true,
                   {{"l", FieldValue::arrayUnion({1.0, "b", ValueMap {{"k", 1}}, "b"})}},
                   {{"l", ValueList {1, "a", ValueMap {{"k", 1}}, "b"}}}},
        WriteCase {"UnionOfMissingKey", {{"a", 1}}, true, {{"l", FieldValue::arrayUnion({2, 2})}}, {{"a", 1}, {"l", ValueList {2}}}},
        WriteCase {"UnionComparesTimestamps", {{"l", ValueList {Timestamp {10, 0}}}}, true,
                   {{"l", FieldValue::arrayUnion({Timestamp {10, 0}, Timestamp {10, 1}})}},
                   {{"l", ValueList {Timestamp {10, 0}, Timestamp {10, 1}}}}},
        WriteCase {"DeleteFieldInMerge", kNested, true, {{"a", FieldValue::deleteField()}}, {{"m", ValueMap {{"x", 1}, {"y", 2}}}}},
        WriteCase {"TransformInsideNestedMerge", kNested, true, {{"m", ValueMap {{"x", FieldValue::increment(std::int64_t {9})}}}},
                   {{"a", 1}, {"m", ValueMap {{"x", 10}, {"y", 2}}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentStoreTest, UpdateOfAMissingDocumentIsNotFoundAndCreatesNothing)
{
    DocumentStore store(file());
    // Update of a missing document throws not-found and creates nothing.
    EXPECT_EQ(storeError([&] { store.update(doc("users/u/routines/r"), {{"a", 1}}); }), QStringLiteral("not-found"));
    EXPECT_FALSE(store.get(doc("users/u/routines/r")).exists());
    store.set(doc("users/u/routines/r"), {{"a", 1}, {"b", 2}});
    store.set(doc("users/u/routines/r"), {{"c", 3}});
    EXPECT_EQ(store.get(doc("users/u/routines/r")).data().keys(), QStringList {"c"}); // set replaces
    store.remove(doc("users/u/routines/r"));
    store.remove(doc("users/u/routines/r")); // deleting twice is fine
    EXPECT_FALSE(store.get(doc("users/u/routines/r")).exists());
}

TEST_F(DocumentStoreTest, RefusesBadPathsAndTouchesNothing)
{
    DocumentStore store(file());
    store.set(doc("users/victim"), {{"secret", 1}});
    // Each attempt uses a malformed path, a collection where a document is needed or the reverse,
    // an empty field name, or a transform where it cannot apply. The last merge mixes valid
    // transforms with an empty name, so nothing of it may be written.
    const std::vector<std::function<void()>> attempts {
        [&] { store.set(DocPath::parse("users//x"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse("/users/x"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse("users/x/"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse("users/./x/y"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse("users/../users/victim"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse("users/a\nb"), {{"a", 1}}); },
        [&] { store.set(DocPath::parse(QStringLiteral("users/a") + QChar(0x85)), {{"a", 1}}); },
        [&] { store.set(DocPath::of({"sharedRoutines", "../users/victim"}), {{"a", 1}}); },
        [&] { store.set(DocPath::of({"sharedRoutines", "x/../../users/victim"}), {{"a", 1}}); },
        [&] { store.remove(DocPath::parse("users").child("victim/x")); },
        [&] { store.get(DocPath::of({"sharedRoutines", ".."})); },
        [&] { store.set(DocPath::parse("users"), {{"a", 1}}); },          // a collection
        [&] { store.getCollection(DocPath::parse("users/victim")); },     // a document
        [&] { store.set(doc("users/victim"), {{"", 1}}); },                // empty field name
        [&] { store.set(doc("users/victim"), {{"l", ValueList {FieldValue::increment(std::int64_t {1})}}}); },
        [&] { store.set(doc("users/victim"), {{"a", FieldValue::deleteField()}}); },
        [&] { store.merge(doc("users/victim"), {{"a", FieldValue::increment(std::int64_t {1})}, {"b", FieldValue::arrayUnion({1})}, {"", 2}}); },
    };
    for (size_t i = 0; i < attempts.size(); ++i)
        EXPECT_EQ(storeError(attempts[i]), QStringLiteral("invalid-argument")) << "attempt " << i;
    // The target document is unchanged, and no stray document appeared in either collection.
    EXPECT_EQ(Value(store.get(doc("users/victim")).data()), Value(ValueMap {{"secret", 1}}));
    EXPECT_EQ(store.getCollection(DocPath::parse("users")).docs.size(), 1u);
    EXPECT_TRUE(store.getCollection(DocPath::parse("sharedRoutines")).docs.empty());
}

TEST_F(DocumentStoreTest, GeneratedIdsAreTwentyLettersAndDigits)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        // 200 ids must each be 20 ASCII letters or digits, and all must differ.
        const QString id = DocumentStore::newId();
        ASSERT_EQ(id.size(), 20);
        for (const QChar c : id)
            ASSERT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST_F(DocumentStoreTest, CollectionReadsHoldOnlyDirectChildrenInIdOrder)
{
    DocumentStore store(file());
    store.set(doc("users/u/routines/b"), {{"n", 2}});
    store.set(doc("users/u/routines/a"), {{"n", 1}});
    // A document in a sub-collection of a is not a direct child of routines, so it is left out.
    store.set(doc("users/u/routines/a/deeper/x"), {{"n", 9}});
    store.set(doc("users/u2/routines/c"), {{"n", 3}});
    const QuerySnapshot snap = store.getCollection(DocPath::parse("users/u/routines"));
    ASSERT_EQ(snap.docs.size(), 2u);
    // Ids come back sorted, a before b, although b was written first.
    EXPECT_EQ(snap.docs[0].id(), QStringLiteral("a"));
    EXPECT_EQ(snap.docs[1].path(), QStringLiteral("users/u/routines/b"));
}

TEST_F(DocumentStoreTest, RemoveTreeTakesSubCollectionsButNotNeighbours)
{
    DocumentStore store(file());
    store.set(doc("users/u"), {{"a", 1}});
    store.set(doc("users/u/routines/r"), {{"a", 1}});
    store.set(doc("users/u/stats/r"), {{"a", 1}});
    store.set(doc("users/u0/routines/r"), {{"a", 1}});
    store.set(doc("users/uu/routines/r"), {{"a", 1}});
    store.set(doc("sharedRoutines/r"), {{"a", 1}});
    // Removing users/u takes its sub-collections, while u0 and uu, whose paths begin with the same
    // letters, remain.
    store.removeTree(doc("users/u"));
    EXPECT_FALSE(store.get(doc("users/u")).exists());
    EXPECT_FALSE(store.get(doc("users/u/routines/r")).exists());
    EXPECT_FALSE(store.get(doc("users/u/stats/r")).exists());
    EXPECT_TRUE(store.get(doc("users/u0/routines/r")).exists());
    EXPECT_TRUE(store.get(doc("users/uu/routines/r")).exists());
    EXPECT_TRUE(store.get(doc("sharedRoutines/r")).exists());
}

TEST_F(DocumentStoreTest, DocumentListenersGetSnapshotsAfterCommitInWriteOrder)
{
    DocumentStore store(file());
    store.set(doc("users/u"), {{"n", 0}});
    std::vector<Value> seen;
    Listener listener = store.listenDocument(doc("users/u"), [&](const DocumentSnapshot &s) {
        seen.push_back(s.exists() ? s.data().value("n") : Value("gone"));
    });
    EXPECT_TRUE(seen.empty()); // never synchronously
    // The first delivery is the document as it was when the listener was added.
    deliver();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Value(0));

    // Of the four writes, three touch users/u, so three snapshots follow: 1, 5 and gone; the write
    // to another document gives none.
    store.merge(doc("users/u"), {{"n", FieldValue::increment(std::int64_t {1})}});
    store.update(doc("users/u"), {{"n", 5}});
    store.set(doc("users/other"), {{"n", 7}});
    store.remove(doc("users/u"));
    EXPECT_EQ(seen.size(), 1u);
    // The file already holds the last write when the snapshots arrive.
    EXPECT_FALSE(store.get(doc("users/u")).exists());
    deliver();
    EXPECT_EQ(seen, (std::vector<Value> {0, 1, 5, "gone"}));

    // After remove, no further snapshots arrive.
    listener.remove();
    store.set(doc("users/u"), {{"n", 8}});
    deliver();
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DocumentStoreTest, CollectionListenersFollowAddsChangesAndDeletes)
{
    DocumentStore store(file());
    store.set(doc("users/u/routines/a"), {{"n", 1}});
    std::vector<QStringList> seen;
    Listener listener = store.listenCollection(DocPath::parse("users/u/routines"), [&](const QuerySnapshot &s) {
        QStringList row;
        for (const auto &d : s.docs)
            row << d.id() + QLatin1Char('=') + QString::number(d.data().value("n").toInt());
        seen.push_back(row);
    });
    // Only writes that change direct children of the collection give a snapshot: the other
    // collection, the sub-collection and the delete of a missing document give none.
    store.set(doc("users/u/routines/b"), {{"n", 2}});
    store.merge(doc("users/u/routines/a"), {{"n", 3}});
    store.set(doc("users/u/stats/a"), {{"n", 4}});       // another collection
    store.set(doc("users/u/routines/a/sub/x"), {{"n", 5}}); // a sub-collection
    store.remove(doc("users/u/routines/b"));
    store.remove(doc("users/u/routines/zz"));               // never existed
    deliver();
    EXPECT_EQ(seen, (std::vector<QStringList> {{"a=1"}, {"a=1", "b=2"}, {"a=3", "b=2"}, {"a=3"}}));

    // A listener may write; its write arrives in a later delivery.
    Listener writer = store.listenCollection(DocPath::parse("users/u/routines"), [&](const QuerySnapshot &s) {
        // The writer writes once, on its first snapshot, which holds only a; its next snapshot has
        // two documents, so it stops.
        if (s.docs.size() == 1)
            store.set(doc("users/u/routines/c"), {{"n", 6}});
    });
    deliver();
    EXPECT_EQ(seen.back(), (QStringList {"a=3", "c=6"}));
}

// Short and long collections (the long ones decoded on a worker thread) give a
// new listener the same first snapshot, damaged documents left out with a line
// each, and the changes made after it was added in order after it.
TEST_F(DocumentStoreTest, FirstCollectionSnapshotHoldsTheDocumentsAsTheyWereWhenListened)
{
    // Each size starts from a removed file so that earlier documents do not carry over.
    for (const int count : {3, 60}) {
        SCOPED_TRACE(count);
        QFile::remove(file());
        DocumentStore store(file());
        const DocPath routines = DocPath::parse("users/u/routines");
        for (int i = 0; i < count; ++i)
            store.set(routines.child(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'))), {{"n", i}});
        // r01 is damaged, so it is missing from every snapshot.
        overwrite("users/u/routines", "r01", "{{{ not json");

        Log::Capture log;
        std::vector<Numbers> seen;
        Listener listener = store.listenCollection(routines, [&](const QuerySnapshot &s) { seen.push_back(numbers(s.docs)); });
        // A listener removed before the first delivery must never be called, even if its first
        // snapshot was already being prepared.
        Listener dropped = store.listenCollection(routines, [&](const QuerySnapshot &) { ADD_FAILURE() << "removed listener called"; });
        dropped.remove();
        store.merge(routines.child("r00"), {{"n", 100}});
        store.remove(routines.child("r02"));
        deliver();

        ASSERT_EQ(seen.size(), 3u);
        Numbers expected;
        for (int i = 0; i < count; ++i)
            if (i != 1)
                expected[QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'))] = i;
        // With 3 documents, snapshot one holds r00=0 and r02=2; the second has r00 at 100; the
        // third also lacks r02.
        EXPECT_EQ(seen[0], expected);
        expected["r00"] = 100;
        EXPECT_EQ(seen[1], expected);
        expected.erase("r02");
        EXPECT_EQ(seen[2], expected);
        // One line for each listener that read the damaged document.
        ASSERT_EQ(log.lines().size(), 2);
        EXPECT_TRUE(log.lines().front().contains(QStringLiteral("users/u/routines/r01"))) << log.lines().front().toStdString();
    }
}

TEST_F(DocumentStoreTest, AListenerAfterAReadAheadGetsTheCollectionAsItIsThen)
{
    // What happens between the read ahead and the listener.
    const std::vector<std::pair<const char *, std::function<void(DocumentStore &, const DocPath &)>>> between {
        {"nothing", [](DocumentStore &, const DocPath &) {}},
        {"an add", [](DocumentStore &store, const DocPath &c) { store.set(c.child("added"), {{"n", 7}}); }},
        {"a change", [](DocumentStore &store, const DocPath &c) { store.merge(c.child("r00"), {{"n", 100}}); }},
        {"a delete", [](DocumentStore &store, const DocPath &c) { store.remove(c.child("r02")); }},
        {"a write elsewhere", [](DocumentStore &store, const DocPath &) { store.set(DocPath::parse("users/u/stats/s"), {{"n", 1}}); }},
    };
    for (const int count : {3, 60}) {
        for (const auto &[what, write] : between) {
            SCOPED_TRACE(QStringLiteral("%1 documents, %2").arg(count).arg(QString::fromUtf8(what)).toStdString());
            QFile::remove(file());
            DocumentStore store(file());
            const DocPath routines = DocPath::parse("users/u/routines");
            for (int i = 0; i < count; ++i)
                store.set(routines.child(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'))), {{"n", i}});

            // readAhead starts reading the collection before any listener exists; the write in
            // between must still show in the listener's first snapshot, which must equal a plain
            // read made just before listening.
            store.readAhead(routines);
            write(store, routines);
            const Numbers expected = numbers(store.getCollection(routines).docs);
            std::vector<Numbers> seen;
            Listener listener = store.listenCollection(routines, [&](const QuerySnapshot &s) { seen.push_back(numbers(s.docs)); });
            deliver();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], expected);
        }
    }
}

TEST_F(DocumentStoreTest, AnotherProcessSeesCommittedWrites)
{
    DocumentStore store(file());
    store.set(doc("users/u"), {{"n", 1}});
    store.merge(doc("users/u"), {{"m", 2}});
    const QString path = file();
    // The child process opens its own store on the same file, checks the merged document, and
    // writes a new one; it answers 1 if the data differs.
    EXPECT_EQ(test::runTogether(1,
                                [path](int) {
                                    DocumentStore other(path);
                                    const ValueMap got = other.get(DocPath::parse("users/u")).data();
                                    if (!(Value(got) == Value(ValueMap {{"n", 1}, {"m", 2}})))
                                        return 1;
                                    other.set(DocPath::parse("users/u/routines/r"), {{"from", "child"}});
                                    return 0;
                                }),
              std::vector<int> {0});
    // Read through the connection that was open all along.
    EXPECT_EQ(store.get(doc("users/u/routines/r")).data().value("from").toString(), QStringLiteral("child"));
}

// A writer killed while it writes leaves the previous or the next version of the
// document, never a mix or an unreadable one.
TEST_F(DocumentStoreTest, WriterKilledMidWriteLeavesAWholeDocument)
{
    // Each merge sets 20 list fields with the generation and 3000 characters of padding and
    // increments count, so every field must equal count after the kill.
    constexpr int kReadyAfter = 20;
    {
        DocumentStore store(file());
        store.set(doc("users/kept"), {{"n", 1}});
    }
    ASSERT_NO_FATAL_FAILURE(test::killWriterOnceReady([&](const std::function<void()> &ready) {
        DocumentStore store(file());
        const QString padding(3000, QLatin1Char('x'));
        for (std::int64_t gen = 1;; ++gen) {
            ValueMap fields;
            for (int k = 0; k < 20; ++k)
                fields.insert(QStringLiteral("k%1").arg(k), ValueList {gen, padding});
            fields.insert("count", FieldValue::increment(std::int64_t {1}));
            store.merge(DocPath::parse("users/u"), fields);
            if (gen == kReadyAfter)
                ready();
        }
    }));

    DocumentStore store(file());
    EXPECT_EQ(store.get(doc("users/kept")).data().value("n").toInt(), 1);
    const ValueMap got = store.get(doc("users/u")).data();
    const std::int64_t count = got.value("count").toInt();
    EXPECT_GE(count, kReadyAfter);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(got.value(QStringLiteral("k%1").arg(k)).toList().at(0).toInt(), count) << k;
}

// A document that cannot be decoded answers "data-loss" on its own, leaves
// its collection readable (with a log line) and the connection usable: later
// reads see other writers' commits and later writes go through.
TEST_F(DocumentStoreTest, ADamagedDocumentSpoilsNeitherItsCollectionNorTheConnection)
{
    // The damage covers broken JSON, a top-level list instead of a map, and a value nested 10000
    // arrays deep; each one must be reported as damage.
    const QByteArray deep = QByteArray("{\"a\":") + QByteArray(10000, '[') + QByteArray(10000, ']') + "}";
    for (const QByteArray &damage : {QByteArray("{{{ not json"), QByteArray("[1, 2]"), deep}) {
        SCOPED_TRACE(damage.left(20).toStdString());
        QFile::remove(file());
        DocumentStore store(file());
        for (const char *id : {"a", "b", "c"})
            store.set(doc("users/u/routines").child(QString::fromLatin1(id)), {{"n", 1}});
        overwrite("users/u/routines", "b", damage);

        // Reading the damaged document alone throws data-loss.
        EXPECT_EQ(storeError([&] { store.get(doc("users/u/routines/b")); }), QStringLiteral("data-loss"));
        Log::Capture log;
        const QuerySnapshot snap = store.getCollection(DocPath::parse("users/u/routines"));
        ASSERT_EQ(snap.docs.size(), 2u);
        EXPECT_EQ(snap.docs[0].id(), QStringLiteral("a"));
        EXPECT_EQ(snap.docs[1].id(), QStringLiteral("c"));
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().contains(QStringLiteral("users/u/routines/b"))) << log.lines().front().toStdString();

        // A second store writes d, and the first store sees it; the first's rewrite of b reaches
        // the second, so neither connection is harmed.
        DocumentStore other(file());
        other.set(doc("users/u/routines/d"), {{"n", 2}});
        EXPECT_EQ(store.get(doc("users/u/routines/d")).data().value("n").toInt(), 2);
        store.set(doc("users/u/routines/b"), {{"n", 3}});
        EXPECT_EQ(other.get(doc("users/u/routines/b")).data().value("n").toInt(), 3);
    }
}

// Text, ids and keys come back exactly as written, a leading U+FEFF included.
TEST_F(DocumentStoreTest, TextAndIdsSurviveExactly)
{
    // U+FEFF at the start of text is kept, not dropped as a byte order mark.
    const QString bom = QChar(0xFEFF) + QStringLiteral("hello");
    {
        DocumentStore store(file());
        store.set(doc("users/u/routines/hello"), {{"text", "plain"}});
        store.set(DocPath::of({"users", "u", "routines", bom}), {{"text", bom}, {bom, 1}});
    }
    DocumentStore store(file());
    EXPECT_EQ(store.get(doc("users/u/routines/hello")).data().value("text").toString(), QStringLiteral("plain"));
    const ValueMap got = store.get(DocPath::of({"users", "u", "routines", bom})).data();
    EXPECT_EQ(got.value("text").toString(), bom);
    EXPECT_EQ(got.keys(), (QStringList {"text", bom}));
    const QuerySnapshot snap = store.getCollection(DocPath::parse("users/u/routines"));
    QStringList ids;
    for (const DocumentSnapshot &d : snap.docs)
        ids << d.id();
    // Sorted by id, the id starting with U+FEFF comes after hello.
    EXPECT_EQ(ids, (QStringList {"hello", bom}));
}

} // namespace
} // namespace dayloom

namespace dayloom {
namespace {

TEST_F(DocumentStoreTest, EachDocumentKnowsWhenItWasLastWritten)
{
    // A file of the first schema: its documents' times are not known.
    {
        // Builds a version-1 file by hand: a documents table with no time column, one document
        // a/old, and user_version set to 1.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE documents (parent TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL,"
                               " PRIMARY KEY (parent, id)) WITHOUT ROWID; INSERT INTO documents VALUES ('a', 'old', x'00');"
                               " PRAGMA user_version = 1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    DocumentStore store(file());
    // A document from the old schema has no known write time.
    EXPECT_EQ(store.updatedAt(doc("a/old")), std::nullopt);
    store.set(doc("a/old"), {{"n", Value(1)}});
    // set records the clock's time in milliseconds, its microseconds divided by 1000.
    EXPECT_EQ(store.updatedAt(doc("a/old")), Clock::now().micros() / 1000);

    setNow(2024, 3, 6, 10);
    // After setNow, merge stamps the new time.
    store.merge(doc("a/old"), {{"m", Value(2)}});
    EXPECT_EQ(store.updatedAt(doc("a/old")), LocalDateTime::fromFields(2024, 3, 6, 10).micros() / 1000);
    // setAsOf stores the given time; passing nullopt stores no time, but the data is still
    // written.
    store.setAsOf(doc("a/copy"), {{"n", Value(3)}}, 1234);
    EXPECT_EQ(store.updatedAt(doc("a/copy")), 1234);
    store.setAsOf(doc("a/unknown"), {{"n", Value(4)}}, std::nullopt);
    EXPECT_EQ(store.updatedAt(doc("a/unknown")), std::nullopt);
    EXPECT_EQ(store.get(doc("a/unknown")).data().value("n"), Value(4));
    // A missing document has no time either.
    EXPECT_EQ(store.updatedAt(doc("a/missing")), std::nullopt);
    // Setting an empty document still records the time.
    store.set(doc("a/later"), {});
    EXPECT_EQ(store.updatedAt(doc("a/later")), LocalDateTime::fromFields(2024, 3, 6, 10).micros() / 1000);
}

} // namespace
} // namespace dayloom
