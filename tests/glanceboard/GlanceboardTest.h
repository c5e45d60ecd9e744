#pragma once

#include "support/Await.h"
#include "support/TestSupport.h"

#include "glanceboard/Provider.h"
#include "glanceboard/RountineWidgetView.h"
#include "model/DateHelper.h"
#include "platform/AppGroupStore.h"
#include "widgetfeed/NextRoutineWidgetService.h"

#include <memory>

namespace dayloom::test {

// The widget reading what Dayloom's own feed publishes: routines are published
// with NextRoutineWidgetService into the test's app-group store, then read back
// through the widget's provider. 2024-03-04 is a Monday.
class GlanceboardTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        NextRoutineWidgetService::reset();
    }
    void TearDown() override
    {
        NextRoutineWidgetService::reset();
        AppTest::TearDown();
    }
    // A routine starting at h:mi on the given days, with steps of these minutes.
    static Routine routine(const QString &name, int h, int mi, std::vector<int> minutes = {5},
                           QStringList days = {"Monday"})
    {
        Routine r;
        r.id = name.toLower();
        r.name = name;
        r.weekdays = std::move(days);
        r.creationDate = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 9, 0));
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 2, 1, h, mi));
        int i = 0;
        for (int m : minutes) {
            RoutineStep s;
            s.id = QStringLiteral("%1-%2").arg(r.id.value()).arg(i);
            s.name = QStringLiteral("%1 step %2").arg(name).arg(i++);
            s.emoji = QStringLiteral("☀️");
            s.minutes = m;
            r.steps->push_back(makeStep(std::move(s)));
        }
        return r;
    }
    // Publishes as the home shell does.
    static void publish(const std::vector<Routine> &routines)
    {
        NextRoutineWidgetService::setRoutines(routines);
        await(NextRoutineWidgetService::sendData());
    }
    static void store(const QString &key, const QString &value)
    {
        AppGroupStore(QString::fromLatin1(glanceboard::WidgetConfiguration::kAppGroup)).setValue(key, value);
    }
    // The view of the provider's timeline entry, as the widget draws it now.
    static std::unique_ptr<glanceboard::RountineWidgetView> view()
    {
        const auto timeline = glanceboard::Provider().timeline();
        EXPECT_TRUE(timeline);
        if (!timeline)
            return nullptr;
        EXPECT_EQ(timeline->entries.size(), 1u);
        return std::make_unique<glanceboard::RountineWidgetView>(timeline->entries.front(), false);
    }
};

} // namespace dayloom::test
