// Streak reminders: a week of one-shot reminders at well-spaced times,
// preferring the times of day at which the user usually opens Dayloom.
#include "NotificationLibrary.h"
#include "NotificationService.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "model/DateHelper.h"

#include <algorithm>
#include <random>

namespace dayloom {

namespace {

// The plan covers seven days, each inside a window from 8 to 22 o'clock on a five-minute grid,
// with times at least 120 minutes apart.
constexpr int kPlanDays = 7;
constexpr int kWindowStartHour = 8;
constexpr int kWindowEndHour = 22;
constexpr std::chrono::minutes kMinGap {120};
constexpr std::int64_t kSlotMicros = 5 * kMicrosPerMinute;
// Ids are 10000 plus a draw from [0, 89999), so they fall in 10000…99998.
constexpr std::int64_t kFirstStreakId = 10000;
constexpr std::int64_t kStreakIdRange = 89999;

NotificationService::RandomSource &randomSource()
{
    // The static source persists across calls. While it is empty, randomBelow uses its own engine.
    static NotificationService::RandomSource source;
    return source;
}

// A time of day on the reference date 2024-01-01.
LocalDateTime onReferenceDate(int hour, int minute) { return LocalDateTime::fromFields(2024, 1, 1, hour, minute); }

std::int64_t distance(const LocalDateTime &a, const LocalDateTime &b)
{
    // This is the absolute difference in microseconds, so the order of the arguments does not
    // matter.
    const std::int64_t d = a.microsSince(b);
    return d < 0 ? -d : d;
}

int remindersOnDay(int day)
{
    // Day 1 gets four reminders, day 2 three and every later day two: 4 + 3 + 5·2 = 17 over a
    // plan.
    if (day == 1)
        return 4;
    if (day == 2)
        return 3;
    return 2;
}

} // namespace

void NotificationService::setRandomSource(RandomSource source) { randomSource() = std::move(source); }

std::int64_t NotificationService::randomBelow(std::int64_t bound)
{
    if (randomSource())
        return randomSource()(bound);
    // The engine is seeded once, on the first default draw; values lie in [0, bound − 1].
    static std::mt19937_64 engine {std::random_device {}()};
    return std::uniform_int_distribution<std::int64_t>(0, bound - 1)(engine);
}

LocalDateTime NotificationService::roundToNearestFive(const LocalDateTime &time)
{
    // On the wall clock, so a change of daylight-saving time cannot shift the slot.
    const int r = time.minute() % 5;
    // A remainder of 0–2 rounds down and 3–4 rounds up. For example, 07:57 becomes 07:55 and 07:58
    // becomes 08:00.
    const int minuteOfDay = time.hour() * 60 + time.minute() + (r <= 2 ? -r : 5 - r);
    // This wraps, so 23:58 gives 1440 and then 00:00 on the same reference day, not the next one.
    const int wrapped = ((minuteOfDay % 1440) + 1440) % 1440;
    return onReferenceDate(wrapped / 60, wrapped % 60);
}

QString NotificationService::_pickNotificationText(int day, const LocalDateTime &time)
{
    const int hour = time.hour();
    QStringList texts;
    // Day 1 picks its list by hour: 11:59 is morning, 12–14 is noon, 15–17 is afternoon and 18 or
    // later is evening. Day 2 splits after hour 13. Later days use a single list.
    if (day <= 1) {
        if (hour < 12)
            texts = NotificationLibrary::morningStreakNotifications();
        else if (hour <= 14)
            texts = NotificationLibrary::noonStreakNotifications();
        else if (hour <= 17)
            texts = NotificationLibrary::afternoonStreakNotifications();
        else
            texts = NotificationLibrary::eveningStreakNotifications();
    } else if (day == 2) {
        texts = hour <= 13 ? NotificationLibrary::firstDayNoCheckInNotifications1()
                           : NotificationLibrary::firstDayNoCheckInNotifications2();
    } else {
        texts = NotificationLibrary::moreThanOneDayNoCheckInNotifications();
    }
    return texts.at(static_cast<qsizetype>(randomBelow(texts.size())));
}

std::vector<LocalDateTime> NotificationService::_getRandomTimesWithLoginList(const LocalDateTime &start,
                                                                             const LocalDateTime &end, int count,
                                                                             std::chrono::minutes minGap,
                                                                             std::vector<LocalDateTime> logins)
{
    const std::int64_t gap = std::chrono::duration_cast<std::chrono::microseconds>(minGap).count();
    // Both ends are placed on one reference day, so slots and logins compare by time of day only,
    // whatever date they carry.
    const LocalDateTime first = onReferenceDate(start.hour(), start.minute());
    const LocalDateTime last = onReferenceDate(end.hour(), end.minute());
    std::vector<LocalDateTime> openSlots;
    // The end is excluded. For 08:00–22:00 this gives 168 slots, from 08:00 to 21:55.
    for (LocalDateTime t = first; t < last; t = t.addMicros(kSlotMicros))
        openSlots.push_back(t);

    std::vector<LocalDateTime> chosen;
    const auto farFromChosen = [&](const LocalDateTime &c) {
        return std::all_of(chosen.begin(), chosen.end(), [&](const LocalDateTime &t) { return distance(c, t) >= gap; });
    };
    const auto choose = [&](const LocalDateTime &c) {
        chosen.push_back(c);
        // Every open slot closer than the gap to a chosen time is dropped, so each remaining slot
        // always passes farFromChosen.
        std::erase_if(openSlots, [&](const LocalDateTime &s) { return distance(s, c) < gap; });
    };

    // Fisher-Yates with the injectable source.
    for (std::size_t i = logins.size(); i > 1; --i)
        std::swap(logins[i - 1], logins[static_cast<std::size_t>(randomBelow(static_cast<std::int64_t>(i)))]);

    // Logins are tried first, in shuffled order, so the winner among close logins varies. A login
    // exactly at either window end fails the strict comparison, and one within the gap of a time
    // already taken is skipped.
    for (const LocalDateTime &login : logins) {
        if (static_cast<int>(chosen.size()) >= count)
            break;
        const LocalDateTime candidate = onReferenceDate(login.hour(), login.minute());
        Log::print(QStringLiteral("prioritizing login times"));
        if (!(first < candidate && candidate < last) || !farFromChosen(candidate))
            continue;
        Log::print(QStringLiteral("adding potentialtime == ") + candidate.toIso());
        choose(candidate);
    }
    // Each pass chooses one slot, since every open slot is far from the chosen ones. The loop
    // stops at count or when slots run out, so fewer than count times can come back.
    while (static_cast<int>(chosen.size()) < count && !openSlots.empty()) {
        const LocalDateTime slot = openSlots.at(static_cast<std::size_t>(randomBelow(static_cast<std::int64_t>(openSlots.size()))));
        if (farFromChosen(slot))
            choose(slot);
    }

    // The times are moved onto start's date with seconds set to 0.
    for (LocalDateTime &t : chosen)
        t = LocalDateTime::fromFields(start.year(), start.month(), start.day(), t.hour(), t.minute(), 0);
    return chosen;
}

QCoro::Task<void> NotificationService::scheduleNotification(LocalDateTime time, QString text)
{
    NotificationCenter &center = NotificationCenter::instance();
    NotificationContent content;
    // A drawn id that is already scheduled (another streak reminder, or a
    // routine reminder of a routine numbered 1000 or more) is drawn again, so
    // posting never silently replaces a notification.
    do {
        content.id = kFirstStreakId + randomBelow(kStreakIdRange);
    } while (center.find(content.id));
    content.channelKey = QString::fromLatin1(kStreakChannel);
    content.body = text;
    content.category = NotificationCategory::Reminder;
    center.post(content, NotificationSchedule::oneShot(time));
    co_return;
}

QCoro::Task<void> NotificationService::createReminderSchedule(std::vector<LocalDateTime> checkIns, bool enabled,
                                                              std::vector<LocalDateTime> logins)
{
    NotificationCenter &center = NotificationCenter::instance();
    const QString channel = QString::fromLatin1(kStreakChannel);
    // Both paths first cancel the whole streak channel, so a new plan replaces the old week
    // instead of adding to it.
    if (!enabled) {
        center.cancelSchedulesByChannel(channel);
        co_return;
    }
    Log::print(QStringLiteral("updating reminder schedule"));
    center.cancelSchedulesByChannel(channel);
    const LocalDateTime appDay = DateHelper::toNormal(Clock::now());
    // Offsets start at 1, so no reminder is planned for the current app day itself.
    for (int day = 1; day <= kPlanDays; ++day) {
        const LocalDateTime date = appDay.addDays(day);
        const LocalDateTime start =
            LocalDateTime::fromFields(date.year(), date.month(), date.day(), kWindowStartHour, 0);
        const LocalDateTime end = LocalDateTime::fromFields(date.year(), date.month(), date.day(), kWindowEndHour, 0);
        const std::vector<LocalDateTime> times =
            _getRandomTimesWithLoginList(start, end, remindersOnDay(day), kMinGap, logins);
        ValueList shown;
        for (const LocalDateTime &t : times)
            shown.push_back(t);
        Log::print(QStringLiteral("notificationsTimes == ") + Value(shown).debugString());
        for (const LocalDateTime &t : times) {
            // Each time gets its own text drawn for its day and hour, and postings are awaited one
            // after another, in order.
            QCoro::Task<void> posting = scheduleNotification(t, _pickNotificationText(day, t));
            co_await posting;
        }
    }
}

} // namespace dayloom
