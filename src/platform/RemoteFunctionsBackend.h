#pragma once

#include "CloudConnection.h"
#include "FunctionsBackend.h"

namespace dayloom {

// The functions of the cloud server: the same functions as the embedded
// backend, run there for the signed-in user. Signed out the call is refused
// with "unauthenticated"; an unreachable server fails with "unavailable", and
// the server's own refusals keep their codes.
class RemoteFunctionsBackend : public FunctionsBackend {
public:
    // timeoutMs bounds one call (default: the setting "functionsTimeoutMs"
    // and a margin for the server's own work).
    explicit RemoteFunctionsBackend(CloudConnection &cloud, int timeoutMs = -1);
    QCoro::Task<ValueMap> call(QString name, ValueMap request) override;

private:
    CloudConnection &cloud_;
    int timeoutMs_;
};

} // namespace dayloom
