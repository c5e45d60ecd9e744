// The document store against plain SQLite statements doing the same work in
// the same run: each pair shares a file's settings (WAL, synchronous FULL).
//   build-bench/bench/bench_data --benchmark_min_time=0.5
#include "core/Clock.h"
#include "core/Log.h"
#include "core/ValueJson.h"
#include "data/Database.h"
#include "model/Account.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"
#include "platform/SqliteFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace dayloom;

namespace {

// A function-local static: created on first use, shared by every benchmark, and removed with its
// contents at process exit.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Deletes the database together with its -wal and -shm files so each benchmark starts from an
// empty file; the path is returned without creating anything.
QString freshFile(const char *name)
{
    const QString path = folder().filePath(QString::fromLatin1(name));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
    return path;
}

// A plain table: one row per document, the document as JSON text.
struct Plain {
    // WITHOUT ROWID with the primary key on (parent, id) makes every lookup and the collection
    // scan go through that key.
    explicit Plain(const char *name)
        : db(freshFile(name),
             {"CREATE TABLE docs (parent TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (parent, id)) WITHOUT ROWID"})
    {
    }
    // Each put is its own transaction, so every call pays a separate commit.
    void put(const QString &parent, const QString &id, const QByteArray &data)
    {
        db.transaction([&] {
            sql::Statement s(db.handle(), "INSERT OR REPLACE INTO docs (parent, id, data) VALUES (?1, ?2, ?3)");
            s.bindText(1, parent);
            s.bindText(2, id);
            s.bindBlob(3, data);
            s.step();
        });
    }
    QByteArray get(const QString &parent, const QString &id)
    {
        sql::Statement s(db.handle(), "SELECT data FROM docs WHERE parent = ?1 AND id = ?2");
        s.bindText(1, parent);
        s.bindText(2, id);
        // A missing row gives an empty QByteArray.
        return s.step() ? s.blob(0) : QByteArray();
    }
    sql::Connection db;
};

ValueMap account40()
{
    ValueMap m = Account::newAccount(Clock::now(), QStringLiteral("https://dayloom.page.link/abc")).toMap();
    // Pads with integer keys extraN up to 40 keys: if the account map has 25 keys, extra25 to
    // extra39 are added; at 40 or more nothing is added.
    for (int i = m.size(); i < 40; ++i)
        m.insert(QStringLiteral("extra%1").arg(i), i);
    return m;
}

Routine routineOf(int steps)
{
    Routine r;
    r.name = QStringLiteral("Morning");
    r.weekdays = {QStringLiteral("Monday"), QStringLiteral("Friday")};
    for (int i = 0; i < steps; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("Step number %1").arg(i);
        s.minutes = 5;
        s.emoji = QStringLiteral("✅");
        // Zero-pads i to 12 digits, e.g. i = 7 ends in 000000000007, giving 50 distinct fixed ids.
        s.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        s.notes = QStringLiteral("a short note");
        r.steps->push_back(makeStep(std::move(s)));
    }
    return r;
}

// Pumps the event loop until the callback sets the flag; there is no timeout.
void deliverUntil(const bool &flag)
{
    while (!flag)
        QCoreApplication::processEvents();
}

// ---- merge one key into a 40-key account ---------------------------------

void StoreMergeOneKey(benchmark::State &state)
{
    DocumentStore store(freshFile("merge.sqlite"));
    const DocPath doc = DocPath::parse(QStringLiteral("users/u"));
    store.set(doc, account40());
    // An increment rather than a value, so the store applies the add itself on every merge.
    const ValueMap change {{QStringLiteral("launchCount"), FieldValue::increment(std::int64_t {1})}};
    for (auto _ : state)
        store.merge(doc, change);
}

void PlainMergeOneKey(benchmark::State &state)
{
    // Read the JSON row, change one key, write the row back, in one transaction.
    Plain plain("merge-plain.sqlite");
    plain.put(QStringLiteral("users"), QStringLiteral("u"), QByteArray::fromStdString(toPlainJson(Value(account40())).dump()));
    for (auto _ : state) {
        // Read, change and write happen inside one transaction, so the plain side does its
        // read-modify-write atomically too.
        plain.db.transaction([&] {
            OrderedJson j = OrderedJson::parse(plain.get(QStringLiteral("users"), QStringLiteral("u")).toStdString());
            // Relies on account40 holding launchCount as an integer; the JSON get throws
            // otherwise.
            j["launchCount"] = j["launchCount"].get<std::int64_t>() + 1;
            sql::Statement s(plain.db.handle(), "UPDATE docs SET data = ?1 WHERE parent = 'users' AND id = 'u'");
            s.bindBlob(1, QByteArray::fromStdString(j.dump()));
            s.step();
        });
    }
}

// ---- editStep on a 50-step routine, listener included ---------------------

void StoreEditStep(benchmark::State &state)
{
    Log::setQuiet(true);
    // The store and auth singletons are closed and their files deleted, so the next instance()
    // calls open fresh files inside the scratch folder.
    qputenv("DAYLOOM_DATA_DIR", folder().path().toUtf8());
    DocumentStore::closeInstance();
    AuthBackend::closeInstance();
    for (const char *f : {"documents.sqlite", "accounts.sqlite"})
        freshFile(f);
    // A signed-in user must exist before createRoutine and routineStream can address that user's
    // routines.
    AuthBackend::instance().signInAnonymously();
    Routine routine = routineOf(50);
    QCoro::waitFor(Database::createRoutine(routine, false));
    bool delivered = false;
    Subscription sub = Database::routineStream([&](const std::vector<Routine> &) { delivered = true; });
    // The first emission is awaited before timing so the initial delivery is not counted.
    deliverUntil(delivered);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // A copy of step n % 50 with minutes = n: n never repeats, so every edit changes stored
        // data and triggers a delivery.
        RoutineStepPtr step = makeStep(routine.steps->at(n % 50)->copy());
        step->minutes = n;
        delivered = false;
        Database::editStep(routine, false, step);
        // The timed iteration ends only when the listener has received the edited routine.
        deliverUntil(delivered);
    }
    // The subscription is cancelled and the singletons closed so no later benchmark inherits this
    // open state.
    sub.cancel();
    DocumentStore::closeInstance();
    AuthBackend::closeInstance();
}

void PlainEditStep(benchmark::State &state)
{
    // Write the whole routine as JSON and read it back, as a listener would.
    Plain plain("edit-plain.sqlite");
    Routine routine = routineOf(50);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The routine is changed in place; the plain side then rewrites the whole routine as one
        // JSON row.
        routine.steps->at(n % 50)->minutes = n;
        plain.put(QStringLiteral("routines"), QStringLiteral("r"),
                  QByteArray::fromStdString(toPlainJson(Value(routine.toMap())).dump()));
        benchmark::DoNotOptimize(OrderedJson::parse(plain.get(QStringLiteral("routines"), QStringLiteral("r")).toStdString()));
    }
}

// ---- read a collection of 200 routines -----------------------------------

void StoreRead200(benchmark::State &state)
{
    DocumentStore store(freshFile("read.sqlite"));
    const ValueMap map = routineOf(8).toMap();
    // 200 routines of 8 steps under one collection, all with the same content.
    for (int i = 0; i < 200; ++i)
        store.set(DocPath::parse(QStringLiteral("users/u/routines/r%1").arg(i)), map);
    const DocPath routines = DocPath::parse(QStringLiteral("users/u/routines"));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getCollection(routines));
}

void PlainRead200(benchmark::State &state)
{
    Plain plain("read-plain.sqlite");
    const QByteArray json = QByteArray::fromStdString(toPlainJson(Value(routineOf(8).toMap())).dump());
    for (int i = 0; i < 200; ++i)
        plain.put(QStringLiteral("users/u/routines"), QStringLiteral("r%1").arg(i), json);
    for (auto _ : state) {
        // The id is text, so rows come back in string order: r0, r1, r10, r100, r101 and so on.
        sql::Statement s(plain.db.handle(), "SELECT id, data FROM docs WHERE parent = ?1 ORDER BY id");
        s.bindText(1, QStringLiteral("users/u/routines"));
        std::vector<OrderedJson> docs;
        while (s.step())
            docs.push_back(OrderedJson::parse(s.blob(1).toStdString()));
        benchmark::DoNotOptimize(docs);
    }
}

// ---- from a write to its snapshot at a listener ---------------------------

void StoreWriteToSnapshot(benchmark::State &state)
{
    DocumentStore store(freshFile("latency.sqlite"));
    const DocPath doc = DocPath::parse(QStringLiteral("users/u"));
    store.set(doc, account40());
    bool delivered = false;
    // The listener's initial snapshot is awaited first, so each timed iteration covers exactly one
    // write and its delivery.
    Listener l = store.listenDocument(doc, [&](const DocumentSnapshot &) { delivered = true; });
    deliverUntil(delivered);
    std::int64_t n = 0;
    for (auto _ : state) {
        delivered = false;
        // A plain integer, unlike the increment merge, so the value is known without reading it
        // back.
        store.merge(doc, {{QStringLiteral("launchCount"), ++n}});
        deliverUntil(delivered);
    }
}

void PlainWriteThenRead(benchmark::State &state)
{
    // A writer commits the change; a reader fetches and parses the row.
    Plain plain("latency-plain.sqlite");
    OrderedJson j = toPlainJson(Value(account40()));
    std::int64_t n = 0;
    for (auto _ : state) {
        // The writer edits its in-memory JSON and never reads before writing; only the reader
        // parses.
        j["launchCount"] = ++n;
        plain.put(QStringLiteral("users"), QStringLiteral("u"), QByteArray::fromStdString(j.dump()));
        benchmark::DoNotOptimize(OrderedJson::parse(plain.get(QStringLiteral("users"), QStringLiteral("u")).toStdString()));
    }
}

} // namespace

BENCHMARK(StoreMergeOneKey);
BENCHMARK(PlainMergeOneKey);
BENCHMARK(StoreEditStep);
BENCHMARK(PlainEditStep);
BENCHMARK(StoreRead200);
BENCHMARK(PlainRead200);
BENCHMARK(StoreWriteToSnapshot);
BENCHMARK(PlainWriteThenRead);

int main(int argc, char **argv)
{
    // The store delivers snapshots through queued events, which need an application object for
    // processEvents.
    QCoreApplication app(argc, argv);
    Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
