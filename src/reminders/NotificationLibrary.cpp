/*
 * Supplies the streak-reminder texts. Each function passes its fixed English list through
 * translated, which looks up every entry with tr and keeps the order. A caller that picks a
 * message by index therefore gets the same message position in any language. The English strings
 * are the lookup keys, so editing one of them detaches it from its existing translations.
 */
#include "NotificationLibrary.h"

#include "core/Text.h"

#include <initializer_list>

namespace dayloom {

namespace {

// Builds a fresh list on every call, with one tr lookup per entry in input order.
QStringList translated(std::initializer_list<const char *> english)
{
    QStringList out;
    for (const char *text : english)
        out << tr(text);
    return out;
}

} // namespace

QStringList NotificationLibrary::morningStreakNotifications()
{
    // Five morning texts asking for the daily check-in to keep the streak; entries mix greetings,
    // emoji and motivation, and each fits one short notification.
    return translated({
        "Good morning! 🌞 Don't forget to check in and keep your streak!",
        "Rise and shine! 🌞 A quick check-in keeps your progress on track!",
        "You're on a roll! 🎉 Simply open Dayloom to keep your streak alive.",
        "Start your day right ✔️ Don't forget to check in and keep your streak!",
        "Morning motivation! 💪 One small step each day adds up to big results. Open the app and save your streak!",
    });
}

QStringList NotificationLibrary::noonStreakNotifications()
{
    // Five midday texts with the same request, framed around noon and lunch breaks.
    return translated({
        "🕛 Midday already! Keep your accountability streak going by opening Dayloom",
        "Lunch break? Perfect time to save your streak and stay accountable",
        "Your streak's waiting this noon! A simple tap in the app keeps it alive.",
        "Don't let the sun set on your streak! Secure it now with a quick check-in",
        "Keep the streak fire burning! Quickly check into Dayloom",
    });
}

QStringList NotificationLibrary::afternoonStreakNotifications()
{
    // Five afternoon texts asking for a quick visit or log to secure the streak.
    return translated({
        "🌞 Afternoon's here! Pop into Dayloom to secure your streak.",
        "Your streak is counting on you this afternoon. A quick log keeps it thriving.",
        "Afternoon slump? Beat it by maintaining your streak in Dayloom.",
        "Time flies! And so should you, into Dayloom, to protect your streak.",
        "An afternoon routine check can be your streak's best friend. Time to dive in!",
    });
}

QStringList NotificationLibrary::eveningStreakNotifications()
{
    // Five evening texts stressing that the day is ending and there is still time to save the
    // streak.
    return translated({
        "🌜 Evening call: Your streak needs you. A few taps in Dayloom and you're set.",
        "As the day winds down, don't forget to solidify your streak in Dayloom.",
        "Night is near, but there's still time to shine in Dayloom and save your streak.",
        "Before bedtime, a quick routine update in Dayloom keeps your streak going.",
        "End your day with a win! Secure your streak with an evening update in Dayloom.",
    });
}

QStringList NotificationLibrary::firstDayNoCheckInNotifications1()
{
    // Four texts for a check-in missed on the previous day, saying it can still be added now to
    // keep the streak.
    return translated({
        "Small wins can make a big difference. Keep your accountability streak, with two simple taps. ",
        "Looks like you didn't complete your accountability check-in yesterday. No problem, you can still add it now.",
        "Even if you forgot to complete your accountability check-in, you can still add it one day later to keep your streak.",
        "You can still keep your accountability streak! Simply open Dayloom and tick off yesterday's check-in.",
    });
}

QStringList NotificationLibrary::firstDayNoCheckInNotifications2()
{
    // A second set of four for the same missed-day case, worded around confirming yesterday's
    // accountability.
    return translated({
        "Did you forget to keep your accountability streak? No worries, you can still confirm your accountability for yesterday.",
        "Seems like your forgot to complete your accountability check-in yesterday. No problem, you can still confirm your accountability for yesterday.",
        "You can still confirm your accountability for yesterday. Simply open Dayloom and check the box for yesterday's accountability streak.",
        "Your accountability streak can still be saved! Simply open Dayloom and check off yesterday, if you were focused on your goals but forgot to check-in.",
    });
}

QStringList NotificationLibrary::moreThanOneDayNoCheckInNotifications()
{
    // Six texts for a streak that has lapsed longer, urging a fresh start and noting that opening
    // the app once a day is enough.
    return translated({
        "Let's get started with your accountability streak again!",
        "Small wins can make a big difference. Start your accountability streak again, you only need to open Dayloom once per day!",
        "Today is the day! Let's start your accountability check-in streak again. Simply open Dayloom, that's it!",
        "A simple accountability habit can help you get out of a rut, even when you don't feel like doing other routines. Start it now.",
        "You can do it! Let's start a new accountability habit, you only need to open Dayloom once a day!",
        "Sometimes you only need a small win to make your day better. Secure your win by starting an accountability streak.",
    });
}

} // namespace dayloom
