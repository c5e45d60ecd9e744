// Export and import: the round trip into an empty data folder, the merge by
// routine id, and files that must change nothing.
#include "PortabilityTest.h"

#include "core/ValueJson.h"
#include "model/Routine.h"
#include "portability/DataTransfer.h"
#include "stats/StatService.h"

#include <QCryptographicHash>
#include <QFile>

namespace dayloom::test {
namespace {

// Builds on PortabilityTest's filled store and data folder. The exported file lives at a fixed
// name inside the data folder.
class DataTransferTest : public PortabilityTest {
protected:
    QString exportFile() { return dataDir() + "/export.json"; }

    // What the statistics screens show for the signed-in user.
    struct Figures {
        std::vector<DayInfo> days;
        QMap<QString, std::int64_t> stepAverages;
        std::optional<std::int64_t> duration;
        LocalDateTime streakStart;
    };
    // Rebuilds the signed-in user's statistics from the stored documents. It uses 28 days of day
    // infos, the per-step averages and the average duration of the routine with id "morning" only,
    // and the streak week start from the account's check-ins.
    static Figures figures()
    {
        const QString u = uid();
        std::vector<Routine> routines;
        for (const DocumentSnapshot &d : store().getCollection(userPath(u).child("routines")).docs)
            routines.push_back(Routine::fromMap(d.data()));
        Figures f;
        f.days = StatService::buildDayInfos(28, routines);
        const RoutineStats stats = RoutineStats::fromMap(store().get(statsPath(u, "morning")).data());
        for (const Routine &r : routines) {
            if (r.id == QStringLiteral("morning")) {
                for (const auto &[step, s] : StatService::averageStepTime(r, stats).asKeyValueRange())
                    f.stepAverages[step] = s.averageSeconds;
                f.duration = StatService::averageDuration(r);
            }
        }
        f.streakStart = StatService::streakWeekStart(Account::fromMap(store().get(userPath(u)).data()).checkIns);
        return f;
    }

    // WriteOnly truncates an existing file, so each case replaces the bytes the last one left. A
    // failed open ends only this helper.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(DataTransferTest, ExportThenImportIntoAnEmptyFolderGivesEverythingBack)
{
    fill();
    const auto before = userDocuments();
    const Figures figuresBefore = figures();
    // The filled data gives a 360-second average for step morning-0, so the later comparisons are
    // not made between empty figures.
    ASSERT_EQ(figuresBefore.stepAverages.value("morning-0"), 360);
    DataTransfer::exportTo(exportFile(), store(), uid());

    QTemporaryDir empty;
    // After the switch there is no signed-in user, so the plan is made with an empty uid. userFor
    // then supplies the user that the apply writes to.
    switchTo(empty);
    EXPECT_FALSE(AuthBackend::instance().currentUser());
    const ImportPlan plan = DataTransfer::plan(DataTransfer::read(exportFile()), store(), QString());
    EXPECT_EQ(plan.added, QStringList({"Morning routine", "Tidy up"}));
    EXPECT_TRUE(plan.accountAdded);
    EXPECT_EQ(plan.recordsAdded, 2);
    EXPECT_FALSE(plan.replaces());
    DataTransfer::apply(plan, store(), DataTransfer::userFor(AuthBackend::instance()));

    EXPECT_EQ(userDocuments(), before);
    const Figures after = figures();
    EXPECT_EQ(after.days, figuresBefore.days);
    EXPECT_EQ(after.stepAverages, figuresBefore.stepAverages);
    EXPECT_EQ(after.duration, figuresBefore.duration);
    EXPECT_EQ(after.streakStart, figuresBefore.streakStart);
    // Besides documents, the import brings back the selectedThemeId preference.
    EXPECT_EQ(Preferences::value("selectedThemeId").toInt(), 8);

    // Importing the same file again finds everything already there.
    const ImportPlan again = DataTransfer::plan(DataTransfer::read(exportFile()), store(), uid());
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.kept.size(), 2);
    EXPECT_EQ(again.recordsAdded, 0);
    EXPECT_FALSE(again.replaces());
}

TEST_F(DataTransferTest, ImportKeepsWhatIsNewerHereAndJoinsRunRecords)
{
    fill();
    const QString u = uid();
    DataTransfer::exportTo(exportFile(), store(), u);

    // After the export: the morning routine is renamed here (newer than the
    // file), a run is recorded, and the tidy routine is deleted.
    Clock::advance(60'000'000);
    ValueMap morning = store().get(routinePath(u, "morning")).data();
    morning.insert("name", Value("Morning, renamed"));
    store().set(routinePath(u, "morning"), morning);
    ValueMap stats = store().get(statsPath(u, "morning")).data();
    ValueList runs = stats.value("completions").toList();
    runs.push_back(Value(run(5, 500, "morning-0").toMap()));
    stats.insert("completions", Value(runs));
    store().set(statsPath(u, "morning"), stats);
    store().remove(routinePath(u, "tidy"));

    const ImportPlan plan = DataTransfer::plan(DataTransfer::read(exportFile()), store(), u);
    // Tidy is missing here, so it is added back. Morning is newer here, so it is kept, not
    // replaced, and no question is needed.
    EXPECT_EQ(plan.added, QStringList({"Tidy up"}));
    EXPECT_EQ(plan.kept, QStringList({"Morning routine"}));
    EXPECT_FALSE(plan.replaces());
    DataTransfer::apply(plan, store(), u);
    EXPECT_EQ(store().get(routinePath(u, "morning")).data().value("name"), Value("Morning, renamed"));
    EXPECT_TRUE(store().get(routinePath(u, "tidy")).exists());
    // Run records are joined: the completion recorded after the export survives alongside the
    // imported ones, and the total is three.
    EXPECT_EQ(store().get(statsPath(u, "morning")).data().value("completions").toList().size(), 3u);

    // A file written after the change replaces the routine here, once asked.
    Clock::advance(60'000'000);
    morning.insert("name", Value("Morning, from the other computer"));
    store().set(routinePath(u, "morning"), morning);
    DataTransfer::exportTo(exportFile(), store(), u);
    morning.insert("name", Value("Morning routine"));
    // The export now carries the newer name, and the copy here is stamped at time 0, so the plan
    // replaces it and replaces() asks first.
    store().setAsOf(routinePath(u, "morning"), morning, 0); // an old copy here
    const ImportPlan newer = DataTransfer::plan(DataTransfer::read(exportFile()), store(), u);
    EXPECT_EQ(newer.replaced, QStringList({"Morning, from the other computer"}));
    EXPECT_TRUE(newer.replaces());
    DataTransfer::apply(newer, store(), u);
    EXPECT_EQ(store().get(routinePath(u, "morning")).data().value("name"), Value("Morning, from the other computer"));
}

TEST_F(DataTransferTest, DamagedOrForeignFilesAreRefusedAndChangeNothing)
{
    fill();
    DataTransfer::exportTo(exportFile(), store(), uid());
    QFile f(exportFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    QByteArray flipped = good;
    // Changing one letter inside the data makes the stored checksum disagree.
    flipped.replace("Tidy up", "Tidy uq"); // one letter changed inside the data
    OrderedJson foreignEntry = OrderedJson::parse(good.toStdString());
    foreignEntry["data"]["routines"][0]["fields"].erase("name");
    // Recomputing sha256 over the edited "data" passes the checksum, so the refusal comes from
    // decoding the first routine, which now has no name.
    foreignEntry["sha256"] = QCryptographicHash::hash(QByteArray::fromStdString(foreignEntry["data"].dump()),
                                                      QCryptographicHash::Sha256)
                                 .toHex()
                                 .toStdString(); // a sound file whose routine does not decode
    OrderedJson newer = OrderedJson::parse(good.toStdString());
    // A format version above the one read is refused as Newer, not as Damaged.
    newer["version"] = 2;

    const struct {
        const char *name;
        QByteArray bytes;
        TransferError::Kind kind;
        const char *says;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), TransferError::Kind::Damaged, "The file is damaged"},
        {"one letter changed", flipped, TransferError::Kind::Damaged, "checksum"},
        {"a routine without a name", QByteArray::fromStdString(foreignEntry.dump()), TransferError::Kind::Damaged,
         "entry 1 of the routines"},
        {"other JSON", R"({"routines": []})", TransferError::Kind::Foreign, "not a Dayloom data file"},
        {"a later format", QByteArray::fromStdString(newer.dump()), TransferError::Kind::Newer, "newer Dayloom"},
        {"empty", "", TransferError::Kind::Damaged, "not valid JSON"},
    };
    QTemporaryDir empty;
    // Reading into an empty folder lets the last checks show that no refused file signed anyone in
    // or wrote any document.
    switchTo(empty);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(exportFile(), c.bytes);
        // read must throw for every case; returning at all is a failure.
        try {
            DataTransfer::read(exportFile());
            ADD_FAILURE() << "read";
        } catch (const TransferError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_TRUE(e.line().contains(c.says)) << e.line().toStdString();
        }
    }
    EXPECT_FALSE(AuthBackend::instance().currentUser());
    EXPECT_TRUE(store().allDocuments().empty());
    try {
        // A file that is not there is Unreadable, not Damaged.
        DataTransfer::read(empty.path() + "/missing.json");
        ADD_FAILURE() << "read a missing file";
    } catch (const TransferError &e) {
        EXPECT_EQ(e.kind(), TransferError::Kind::Unreadable);
    }
}

} // namespace
} // namespace dayloom::test
