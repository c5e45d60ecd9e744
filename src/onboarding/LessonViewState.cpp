/*
 * Builds the procrastination lesson as a list of page maps and tracks which page is shown. QML
 * reports slot reveals and page ends back through revealed() and pageFinished(). The end of the
 * last page logs an event and pops the navigator. An optional rating page is included when a hook
 * allows it. Reaching its second sentence requests a rating once, first through a signal and,
 * after a delay, through a native prompt hook.
 */
#include "LessonViewState.h"

#include "core/Analytics.h"
#include "ui/Navigator.h"

#include <algorithm>
#include <cmath>

namespace dayloom {

const QString LessonViewState::kRatingLocation = QStringLiteral("procrastination guide");

// One hooks object for the process, created on first use. A state reads canPromptRating when it is
// constructed and showNativeRatingPrompt only when its timer fires.
LessonHooks &LessonHooks::instance()
{
    static LessonHooks hooks;
    return hooks;
}

// Assigning a default-constructed object clears both callbacks.
void LessonHooks::reset() { instance() = {}; }

namespace {

// extraAt names the slot that holds an extra element, or -1 for none. rating marks the page whose
// reveal may ask for a rating.
QVariantMap textPage(const QStringList &sentences, QVariantList heights = {}, int extraAt = -1, bool rating = false)
{
    return {{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("sentences"), sentences},
            {QStringLiteral("heights"), heights},            {QStringLiteral("extraAt"), extraAt},
            {QStringLiteral("rating"), rating}};
}

} // namespace

LessonViewState::LessonViewState(QObject *parent) : QObject(parent)
{
    const LessonHooks &hooks = LessonHooks::instance();
    // Decided once per state: the rating page is added only when the hook exists and returns true.
    includesRating_ = hooks.canPromptRating && hooks.canPromptRating();
    ratingTimer_.setSingleShot(true);
    ratingTimer_.setInterval(kRatingDelayMs);
    // The hook is looked up when the timer fires, so clearing it in between skips the prompt.
    connect(&ratingTimer_, &QTimer::timeout, this, [] {
        if (const auto &show = LessonHooks::instance().showNativeRatingPrompt)
            show(kRatingLocation);
    });

    // Pages in order: the title, seven text pages, the optional rating page and the bonus tip, so
    // 9 or 10 in all.
    pages_ << QVariantMap {{QStringLiteral("kind"), QStringLiteral("title")}};
    pages_ << textPage({tr("The root cause of procrastination is usually a lack of motivation to do something"),
                        tr("Here's the good news: We know how motivation works and how to get it"),
                        tr("It follows a simple formula:")});
    // The formula is the extra element, revealed first.
    pages_ << textPage({QString(), tr("More likelihood of success and more value?"), tr("More motivation!"),
                        tr("Less impulsiveness and delay?"), tr("Even more motivation!"),
                        tr("The result: 0% chance of procrastination.")},
                       {2, 1, 1, 1, 1, 1}, 0);
    pages_ << textPage({tr("Let's see how to tweak the factors to get the maximum motivation"),
                        tr("1.\nIncrease likelihood of success by breaking down the task into something that's super "
                           "easy to do"),
                        tr("You'll get more confidence the more you achieve your tiny goals"),
                        tr("Want to clean the whole house? Start by cleaning for 5 minutes.")},
                       {1, 1.5, 1, 1});
    pages_ << textPage({tr("2.\nIncrease value by picturing why the task is important to you and by making it more fun."),
                        tr("Think about what it represents for you and why it's vital to do."),
                        tr("The value of your morning routine?"),
                        tr("Maybe it's because you doing a morning routine helps you feel more confident and "
                           "productive throughout the day.")},
                       {1.5, 1, 1, 1.5});
    pages_ << textPage({tr("3.\nDecrease impulsiveness by planning the task in advance and reducing distractions."),
                        tr("Dayloom can help you by keeping you focused on one thing."),
                        tr("For example when doing a study session, make sure your workspace is clean and you have all "
                           "your materials ready before.")},
                       {1.5, 1, 1.5});
    pages_ << textPage({tr("4.\nDecrease delay by seizing inspiration when it arrives."),
                        tr("When you feel like doing something productive, do it right away without waiting for the "
                           "scheduled time."),
                        tr("Also while doing your task, notice how good it makes you feel."),
                        tr("For example, making progress at the gym might seem far away, but you can still focus on "
                           "the reward of feeling great during your workout.")},
                       {1, 1.2, 1, 1.5});
    pages_ << textPage({tr("The next time you're procrastinating:"),
                        tr("Be mindful and think about what factor in the equation is missing."),
                        tr("Then, try to fix it by using the previous tips."),
                        tr("You'll be surprised by how much motivation you can get by just shifting your perspective.")});
    // The rating page sits just before the bonus tip, so it is never the last page.
    if (includesRating_)
        pages_ << textPage({tr("If you are enjoying the app so far"),
                            tr("Please leave a 5 star rating and support further development ❤️"), tr("Thanks!")},
                           {}, -1, true);
    pages_ << textPage({tr("Here's a little bonus tip:"),
                        tr("Sometimes you can use procrastination to your advantage, by procrastinating productively."),
                        tr("If you're not motivated to do a task, use the time to do something else, instead of "
                           "wasting time. "),
                        tr("For example, if you're procrastinating on your homework, use the time to do a workout "
                           "instead."),
                        tr("Then afterwards, come back to your homework with a fresh mind.")});
}

void LessonViewState::next()
{
    // Stays on the last page; the lesson closes only through pageFinished.
    if (pageIndex_ + 1 >= pageCount())
        return;
    ++pageIndex_;
    emit pageChanged();
}

void LessonViewState::back()
{
    // Stays on the first page.
    if (pageIndex_ <= 0)
        return;
    --pageIndex_;
    emit pageChanged();
}

void LessonViewState::close()
{
    // Does nothing when no navigator is current.
    if (Navigator *nav = Navigator::current())
        nav->pop();
}

void LessonViewState::revealed(int page, int current)
{
    // Reports from any page other than the one shown are ignored.
    if (page < 0 || page >= pageCount() || page != pageIndex_)
        return;
    const bool ratingPage = pages_[page].toMap().value(QStringLiteral("rating")).toBool();
    // The second sentence ("Please leave a 5 star rating…") has just appeared.
    if (!ratingPage || current != 0 || ratingAsked_)
        return;
    // Asked at most once per state, even if the user goes back and reveals the sentence again.
    ratingAsked_ = true;
    Analytics::capture(QStringLiteral("lesson_rating_page_shown"));
    emit ratingRequested();
    // The native prompt follows kRatingDelayMs after the signal.
    ratingTimer_.start();
}

void LessonViewState::pageFinished(int page)
{
    // A stale report from a page that is no longer current cannot advance the lesson a second
    // time.
    if (page != pageIndex_)
        return;
    if (page + 1 < pageCount()) {
        next();
        return;
    }
    // Only the end of the last page is logged as finished before the lesson closes.
    Analytics::capture(QStringLiteral("lesson_finished"));
    close();
}

} // namespace dayloom
