#pragma once

#include "data/DataTest.h"

#include "core/Settings.h"
#include "data/LinkService.h"
#include "platform/BoxStore.h"
#include "platform/ShareSheet.h"

#include <QTest>

namespace dayloom::test {

// A data test with the four boxes open, links on a test domain, a navigator and
// theme, and a share mechanism that records instead of opening a file manager.
class SharingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Settings::set("linkDomain", "https://links.example.org");
        BoxStore::closeInstance();
        for (const char *name : {"referral", "sharedRoutine", "activeRoutine", "completionStats"})
            BoxStore::instance().openBox(QString::fromLatin1(name));
        LinkService::reset();
        ShareSheet::setFolderOpener([this](const QString &folder, const QString &file) {
            openedFolders << folder;
            return true;
        });
        start("Home");
    }
    void TearDown() override
    {
        LinkService::reset();
        ShareSheet::resetFolderOpener();
        BoxStore::closeInstance();
        Settings::clearOverrides();
        ScreenTest::TearDown();
    }
    static Box &box(const char *name) { return BoxStore::instance().box(QString::fromLatin1(name)); }
    // Lets queued work (lookups, sheets) run.
    static void settle(int ms = 50) { QTest::qWait(ms); }
    QVariantMap topProps() const
    {
        return nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    }

    QStringList openedFolders;
};

} // namespace dayloom::test
