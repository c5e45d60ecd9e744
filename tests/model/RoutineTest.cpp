/*
 * Tests for how a Routine, its steps and their subtasks are written to ordered document maps, read
 * back, copied and turned into templates. sampleStep and sampleRoutine build objects with every
 * field set, so each encoded key carries a value. asStored reproduces what the store returns.
 * minimalDocument holds exactly the keys whose absence the failure cases show to be fatal.
 * Parameterised suites apply one small edit to that document and then check either the decoded
 * default or the DecodeError message, while plain tests cover copy semantics, the blank
 * placeholder and template conversion.
 */
#include "model/Routine.h"
#include "model/RoutineTemplate.h"

#include "core/Log.h"
#include "core/Text.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <functional>

namespace dayloom {
namespace {

class RoutineTest : public test::AppTest {};

// ns defaults to 0, so ts(100) is a whole-second Timestamp, which is the form every timestamp in
// minimalDocument uses.
Timestamp ts(std::int64_t s, std::int32_t ns = 0) { return Timestamp {s, ns}; }

// Every field is filled, and completedAt carries 123456 microseconds, so round trips show whether
// sub-millisecond precision survives.
RoutineStep sampleStep(const QString &name, const QString &id)
{
    RoutineStep s;
    s.name = name;
    s.minutes = 5;
    s.emoji = QStringLiteral("🪥");
    s.id = id;
    s.notes = QStringLiteral("note of ") + name;
    s.completedAt = LocalDateTime::fromFields(2024, 3, 4, 7, 15, 0, 123456);
    Subtask sub;
    sub.name = QStringLiteral("sub of ") + name;
    // The subtask sits behind a shared_ptr, so the later tests can tell a shared subtask list from
    // a rebuilt one by pointer equality.
    s.subtasks = makeSubtasks({std::make_shared<Subtask>(sub)});
    return s;
}

// notes is set here even though toMap never writes it, so the round-trip test can show that it is
// lost, and copy tests can show that it is kept.
Routine sampleRoutine()
{
    Routine r;
    r.emoji = QStringLiteral("🌅");
    r.voiceReminders = {QStringLiteral("half"), QStringLiteral("end")};
    r.id = QStringLiteral("r1");
    r.name = QStringLiteral("Morning");
    r.notificationId = 3;
    r.steps = makeSteps({makeStep(sampleStep("a", "id-a")), makeStep(sampleStep("b", "id-b"))});
    r.creationDate = ts(1700000000, 5);
    r.startTime = ts(1700003600);
    // startToEnd keys are strings; one is "0" and one is a long numeric string, so both kinds of
    // key go through encoding.
    r.startToEnd = {{QStringLiteral("0"), ts(1709600000)}, {QStringLiteral("1709500000000"), ts(1709500600)}};
    r.minutes = 10;
    r.tags = ValueList {};
    r.overallCompletions = 5;
    r.weekdays = {QStringLiteral("Monday"), QStringLiteral("Friday")};
    r.completions = {ts(1709500600), ts(1709600600)};
    r.showOnWidget = true;
    r.confirmStepDone = true;
    r.trigger = QStringLiteral("brushing teeth");
    r.isVacation = true;
    r.notes = QStringLiteral("kept");
    r.shareLink = QStringLiteral("https://example.test/r1");
    return r;
}

// What the document store hands back: local date-times become timestamps.
Value asStored(const Value &v)
{
    // The recursion reaches nested lists and maps, so a step's completedAt inside the "steps" list
    // also becomes a Timestamp, while all other values come back unchanged.
    if (v.isDateTime())
        return Timestamp::fromLocal(v.toDateTime());
    if (v.isList()) {
        ValueList out;
        for (const auto &e : v.toList())
            out.push_back(asStored(e));
        return out;
    }
    if (v.isMap()) {
        ValueMap out;
        for (const auto &[k, e] : v.toMap())
            out.insert(k, asStored(e));
        return out;
    }
    return v;
}

// Each of these five keys raises DecodeError when removed (see the BadDocuments cases), so this is
// the smallest document that decodes, and every default case starts from it.
ValueMap minimalDocument()
{
    return ValueMap {{QStringLiteral("steps"), ValueList {}},
                     {QStringLiteral("completions"), ValueList {}},
                     {QStringLiteral("notificationId"), 7},
                     {QStringLiteral("creationDate"), ts(100)},
                     {QStringLiteral("name"), QStringLiteral("Evening")}};
}

TEST_F(RoutineTest, EncodesTheTwentyOneKeysInOrderWithNulls)
{
    const QStringList expected {"emoji", "voiceReminders", "sharedBy", "shareLink", "isVacation", "taskAlarm",
                                "showOnWidget", "startToEnd", "trigger", "confirmStepDone", "notificationId", "id",
                                "name", "steps", "creationDate", "startTime", "minutes", "tags",
                                "overallCompletions", "weekdays", "completions"};
    // QMap-style keys() would be sorted; comparing against this unsorted list checks that ValueMap
    // keeps insertion order.
    const ValueMap blank = Routine::blank().toMap();
    EXPECT_EQ(blank.keys(), expected);
    for (const char *nullKey : {"sharedBy", "shareLink", "trigger", "startTime", "minutes", "tags"})
        EXPECT_TRUE(blank.value(nullKey).isNull()) << nullKey;
    EXPECT_EQ(blank.value("showOnWidget"), Value(false));
    EXPECT_EQ(sampleRoutine().toMap().keys(), expected);
    // notes is a field of Routine but never a key of its document map, even when set.
    EXPECT_FALSE(sampleRoutine().toMap().contains("notes"));
}

TEST_F(RoutineTest, StepAndSubtaskMapsHaveTheirKeysInOrder)
{
    RoutineStep bare;
    bare.name = QStringLiteral("Stretch");
    const ValueMap step = bare.toMap();
    EXPECT_EQ(step.keys(), (QStringList {"subtasks", "name", "minutes", "emoji", "id", "notes", "completedAt"}));
    EXPECT_EQ(step.value("subtasks"), Value(ValueList {}));
    EXPECT_TRUE(step.value("id").isNull());
    EXPECT_TRUE(step.value("completedAt").isNull());
    EXPECT_EQ(Subtask {}.toMap().keys(), (QStringList {"name", "id", "completedAt"}));
}

TEST_F(RoutineTest, RoundTripsThroughTheDocumentForm)
{
    const Routine source = sampleRoutine();
    // The source map goes through asStored first because RoutineStep::fromMap refuses a local
    // date-time for completedAt and accepts only the stored Timestamp form.
    const Routine back = Routine::fromMap(asStored(source.toMap()).toMap());
    ValueMap expected = source.toMap();
    // The document map does not carry notes; everything else comes back.
    EXPECT_EQ(asStored(back.toMap()), asStored(expected));
    EXPECT_EQ(back.notes, QString());
    ASSERT_EQ(back.steps->size(), 2u);
    EXPECT_EQ(back.steps->at(0)->completedAt, source.steps->at(0)->completedAt);
    EXPECT_EQ(back.steps->at(1)->subtasks->at(0)->name, QStringLiteral("sub of b"));
}

TEST_F(RoutineTest, ReadsNotesFromTheDocument)
{
    ValueMap doc = minimalDocument();
    doc.insert("notes", QStringLiteral("remember"));
    EXPECT_EQ(Routine::fromMap(doc).notes, QStringLiteral("remember"));
}

// edit changes the minimal document before decoding, and holds judges the decoded Routine; name
// becomes the test's suffix through the name generator of the instantiation.
struct DefaultCase {
    const char *name;
    std::function<void(ValueMap &)> edit;
    std::function<bool(const Routine &)> holds;
};

class RoutineDefaults : public RoutineTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(RoutineDefaults, DecodesWithTheDefault)
{
    ValueMap doc = minimalDocument();
    GetParam().edit(doc);
    EXPECT_TRUE(GetParam().holds(Routine::fromMap(doc)));
}

// A voiceReminders list with any non-text entry decodes to an empty list rather than keeping its
// text entries, and a null confirmStepDone falls back to true, the same as an absent one.
INSTANTIATE_TEST_SUITE_P(
    MissingOrOdd, RoutineDefaults,
    ::testing::Values(
        DefaultCase {"NoVoiceReminders", [](ValueMap &) {}, [](const Routine &r) { return r.voiceReminders.isEmpty(); }},
        DefaultCase {"NumberInVoiceReminders",
                     [](ValueMap &d) { d.insert("voiceReminders", ValueList {QStringLiteral("half"), 3}); },
                     [](const Routine &r) { return r.voiceReminders.isEmpty(); }},
        DefaultCase {"VoiceRemindersNotAList", [](ValueMap &d) { d.insert("voiceReminders", 3); },
                     [](const Routine &r) { return r.voiceReminders.isEmpty(); }},
        DefaultCase {"TextVoiceRemindersKept",
                     [](ValueMap &d) { d.insert("voiceReminders", ValueList {QStringLiteral("end")}); },
                     [](const Routine &r) { return r.voiceReminders == QStringList {"end"}; }},
        DefaultCase {"NoConfirmStepDone", [](ValueMap &) {}, [](const Routine &r) { return r.confirmStepDone; }},
        DefaultCase {"NullConfirmStepDone", [](ValueMap &d) { d.insert("confirmStepDone", nullptr); },
                     [](const Routine &r) { return r.confirmStepDone; }},
        DefaultCase {"NoVacationOrTaskAlarm", [](ValueMap &) {},
                     [](const Routine &r) { return !r.isVacation && !r.taskAlarm; }},
        DefaultCase {"NoOverallCompletions", [](ValueMap &) {},
                     [](const Routine &r) { return r.overallCompletions == 0; }},
        DefaultCase {"NoWeekdays", [](ValueMap &) {}, [](const Routine &r) { return r.weekdays.isEmpty(); }},
        DefaultCase {"NoEmojiOrNotes", [](ValueMap &d) { d.insert("emoji", nullptr); },
                     [](const Routine &r) { return r.emoji.isEmpty() && r.notes.isEmpty(); }},
        DefaultCase {"AbsentOptionals", [](ValueMap &) {},
                     [](const Routine &r) {
                         // Each optional absent from the minimal document must decode as
                         // disengaged; showOnWidget in particular is unset here, unlike the
                         // engaged false that blank() gives.
                         return !r.id && !r.sharedBy && !r.shareLink && !r.trigger && !r.showOnWidget && !r.minutes
                             && !r.tags && !r.startTime;
                     }},
        DefaultCase {"UnknownKeysIgnored", [](ValueMap &d) { d.insert("colour", QStringLiteral("red")); },
                     [](const Routine &r) { return r.name == QStringLiteral("Evening"); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RoutineTest, MissingStartToEndGivesAnEmptyMapAndOneLogLine)
{
    // A null Value stands for "key left out" (see the isNull check below); the last input has one
    // valid entry, yet the whole map must still come back empty.
    for (const Value &bad : {Value(), Value(QStringLiteral("x")),
                             Value(ValueMap {{"0", ts(5)}, {"1", QStringLiteral("late")}})}) {
        ValueMap doc = minimalDocument();
        if (!bad.isNull())
            doc.insert("startToEnd", bad);
        // The capture is created inside the loop, so each bad input is counted on its own: one log
        // line and no exception, unlike the required keys.
        Log::Capture log;
        const Routine r = Routine::fromMap(doc);
        EXPECT_TRUE(r.startToEnd.isEmpty()) << bad.debugString().toStdString();
        ASSERT_EQ(log.lines().size(), 1) << bad.debugString().toStdString();
        EXPECT_TRUE(log.lines().first().contains("startToEnd"));
    }
}

// keyInMessage only has to be a substring of the DecodeError message; list faults name the index
// too, as in "completions[1]" and "steps[0]".
struct FailureCase {
    const char *name;
    std::function<void(ValueMap &)> edit;
    const char *keyInMessage;
};

class RoutineFailures : public RoutineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RoutineFailures, RaisesNamingTheKey)
{
    ValueMap doc = minimalDocument();
    GetParam().edit(doc);
    try {
        Routine::fromMap(doc);
        // Reached only if fromMap returns; any exception other than DecodeError escapes the catch
        // and fails the test.
        FAIL() << "decoded";
    } catch (const DecodeError &e) {
        EXPECT_TRUE(e.message().contains(GetParam().keyInMessage)) << e.what();
    }
}

// The step and subtask cases show that faults deep inside "steps" still surface through
// Routine::fromMap as DecodeError.
INSTANTIATE_TEST_SUITE_P(
    BadDocuments, RoutineFailures,
    ::testing::Values(
        FailureCase {"NoCompletions", [](ValueMap &d) { d.remove("completions"); }, "completions"},
        FailureCase {"NoSteps", [](ValueMap &d) { d.remove("steps"); }, "steps"},
        FailureCase {"StepsNotAList", [](ValueMap &d) { d.insert("steps", ValueMap {}); }, "steps"},
        FailureCase {"NoNotificationId", [](ValueMap &d) { d.remove("notificationId"); }, "notificationId"},
        FailureCase {"TextNotificationId", [](ValueMap &d) { d.insert("notificationId", QStringLiteral("3")); },
                     "notificationId"},
        FailureCase {"NoCreationDate", [](ValueMap &d) { d.remove("creationDate"); }, "creationDate"},
        FailureCase {"NoName", [](ValueMap &d) { d.remove("name"); }, "name"},
        FailureCase {"CompletionNotATimestamp",
                     [](ValueMap &d) { d.insert("completions", ValueList {ts(1), QStringLiteral("x")}); },
                     "completions[1]"},
        FailureCase {"StepNotAMap", [](ValueMap &d) { d.insert("steps", ValueList {3}); }, "steps[0]"},
        FailureCase {"StepWithoutName", [](ValueMap &d) { d.insert("steps", ValueList {ValueMap {}}); }, "name"},
        FailureCase {"StepMinutesText",
                     [](ValueMap &d) {
                         // A numeric string for minutes is refused rather than parsed as 5.
                         d.insert("steps", ValueList {ValueMap {{"name", QStringLiteral("a")},
                                                                {"minutes", QStringLiteral("5")}}});
                     },
                     "minutes"},
        FailureCase {"SubtaskBadIso",
                     [](ValueMap &d) {
                         ValueMap sub {{"name", QStringLiteral("s")}, {"completedAt", QStringLiteral("yesterday")}};
                         d.insert("steps", ValueList {ValueMap {{"name", QStringLiteral("a")},
                                                                {"subtasks", ValueList {sub}}}});
                     },
                     "completedAt"},
        FailureCase {"FlagOfWrongKind", [](ValueMap &d) { d.insert("isVacation", QStringLiteral("yes")); },
                     "isVacation"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StepDecodingDefaultsAndTimestampConversion)
{
    const ValueMap doc {{"name", QStringLiteral("Read")}, {"completedAt", ts(1709625600, 123456789)}};
    const RoutineStep step = RoutineStep::fromMap(doc);
    EXPECT_EQ(step.minutes, 0);
    EXPECT_EQ(step.emoji, QString());
    EXPECT_EQ(step.notes, QString());
    EXPECT_FALSE(step.id.has_value());
    ASSERT_TRUE(step.subtasks);
    EXPECT_TRUE(step.subtasks->empty());
    // 123456789 ns is truncated to 123456 µs, so micros() is 1709625600 × 1,000,000 + 123456 and
    // the last three digits are dropped.
    EXPECT_EQ(step.completedAt->micros(), 1709625600LL * 1'000'000 + 123456);

    // The box form carries the local date-time itself; a timestamp there is the wrong kind.
    const LocalDateTime t = LocalDateTime::fromFields(2024, 3, 5, 8, 0);
    // The two readers want opposite kinds: fromHive takes a LocalDateTime for completedAt, and
    // fromMap takes a Timestamp; each throws on the other.
    EXPECT_EQ(RoutineStep::fromHive({{"name", QStringLiteral("Read")}, {"completedAt", t}}).completedAt, t);
    EXPECT_THROW(RoutineStep::fromHive(doc), DecodeError);
    EXPECT_THROW(RoutineStep::fromMap({{"name", QStringLiteral("Read")}, {"completedAt", t}}), DecodeError);
}

// A default step has a null subtasks pointer; toMap still writes an empty list, and fromHive turns
// that into a non-null empty list.
TEST_F(RoutineTest, StepWithoutSubtaskListEncodesAnEmptyListAndDecodesToOne)
{
    RoutineStep step;
    step.name = QStringLiteral("Library step");
    ASSERT_FALSE(step.subtasks);
    const ValueMap map = step.toMap();
    EXPECT_EQ(map.value("subtasks"), Value(ValueList {}));
    const RoutineStep back = RoutineStep::fromHive(map);
    ASSERT_TRUE(back.subtasks);
    EXPECT_TRUE(back.subtasks->empty());
}

TEST_F(RoutineTest, SubtaskCompletedAtIsIsoTextWithoutZone)
{
    struct Case {
        LocalDateTime at;
        const char *text;
    };
    // The fraction always has at least three digits and grows to six only when the microseconds
    // are not whole milliseconds: 0 µs gives ".000", 120000 µs gives ".120", and 123456 µs gives
    // ".123456".
    const Case cases[] {
        {LocalDateTime::fromFields(2024, 1, 7, 10, 0), "2024-01-07T10:00:00.000"},
        {LocalDateTime::fromFields(2024, 7, 7, 10, 0, 5, 123456), "2024-07-07T10:00:05.123456"},
        {LocalDateTime::fromFields(2024, 7, 7, 10, 0, 5, 120000), "2024-07-07T10:00:05.120"},
    };
    for (const Case &c : cases) {
        Subtask s;
        s.name = QStringLiteral("tick");
        s.completedAt = c.at;
        const ValueMap map = s.toMap();
        EXPECT_EQ(map.value("completedAt"), Value(QString::fromLatin1(c.text)));
        EXPECT_EQ(Subtask::fromMap(map).completedAt, c.at) << c.text;
    }
    // UTC text carries its zone and is read as the same moment.
    const Subtask utc = Subtask::fromMap({{"name", QStringLiteral("u")}, {"completedAt", "2024-01-07T09:00:00.000Z"}});
    EXPECT_EQ(utc.completedAt, LocalDateTime::fromFields(2024, 1, 7, 10, 0));
    // Other ISO-8601 spellings are read too; impossible dates are refused.
    const struct {
        const char *text;
        std::optional<LocalDateTime> at;
    } others[] {
        {"2024-01-07T10:00:00", LocalDateTime::fromFields(2024, 1, 7, 10, 0)},
        {"2024-01-07 10:00", LocalDateTime::fromFields(2024, 1, 7, 10, 0)},
        {"2024-01-07T10:00:00.000+02:00", LocalDateTime::fromFields(2024, 1, 7, 9, 0)},
        {"2024-13-07T10:00:00.000", std::nullopt},
        {"2024-01-07T10:61:00.000", std::nullopt},
        {"2024-01-07T1x:00:00.000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &o : others) {
        const ValueMap map {{"name", QStringLiteral("s")}, {"completedAt", QString::fromLatin1(o.text)}};
        if (o.at)
            EXPECT_EQ(Subtask::fromMap(map).completedAt, o.at) << o.text;
        else
            EXPECT_THROW(Subtask::fromMap(map), DecodeError) << o.text;
    }
    // A subtask without name throws even though its other keys are valid.
    EXPECT_THROW(Subtask::fromMap({{"id", QStringLiteral("x")}}), DecodeError);
}

// copy() resets overallCompletions and isVacation but keeps notes, shareLink and startToEnd.
TEST_F(RoutineTest, CopyResetsCountersAndSharesStepObjectsButNotTheList)
{
    const Routine source = sampleRoutine();
    Routine copy = source.copy();
    EXPECT_EQ(copy.overallCompletions, 0);
    EXPECT_FALSE(copy.isVacation);
    EXPECT_EQ(copy.notes, source.notes);
    EXPECT_EQ(copy.shareLink, source.shareLink);
    EXPECT_EQ(Value(copy.toMap()).toMap().value("startToEnd"), source.toMap().value("startToEnd"));

    // The copy owns a new steps container, so appending leaves the source at two steps, but the
    // elements are the same step objects, so renaming one renames it in the source.
    copy.steps->push_back(makeStep(sampleStep("c", "id-c")));
    EXPECT_EQ(source.steps->size(), 2u);
    copy.steps->front()->name = QStringLiteral("renamed");
    EXPECT_EQ(source.steps->front()->name, QStringLiteral("renamed"));

    // The value containers are copied, so growing them in the copy leaves the source sizes
    // unchanged.
    copy.completions.push_back(ts(1));
    copy.startToEnd.insert(QStringLiteral("9"), ts(9));
    copy.voiceReminders << QStringLiteral("extra");
    EXPECT_EQ(source.completions.size(), 2u);
    EXPECT_EQ(source.startToEnd.size(), 2);
    EXPECT_EQ(source.voiceReminders.size(), 2);
}

TEST_F(RoutineTest, StepCopiesShareSubtasksAndCopyWithRandomIdRenews)
{
    const RoutineStep step = sampleStep("a", "id-a");
    // copy() keeps the id and shares the same subtasks object (pointer-equal).
    const RoutineStep same = step.copy();
    EXPECT_EQ(same.id, step.id);
    EXPECT_EQ(same.subtasks, step.subtasks);

    const RoutineStep fresh = step.copyWithRandomId();
    ASSERT_TRUE(fresh.id);
    EXPECT_EQ(fresh.id->size(), 36);
    // Lowercase UUID version 4 text: the third group starts with 4 and the fourth with 8, 9, a or
    // b, 36 characters in all.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(*fresh.id)
                    .hasMatch())
        << fresh.id->toStdString();
    EXPECT_NE(fresh.id, step.id);
    EXPECT_NE(step.copyWithRandomId().id, fresh.id);
    // Apart from id, the renewed step encodes exactly like the original.
    ValueMap a = fresh.toMap(), b = step.toMap();
    a.remove("id");
    b.remove("id");
    EXPECT_EQ(a, b);
}

TEST_F(RoutineTest, CopyWithKeepsTheListedFieldsOnly)
{
    Routine source = sampleRoutine();
    // sharedBy is set here only so that its dropping by copyWith can be seen.
    source.sharedBy = QStringLiteral("friend");
    const Steps steps = makeSteps({makeStep(sampleStep("x", "id-x"))});
    // copyWith takes the given steps and keeps id, notes, counters, vacation, shareLink,
    // voiceReminders and completions; sharedBy, startTime, minutes, trigger and tags come back
    // unset even when the source has them.
    const Routine r = source.copyWith(steps);
    EXPECT_EQ(r.steps, steps);
    EXPECT_EQ(r.id, source.id);
    EXPECT_EQ(r.notes, source.notes);
    EXPECT_EQ(r.overallCompletions, 5);
    EXPECT_TRUE(r.isVacation);
    EXPECT_EQ(r.shareLink, source.shareLink);
    EXPECT_EQ(r.voiceReminders, source.voiceReminders);
    EXPECT_EQ(r.completions, source.completions);
    EXPECT_FALSE(r.sharedBy || r.startTime || r.minutes || r.trigger || r.tags);
}

TEST_F(RoutineTest, BlankIsThePlaceholder)
{
    // The placeholder uses the fixed id "-1", notificationId -100 and creationDate ts(0), with
    // showOnWidget engaged as false.
    const Routine b = Routine::blank();
    EXPECT_EQ(b.id, QStringLiteral("-1"));
    EXPECT_EQ(b.notificationId, -100);
    EXPECT_EQ(b.creationDate, ts(0));
    EXPECT_FALSE(b.confirmStepDone || b.taskAlarm || b.isVacation);
    EXPECT_EQ(b.showOnWidget, std::optional<bool>(false));
    EXPECT_TRUE(b.steps->empty() && b.weekdays.isEmpty() && b.completions.empty() && b.startToEnd.isEmpty());
}

TEST_F(RoutineTest, TemplateDropsPersonalDataAndKeepsCompletedAt)
{
    const Routine source = sampleRoutine();
    // The uid passed in becomes sharedBy, and completions, startToEnd, shareLink, vacation,
    // counters and notes are cleared.
    const Routine t = Routine::templateOf(source, QStringLiteral("uid-7"));
    EXPECT_EQ(t.sharedBy, QStringLiteral("uid-7"));
    EXPECT_TRUE(t.completions.empty());
    EXPECT_TRUE(t.startToEnd.isEmpty());
    EXPECT_FALSE(t.shareLink.has_value());
    EXPECT_FALSE(t.isVacation);
    EXPECT_EQ(t.overallCompletions, 0);
    EXPECT_TRUE(t.notes.isEmpty());
    ASSERT_EQ(t.steps->size(), source.steps->size());
    // Each template step is a new object with no id or notes, yet it keeps completedAt and name
    // and shares the source step's subtasks pointer.
    for (size_t i = 0; i < t.steps->size(); ++i) {
        const auto &mine = t.steps->at(i);
        const auto &theirs = source.steps->at(i);
        EXPECT_NE(mine, theirs);
        EXPECT_FALSE(mine->id.has_value());
        EXPECT_TRUE(mine->notes.isEmpty());
        EXPECT_EQ(mine->completedAt, theirs->completedAt);
        EXPECT_EQ(mine->subtasks, theirs->subtasks);
        EXPECT_EQ(mine->name, theirs->name);
    }
    // The source keeps its own data.
    EXPECT_EQ(source.completions.size(), 2u);
    // The source's first step still has its id, so templateOf did not clear ids on the shared step
    // objects.
    EXPECT_TRUE(source.steps->front()->id.has_value());
}

TEST_F(RoutineTest, TemplateRoutineHasAllWeekdaysAndIsCreatedNow)
{
    RoutineTemplate tpl;
    tpl.name = QStringLiteral("Meal Prep");
    tpl.emoji = QStringLiteral("🥗");
    tpl.description = QStringLiteral("Eat Healthy, Save Time");
    tpl.number = 4;
    tpl.steps = makeSteps({makeStep(sampleStep("a", "id-a"))});
    // toRoutine drops the template's steps (one here, none in the result) and enables all seven
    // weekdays.
    const Routine r = tpl.toRoutine();
    EXPECT_EQ(r.name, tpl.name);
    EXPECT_EQ(r.emoji, tpl.emoji);
    EXPECT_TRUE(r.steps->empty());
    EXPECT_EQ(r.weekdays, (QStringList {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    EXPECT_EQ(r.notificationId, -1);
    // This is compared to Clock::now() read after toRoutine, so the two reads must yield the same
    // instant.
    EXPECT_EQ(r.creationDate, Timestamp::fromLocal(Clock::now()));
    EXPECT_FALSE(r.confirmStepDone || r.taskAlarm || r.isVacation);
    // Every optional is left unset, including showOnWidget, unlike blank(), which sets it to
    // false.
    EXPECT_FALSE(r.id || r.startTime || r.minutes || r.trigger || r.tags || r.sharedBy || r.shareLink
                 || r.showOnWidget);
}

} // namespace
} // namespace dayloom
