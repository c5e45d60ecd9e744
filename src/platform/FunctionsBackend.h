#pragma once

#include "core/Value.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <qcoro/qcorotask.h>

namespace dayloom {

// A failed function call, with a code like the cloud functions' ("not-found",
// "invalid-argument", "deadline-exceeded", "unavailable", "internal").
class FunctionsError : public std::runtime_error {
public:
    FunctionsError(QString code, const QString &message)
        : std::runtime_error(("[" + code + "] " + message).toStdString()), code_(std::move(code))
    {
    }
    const QString &code() const { return code_; }

private:
    QString code_;
};

// Server functions callable by name with a request map. The answer is the
// call's data map; a failure raises FunctionsError.
class FunctionsBackend {
public:
    virtual ~FunctionsBackend() = default;
    virtual QCoro::Task<ValueMap> call(QString name, ValueMap request) = 0;

    // The backend of the process, unless another was installed: the cloud
    // server's when the setting "cloudUrl" is set, else the embedded one.
    static FunctionsBackend &instance();
    static void install(std::unique_ptr<FunctionsBackend> backend);
    // Back to the embedded backend (tests).
    static void reset();
};

// Answers "getEmoji" from the CLDR keywords and "taskToSubtasks" from the
// OpenAI-compatible chat endpoint of the settings "functionsEndpoint",
// "functionsModel" and "functionsApiKey" when an endpoint is set, otherwise
// from the built-in planner. Both answer {"response": {"arguments": JSON text}}.
class EmbeddedFunctionsBackend : public FunctionsBackend {
public:
    static constexpr int kDefaultTimeoutMs = 60000;

    // timeoutMs bounds one endpoint request (default: the setting
    // "functionsTimeoutMs").
    explicit EmbeddedFunctionsBackend(int timeoutMs = -1);
    QCoro::Task<ValueMap> call(QString name, ValueMap request) override;

    // The subtasks document of the built-in planner: {"steps": [{"name": …}, …]},
    // more and smaller subtasks the harder the difficulty.
    static QByteArray plan(const QString &taskName, const QString &difficulty);
    // Reads a subtasks document; raises FunctionsError("internal") unless it
    // is a JSON object whose "steps" list holds maps with a "name" text.
    static void checkSubtasksDocument(const QByteArray &json);

private:
    QCoro::Task<QByteArray> askEndpoint(QString taskName, QString difficulty);
    int timeoutMs_;
};

} // namespace dayloom
