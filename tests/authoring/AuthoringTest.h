#pragma once

#include "data/DataTest.h"

#include "core/ValueJson.h"
#include "data/Database.h"
#include "model/Providers.h"
#include "platform/FunctionsBackend.h"

#include <QCoreApplication>
#include <QObject>
#include <QSignalSpy>
#include <functional>
#include <qcoro/qcorosignal.h>

namespace dayloom::test {

// A gate that held function calls wait at until it opens.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The server functions as the tests script them: every call is recorded; the
// answer comes from `answer` (which may throw) and, while `hold` is set, only
// after the gate opens.
class ScriptedFunctions : public FunctionsBackend {
public:
    struct Call {
        QString name;
        ValueMap request;
    };
    QList<Call> calls;
    std::function<ValueMap(const QString &, const ValueMap &)> answer;
    bool hold = false;
    Gate gate;

    QCoro::Task<ValueMap> call(QString name, ValueMap request) override
    {
        calls << Call {name, request};
        if (hold)
            co_await qCoro(&gate, &Gate::opened);
        co_return answer(name, request);
    }

    // {"response": {"arguments": document}}
    static ValueMap answerWith(const std::string &document)
    {
        return {{"response", ValueMap {{"arguments", QString::fromStdString(document)}}}};
    }
};

// A signed-in user with an account, a navigator with one page, a theme, fresh
// holders and scripted server functions.
class AuthoringTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        signInAnon();
        run(Database::createUser(*auth().currentUser()));
        auto owned = std::make_unique<ScriptedFunctions>();
        functions = owned.get();
        functions->answer = [](const QString &, const ValueMap &) -> ValueMap {
            throw FunctionsError("unavailable", "no answer scripted");
        };
        FunctionsBackend::install(std::move(owned));
        SelectRoutineProvider::setCurrent(&steps);
        SubtaskProvider::setCurrent(&subtasks);
        start("Home");
    }
    void TearDown() override
    {
        FunctionsBackend::reset();
        SelectRoutineProvider::setCurrent(nullptr);
        SubtaskProvider::setCurrent(nullptr);
        ScreenTest::TearDown();
    }
    static void settleEvents()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    bool acceptedDisclaimer() { return run(Database::getAccount())->acceptedDisclaimer; }

    SelectRoutineProvider steps;
    SubtaskProvider subtasks;
    ScriptedFunctions *functions = nullptr;
};

} // namespace dayloom::test
