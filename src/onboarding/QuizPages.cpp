/*
 * Builds the fixed list of ten quiz pages once and turns each page into a QVariantMap for QML.
 * Titles, subtitles and option labels are translated under the OnboardingQuiz context. Option keys
 * stay untranslated, because they are what answer() checks and stores and what
 * QuizResultPersonalizer reads. all() keeps the list in a function-local static, so the
 * translation lookup happens on first use and later calls reuse those strings.
 */
#include "QuizPages.h"

#include <QCoreApplication>

namespace dayloom {

namespace {

// Local helper so that all page texts share the OnboardingQuiz translation context.
QString tr(const char *text) { return QCoreApplication::translate("OnboardingQuiz", text); }

// Translates each text in order, so the labels stay parallel to their keys.
QStringList trAll(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << tr(t);
    return out;
}

std::vector<QuizPage> build()
{
    using K = QuizPage::Kind;
    // The ages serve as both keys and labels, untranslated, so the stored answer is the shown
    // text, for example "25-34".
    const QStringList ages {"18-24", "25-34", "35-44", "45-54", "55-64", "65+"};
    // A page's index is its position here, so the permission page must stay at index 4
    // (QuizPages::kPermissionPage) and the identity pages last. Entries follow the field order:
    // kind, answer key, title, subtitle, keys, labels. Only the routine-feelings page sets
    // allowEmpty, so it alone accepts no selection.
    return {
        {K::Theme, {}, {}, {}, {}, {}},
        {K::MultiChoice, "goals", tr("What do you want to achieve with Dayloom?"), tr("select all that apply to you"),
         {"manage_adhd", "discover_new_routines", "establish_routines", "become_organized", "reach_goals_faster",
          "stop_procrastination", "morning_evening_routine", "reduce_chore_stress"},
         trAll({"Manage ADHD/neurodivergence related issues better", "Discover new routines for your life",
                "Finally establish consistent routines", "Become more organized", "Reach your goals faster",
                "Stop procrastination", "Build a morning and evening routine", "Reduce chore related stress"})},
        {K::MultiChoice, "improvement_areas", tr("In which areas of your life do you want to improve?"),
         tr("select all that apply"),
         {"work", "school", "self-improvement", "hobbies", "housework_chores", "kids"},
         trAll({"I want to do better at work", "I want to get better grades in school",
                "I want to focus on self-improvement and my personal happiness", "I want to spend more time on hobbies",
                "I want to get more chores / housework done", "I want to help my kids"})},
        {K::SingleChoice, "age_group", tr("How old are you?"), tr("we use this to personalize the app to you"), ages,
         ages},
        {K::Permission, {}, {}, {}, {}, {}},
        {K::SingleChoice, "biggest_challenge", tr("What's your biggest challenge with routines right now?"),
         tr("select the one that applies the best"),
         {"remember", "overwhelmed", "stick", "distracted", "prioritize", "none"},
         trAll({"I struggle to remember them", "I feel overwhelmed getting started", "I feel unmotivated to stick to them",
                "I often get distracted while doing them", "I don't know how to fit them into my busy life",
                "I don't have any challenges"})},
        {K::MultiChoice, "daily_routine_feelings", tr("How do you feel about your current daily routine?"),
         tr("select all that apply"),
         {"consistency", "too_much", "time", "distractions", "planning", "good"},
         trAll({"I struggle to maintain consistency with my daily habits",
                "I often can't estimate how much time & effort a routine really takes",
                "I have many things on my plate and often get overwhelmed",
                "I am easily distracted and forget to follow my routines",
                "I don't feel like I'm in control of day, I'm just reacting to external circumstances.",
                "I feel good about it overall"}),
         true},
        {K::Identity, "identity_1",
         tr("I start each day with the best intentions, but by evening, I realize I've barely stuck to any of my "
            "planned routines."),
         {}, {}, {}},
        {K::Identity, "identity_2",
         tr("I set ambitious goals for new routines but quickly feel overwhelmed and give up when I can't meet my own "
            "high expectations."),
         {}, {}, {}},
        {K::Identity, "identity_3",
         tr("I struggle with decision fatigue – making choices about my routine feels exhausting, so I often default "
            "to doing nothing."),
         {}, {}, {}},
    };
}

// Gives QML the kind as a short string; the empty fallback only covers values outside the enum.
QString kindName(QuizPage::Kind kind)
{
    switch (kind) {
    case QuizPage::Kind::Theme: return QStringLiteral("theme");
    case QuizPage::Kind::MultiChoice: return QStringLiteral("multi");
    case QuizPage::Kind::SingleChoice: return QStringLiteral("single");
    case QuizPage::Kind::Permission: return QStringLiteral("permission");
    case QuizPage::Kind::Identity: return QStringLiteral("identity");
    }
    return {};
}

} // namespace

QVariantMap QuizPage::toMap() const
{
    // Every field goes into the map, including the empty ones on the theme and permission pages,
    // so QML can read the same keys on every page.
    return {{QStringLiteral("kind"), kindName(kind)},   {QStringLiteral("answerKey"), answerKey},
            {QStringLiteral("title"), title},           {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("keys"), keys},             {QStringLiteral("labels"), labels},
            {QStringLiteral("allowEmpty"), allowEmpty}};
}

const std::vector<QuizPage> &QuizPages::all()
{
    // Built once, on the first call; translators installed after that are not reflected in the
    // page texts.
    static const std::vector<QuizPage> pages = build();
    return pages;
}

} // namespace dayloom
