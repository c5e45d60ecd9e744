#pragma once

#include "support/Await.h"

#include "core/ValueJson.h"
#include "platform/FunctionsBackend.h"

#include <gtest/gtest.h>

namespace dayloom::test {

// One call of a function, waited for.
inline ValueMap callFunction(FunctionsBackend &backend, const QString &name, ValueMap request)
{
    return await(backend.call(name, std::move(request)));
}

// The code the call fails with.
inline QString functionFailure(FunctionsBackend &backend, const QString &name, ValueMap request)
{
    try {
        callFunction(backend, name, std::move(request));
    } catch (const FunctionsError &e) {
        return e.code();
    }
    return QStringLiteral("(no failure)");
}

// data -> "response" -> "arguments", decoded.
inline OrderedJson argumentsOf(const ValueMap &data)
{
    const Value &args = data.value("response").toMap().value("arguments");
    EXPECT_TRUE(args.isString());
    return OrderedJson::parse(args.toString().toStdString(), nullptr, false);
}

} // namespace dayloom::test
