#pragma once

#include "core/Clock.h"
#include "core/LocalDateTime.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace dayloom::test {

// What every test program does first: the offscreen platform and a private
// runtime folder when none is set.
void prepareTestProcess();

// Pins the C library's time zone for the life of the object.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *zone);
    ~ZoneGuard();

private:
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// A fresh data folder (DAYLOOM_DATA_DIR), a fixed clock and a pinned zone with
// daylight-saving time. Derive test fixtures from it.
class AppTest : public ::testing::Test {
protected:
    static constexpr const char *kZone = "Europe/Berlin";
    void SetUp() override;
    void TearDown() override;
    QString dataDir() const { return dir_->path(); }
    // Fixes "now" at a local time in the pinned zone.
    void setNow(int y, int mo, int d, int h = 12, int mi = 0, int s = 0);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ZoneGuard> zone_;
};

// What desktop-file-validate says about a desktop entry: empty when it is valid.
QString desktopEntryProblems(const QString &path);

} // namespace dayloom::test
