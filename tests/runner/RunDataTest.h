#pragma once

// A run against the real document store, account service and notification
// schedule, with recording device layers and the standard run services.
#include "RunnerFakes.h"
#include "data/DataTest.h"

#include "model/ActiveRun.h"
#include "platform/BoxStore.h"
#include "reminders/CallbackScheduler.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/RunServices.h"

namespace dayloom::test {

class RunDataTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        devices = std::make_unique<RecordingDevices>();
        RunServices::reset();
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
    }
    void TearDown() override
    {
        screen.reset();
        devices.reset();
        CallbackScheduler::cancelCallback();
        BoxStore::closeInstance();
        DataTest::TearDown();
    }
    std::unique_ptr<RecordingDevices> devices;
    std::unique_ptr<CompleteRoutineScreenState> screen;
};

} // namespace dayloom::test
