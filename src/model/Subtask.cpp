#include "Subtask.h"

#include "Decode.h"

namespace dayloom {

ValueMap Subtask::toMap() const
{
    return ValueMap {
        {QStringLiteral("name"), name},
        {QStringLiteral("id"), decode::orNull(id)},
        {QStringLiteral("completedAt"), completedAt ? Value(completedAt->toIso()) : Value()},
    };
}

Subtask Subtask::fromMap(const ValueMap &map)
{
    Subtask s;
    s.id = decode::optionalText(map, QStringLiteral("id"));
    s.name = decode::text(map, QStringLiteral("name"));
    if (const auto iso = decode::optionalText(map, QStringLiteral("completedAt"))) {
        const auto parsed = LocalDateTime::parseIso(*iso);
        if (!parsed)
            throw DecodeError(QStringLiteral("\"completedAt\": invalid date format \"%1\"").arg(*iso));
        s.completedAt = parsed;
    }
    return s;
}

} // namespace dayloom
