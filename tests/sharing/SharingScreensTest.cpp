/*
 * Tests the sharing screens: the import sheet's texts and its state's formatting, the
 * accomplishment card, and the share screen. The share screen writes one picture at
 * ShareScreenState::picturePath, emits `shared` with that path, and hands the folder to the
 * recording opener from SharingTest. Each test gets a fresh QmlFixture, and the Singleton is reset
 * afterwards because a test changes its hour format.
 */
#include "SharingTest.h"

#include "core/Singleton.h"
#include "sharing/ImportRoutineScreenState.h"
#include "sharing/ShareScreenState.h"
#include "support/QmlFixture.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>

namespace dayloom {
namespace {

using test::QmlFixture;
using test::SharingTest;

class SharingScreensTest : public SharingTest {
protected:
    void SetUp() override
    {
        SharingTest::SetUp();
        ui = std::make_unique<QmlFixture>();
    }
    // The QML scene is destroyed first, before the singleton's settings are reset and the base
    // fixture closes the boxes.
    void TearDown() override
    {
        ui.reset();
        Singleton::reset();
        SharingTest::TearDown();
    }
    std::unique_ptr<QmlFixture> ui;
};

TEST_F(SharingScreensTest, TheImportSheetShowsTheRoutine)
{
    Routine r = routine("Morning", 3);
    // With this hour format on the singleton, the 19:05 start below shows as "7:05 PM".
    Singleton::instance().hourFormat = HourFormat("jm");
    r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 4, 19, 5));
    ui->load("ImportRoutineScreen", {{"routine", QVariant::fromValue(r)}});
    EXPECT_EQ(ui->text("importTitle"), "Import Routine");
    EXPECT_EQ(ui->text("importStartTime"), "7:05 PM");
    EXPECT_EQ(ui->text("importName"), "Morning");
    // The duration line joins the total minutes and the step count with a bullet.
    EXPECT_EQ(ui->text("importDuration"), "0 min. • 3 steps");
    EXPECT_EQ(ui->findAll("stepCardName").size(), 3);
    EXPECT_TRUE(ui->warnings().isEmpty()) << ui->warnings().join('\n').toStdString();
}

TEST_F(SharingScreensTest, TheDurationLineAndStartTimeFollowTheRoutine)
{
    ImportRoutineScreenState state;
    Routine r = routine("Run", 2);
    r.minutes = 75;
    state.setRoutine(r);
    // 75 minutes shows as "01:15h", while a zero-minute routine below shows as "0 min.".
    EXPECT_EQ(state.durationText(), "01:15h • 2 steps");
    EXPECT_EQ(state.startTimeText(), ""); // no start time: none shown
    Routine none = routine("Empty", 0);
    state.setRoutine(none);
    EXPECT_EQ(state.durationText(), "0 min. • 0 steps");
}

TEST_F(SharingScreensTest, TheCardShowsTheStreak)
{
    ui->load("SharedAccomplishment", {{"text", "Morning"}, {"streak", 1}});
    EXPECT_EQ(ui->text("accomplishmentName"), "Morning");
    EXPECT_EQ(ui->text("accomplishmentStreak"), "1 day streak");
    EXPECT_EQ(ui->findAll("accomplishmentIcon").size(), 1);
    EXPECT_EQ(ui->text("accomplishmentHandle"), "@dayloom");
}

// The streak is shared twice, once short and once far too long for one row. Each time the picture
// is square at 400 by 400 and overwrites the same single file. The folder is opened once per
// share.
TEST_F(SharingScreensTest, SharingWritesOneSquarePictureAndHandsItOver)
{
    const QString path = ShareScreenState::picturePath();
    // A streak far too long for one row, shared twice.
    for (int streak : {3, 40}) {
        Routine r = routine("Morning", 1);
        // A new fixture for each pass replaces the previous scene.
        ui = std::make_unique<QmlFixture>();
        ui->load("ShareScreen", {{"routine", QVariant::fromValue(r)}, {"streak", streak}});
        EXPECT_EQ(ui->text("shareTitle"), "Share");
        auto *state = ui->root()->property("state").value<ShareScreenState *>();
        ASSERT_TRUE(state);
        QSignalSpy shared(state, &ShareScreenState::shared);
        ui->tap("shareButton");
        // The picture is written before `shared` fires, so the test waits up to five seconds for
        // the signal.
        ASSERT_TRUE(shared.wait(5000));
        EXPECT_EQ(shared.first().first().toString(), path);
        const QImage picture(path);
        EXPECT_EQ(picture.size(), QSize(400, 400));
        // The card draws one icon per streak day, so a 40-day streak gives 40 icons.
        EXPECT_EQ(ui->findAll("accomplishmentIcon").size(), streak);
    }
    // Only accomplishment.png exists in the folder after both shares.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList {"accomplishment.png"});
    EXPECT_EQ(openedFolders, QStringList({QFileInfo(path).absolutePath(), QFileInfo(path).absolutePath()}));
}

// Sharing without a picture emits `notShared`, writes no file and opens no folder.
TEST_F(SharingScreensTest, NoPictureNoShare)
{
    ShareScreenState state;
    QSignalSpy notShared(&state, &ShareScreenState::notShared);
    state.share(nullptr);
    EXPECT_EQ(notShared.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(ShareScreenState::picturePath()));
    EXPECT_TRUE(openedFolders.isEmpty());
}

} // namespace
} // namespace dayloom
