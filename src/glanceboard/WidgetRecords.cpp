/*
 * Turns the JSON array of routines into Routine and RoutineStep records, and reads local date-time
 * texts. decodeRoutines parses the bytes, then decodeRoutine and decodeStep walk each element with
 * a Reader. The Reader checks the type of every key and throws DecodeError through fail, with a
 * dotted path such as "[2].steps[0].minutes". The first bad value stops the whole decode, so
 * callers get either every routine or an exception. parseDateTime stands apart and reports a bad
 * text as null instead of throwing.
 */
#include "WidgetRecords.h"

#include "core/DecodeError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace dayloom::glanceboard {

namespace {

// Every decode failure goes through here, so each message has the form "<path>: <problem>".
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw DecodeError(QStringLiteral("%1: %2").arg(where, what));
}

// Names the JSON kind that was found, for messages such as "a text, not a boolean".
QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("a list");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    // Undefined, which QJsonObject::value returns for an absent key, is reported as "nothing".
    return QStringLiteral("nothing");
}

// Reads one key of an object: absent and null give null for optional keys and
// fail for required ones; any other type than the expected one fails.
class Reader {
public:
    Reader(const QJsonObject &object, QString where) : object_(object), where_(std::move(where)) {}

    // For optional keys, an absent key and an explicit null both pass through, so callers treat
    // the two alike. For required keys, each of the two gets its own message.
    QJsonValue take(const char *key, bool required) const
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        if ((v.isUndefined() || v.isNull()) && required)
            fail(at(key), v.isNull() ? QStringLiteral("null in a required key") : QStringLiteral("missing"));
        return v;
    }
    QString at(const char *key) const { return where_ + QLatin1Char('.') + QLatin1String(key); }

    std::optional<QString> text(const char *key, bool required = false) const
    {
        const QJsonValue v = take(key, required);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isString())
            fail(at(key), typeName(v) + QStringLiteral(", not a text"));
        return v.toString();
    }
    std::optional<bool> boolean(const char *key) const
    {
        const QJsonValue v = take(key, false);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isBool())
            fail(at(key), typeName(v) + QStringLiteral(", not a boolean"));
        return v.toBool();
    }
    // Accepts only JSON numbers with no fractional part and a magnitude of at most 2^53, the range
    // in which a double still holds every integer. For example, 3.0 gives 3, while 2.5 or the text
    // "3" fail.
    std::optional<std::int64_t> integer(const char *key, bool required = false) const
    {
        const QJsonValue v = take(key, required);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        const double d = v.toDouble();
        if (!v.isDouble() || std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
            fail(at(key), typeName(v) + QStringLiteral(", not a whole number"));
        return static_cast<std::int64_t>(d);
    }
    // A non-text element fails with the path of the key only, without the element's index.
    std::optional<QStringList> texts(const char *key) const
    {
        const QJsonValue v = take(key, false);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isArray())
            fail(at(key), typeName(v) + QStringLiteral(", not a list"));
        QStringList out;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                fail(at(key), QStringLiteral("holds ") + typeName(item));
            out << item.toString();
        }
        return out;
    }
    // Object keys become the map's keys, and every value must be a text, so {"a": 1} fails as
    // "holds a number".
    std::optional<QMap<QString, QString>> textMap(const char *key) const
    {
        const QJsonValue v = take(key, false);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isObject())
            fail(at(key), typeName(v) + QStringLiteral(", not an object"));
        QMap<QString, QString> out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString())
                fail(at(key), QStringLiteral("holds ") + typeName(it.value()));
            out.insert(it.key(), it.value().toString());
        }
        return out;
    }

private:
    QJsonObject object_;
    QString where_;
};

// Makes an array element that is not an object fail with its own path before any of its keys is
// read.
QJsonObject objectAt(const QJsonValue &v, const QString &where)
{
    if (!v.isObject())
        fail(where, typeName(v) + QStringLiteral(", not an object"));
    return v.toObject();
}

// id, name, minutes and emoji are required, so the dereferences below never meet an empty
// optional: text and integer throw for these keys instead of returning nullopt.
RoutineStep decodeStep(const QJsonValue &value, const QString &where)
{
    const Reader r(objectAt(value, where), where);
    RoutineStep s;
    s.id = *r.text("id", true);
    s.name = *r.text("name", true);
    s.minutes = *r.integer("minutes", true);
    s.emoji = *r.text("emoji", true);
    s.completedAt = r.text("completedAt");
    return s;
}

Routine decodeRoutine(const QJsonValue &value, const QString &where)
{
    const QJsonObject object = objectAt(value, where);
    const Reader r(object, where);
    Routine out;
    out.id = *r.text("id", true);
    out.sharedBy = r.text("sharedBy");
    out.shareLink = r.text("shareLink");
    out.trigger = r.text("trigger");
    out.creationDate = r.text("creationDate");
    out.startTime = r.text("startTime");
    out.isVacation = r.boolean("isVacation");
    out.taskAlarm = r.boolean("taskAlarm");
    out.showOnWidget = r.boolean("showOnWidget");
    out.confirmStepDone = r.boolean("confirmStepDone");
    out.startToEnd = r.textMap("startToEnd");
    out.notificationId = r.integer("notificationId");
    out.minutes = r.integer("minutes");
    out.overallCompletions = r.integer("overallCompletions");
    out.starts = r.integer("starts");
    out.name = *r.text("name", true);
    // "steps" is required and must be a list, but an empty list is accepted and gives no steps.
    const QJsonValue steps = r.take("steps", true);
    if (!steps.isArray())
        fail(r.at("steps"), typeName(steps) + QStringLiteral(", not a list"));
    const QJsonArray list = steps.toArray();
    // Each step's path extends its routine's path, so the second step of the first routine is
    // "[0].steps[1]".
    for (qsizetype i = 0; i < list.size(); ++i)
        out.steps.push_back(decodeStep(list[i], QStringLiteral("%1.steps[%2]").arg(where).arg(i)));
    out.tags = r.texts("tags");
    out.weekdays = r.texts("weekdays");
    out.completions = r.texts("completions");
    return out;
}

} // namespace

// Fails with DecodeError in three ways: malformed JSON, reported with the parser's offset; a top
// level that is not an array; or any bad element.
std::vector<Routine> decodeRoutines(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(QStringLiteral("not JSON at offset %1: %2").arg(error.offset).arg(error.errorString()));
    if (!doc.isArray())
        throw DecodeError(QStringLiteral("the feed is not a list"));
    std::vector<Routine> out;
    const QJsonArray array = doc.array();
    // Elements are decoded in order, and the first failure throws out of the loop, dropping the
    // routines already decoded.
    for (qsizetype i = 0; i < array.size(); ++i)
        out.push_back(decodeRoutine(array[i], QStringLiteral("[%1]").arg(i)));
    return out;
}

std::optional<LocalDateTime> parseDateTime(const QString &text)
{
    // The pattern is static, so it is compiled once. The anchors make the whole text match, and
    // the fraction must have exactly three or six digits.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3}|\\d{6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto field = [&m](int i) { return m.captured(i).toInt(); };
    const int month = field(2), day = field(3), hour = field(4), minute = field(5), second = field(6);
    // Only upper bounds are needed for the time fields, because two-digit captures cannot be
    // negative. A day such as 31 in a 30-day month is not rejected here.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QString fraction = m.captured(7);
    // Three digits are milliseconds and are scaled to microseconds: ".250" gives 250000, while
    // ".000250" gives 250.
    const int micros = fraction.size() == 3 ? fraction.toInt() * 1000 : fraction.toInt();
    return LocalDateTime::fromFields(field(1), month, day, hour, minute, second, micros);
}

} // namespace dayloom::glanceboard
