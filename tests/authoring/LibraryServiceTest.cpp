// The built-in library: the 26 templates and their groups, the older step
// groups, and the custom steps drawn from the user's own routines.
#include "authoring/LibraryService.h"

#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

// Template names in list order, for comparing whole lists at once.
QStringList namesOf(const TemplateList &list)
{
    QStringList out;
    for (const RoutineTemplate &t : list)
        out << t.name;
    return out;
}

// Step names in list order, read through the shared step pointers.
QStringList namesOf(const StepList &list)
{
    QStringList out;
    for (const RoutineStepPtr &s : list)
        out << s->name;
    return out;
}

// Builds an unsaved routine of the user; each step's id is its name plus "-id", so a test can tell
// the user's own step object from a library copy.
Routine userRoutine(const QStringList &stepNames)
{
    Routine r;
    r.name = QStringLiteral("Mine");
    for (const QString &n : stepNames) {
        RoutineStep s;
        s.name = n;
        s.minutes = 4;
        s.id = n + QStringLiteral("-id");
        r.steps->push_back(makeStep(s));
    }
    return r;
}

TEST(LibraryServiceTest, GroupsHoldTheTemplatesInNumberOrder)
{
    // Six groups whose sizes add up to the 26 templates.
    const std::vector<TemplateList> groups = LibraryService::libraryRoutineTypes();
    ASSERT_EQ(groups.size(), 6u);
    const std::vector<int> sizes {5, 5, 6, 5, 2, 3};
    const TemplateList all = LibraryService::libraryRoutines();
    ASSERT_EQ(all.size(), 26u);
    // `at` counts templates across groups: it must equal number - 1 for each one and index the
    // flat list at the same place, so the flat list is the groups joined in order; e.g. the first
    // template of the second group is number 6.
    std::size_t at = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ASSERT_EQ(int(groups[g].size()), sizes[g]) << "group " << g;
        for (const RoutineTemplate &t : groups[g]) {
            EXPECT_EQ(t.number, std::int64_t(at + 1));
            EXPECT_EQ(all[at].name, t.name);
            ++at;
        }
    }
    EXPECT_EQ(namesOf(LibraryService::popularRoutines()),
              (QStringList {"Morning Routine", "Evening Routine", "Study Routine", "Selfcare Routine", "Ready for Work"}));
    // The relationship and pet groups are the last two, holding numbers 22 to 23 and 24 to 26.
    EXPECT_EQ(namesOf(LibraryService::relationshipRoutines()), (QStringList {"Put children to bed", "Show appreciation"}));
    EXPECT_EQ(namesOf(LibraryService::petRoutines()),
              (QStringList {"Dog Morning Routine", "Cat Morning Routine", "Pet Grooming"}));
}

// A sample of templates, checked field by field with their step counts and
// first and last steps.
struct TemplateCase {
    // 1-based template number; the test reads the flat list at number - 1.
    int number;
    // Raw UTF-8 text, turned into QString with fromUtf8 before comparing.
    const char *name, *emoji, *description;
    // Expected step count, checked before front() and back() are read.
    std::size_t steps;
    const char *firstEmoji, *firstName;
    int firstMinutes;
    const char *lastName;
    int lastMinutes;
};

// Runs MatchesTheLibrary once per TemplateCase listed below.
class TemplateContent : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateContent, MatchesTheLibrary)
{
    const TemplateCase &c = GetParam();
    const RoutineTemplate t = LibraryService::libraryRoutines().at(std::size_t(c.number - 1));
    EXPECT_EQ(t.number, c.number);
    EXPECT_EQ(t.name, QString::fromUtf8(c.name));
    EXPECT_EQ(t.emoji, QString::fromUtf8(c.emoji));
    EXPECT_EQ(t.description, QString::fromUtf8(c.description));
    // Asserted rather than expected, so a short or empty list stops the test before front() and
    // back() are used.
    ASSERT_EQ(t.steps->size(), c.steps);
    const RoutineStep &first = *t.steps->front();
    EXPECT_EQ(first.emoji, QString::fromUtf8(c.firstEmoji));
    EXPECT_EQ(first.name, QString::fromUtf8(c.firstName));
    EXPECT_EQ(first.minutes, c.firstMinutes);
    EXPECT_EQ(t.steps->back()->name, QString::fromUtf8(c.lastName));
    EXPECT_EQ(t.steps->back()->minutes, c.lastMinutes);
}

// The name generator labels each case by its number, e.g. Template17 for "Meal Prep".
INSTANTIATE_TEST_SUITE_P(
    Library, TemplateContent,
    ::testing::Values(
        TemplateCase {1, "Morning Routine", "☀️", "Start your day energized", 13, "✍️", "Write down goals", 10,
                      "Write down what I'm grateful for", 15},
        TemplateCase {2, "Evening Routine", "🌜", "Wind down and get better sleep", 11, "📝", "Reflect on my day", 15,
                      "Wash my face", 1},
        TemplateCase {5, "Ready for Work", "💼", "Get more done with a ritual", 9, "☕️", "Make some coffee", 8,
                      "Long break", 30},
        TemplateCase {6, "Skincare Routine", "💆\u200d♀️", "Improve your skin", 10, "💧", "Cleanse face", 4, "Sunscreen", 2},
        TemplateCase {10, "Take some photos", "📸", "Capture Life’s Moments", 6, "📸", "Choose a location or subject", 5,
                      "Review and edit the photos", 20},
        TemplateCase {17, "Meal Prep", "🥗", "Eat Healthy, Save Time", 7, "📚", "Decide on recipes for the week", 30,
                      "Label and store in the fridge/freezer", 10},
        TemplateCase {19, "Walk in nature", "🚶\u200d♂️", "Embrace the Great Outdoors", 6, "🗺️", "Select location and route",
                      15, "Cool down", 5},
        TemplateCase {22, "Put children to bed", "👨\u200d👩\u200d👧\u200d👦", "End the Day with Family Love", 7, "🍽️",
                      "Dinner as a family", 30, "Goodnight hugs and kisses", 5},
        TemplateCase {26, "Pet Grooming", "✁", "Keep your pet feeling their best.", 7, "🪒",
                      "Brush the pet's fur to remove tangles", 15, "Brush teeth with pet-safe toothpaste", 3}),
    [](const ::testing::TestParamInfo<TemplateCase> &info) { return "Template" + std::to_string(info.param.number); });

TEST(LibraryServiceTest, StepsAreFreshObjectsWithNewIdsOnEveryRead)
{
    // Two separate reads of the flat step list, 196 steps in template order.
    const StepList a = LibraryService::librarySteps();
    const StepList b = LibraryService::librarySteps();
    ASSERT_EQ(a.size(), 196u);
    ASSERT_EQ(a.size(), b.size());
    QSet<QString> ids;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->name, b[i]->name);
        // Same names but different objects and different ids on each read; the set then shows ids
        // are unique within one read too.
        EXPECT_NE(a[i], b[i]);
        ASSERT_TRUE(a[i]->id && b[i]->id);
        EXPECT_NE(*a[i]->id, *b[i]->id);
        EXPECT_TRUE(a[i]->notes.isEmpty());
        ids.insert(*a[i]->id);
    }
    EXPECT_EQ(ids.size(), int(a.size()));
    // The template order: the first template's steps come first.
    EXPECT_EQ(a.front()->name, "Write down goals");
    EXPECT_EQ(a.back()->name, "Brush teeth with pet-safe toothpaste");
}

TEST(LibraryServiceTest, CustomStepsAreTheUsersOwnNamesOnceEach)
{
    const std::vector<Routine> routines {userRoutine({"Stretch", "Feed the fish", "Call grandma"}),
                                         userRoutine({"Feed the fish", "Take a shower", "Water the cactus"}),
                                         userRoutine({"Feed the fish"})};
    // Library names such as "Stretch" and "Take a shower" drop out; "Feed the fish" appears once,
    // at its first place, then the other custom names in routine order.
    const StepList custom = LibraryService::getCustomSteps(routines);
    EXPECT_EQ(namesOf(custom), (QStringList {"Feed the fish", "Call grandma", "Water the cactus"}));
    // The id ends in "-id", so the entry is the step from the user's routine, not a fresh copy.
    EXPECT_EQ(*custom.front()->id, "Feed the fish-id"); // the user's own step object

    // With custom steps a "Custom" template numbered 0 is put in front of the 26, holding those
    // custom steps.
    const TemplateList all = LibraryService::allRoutines(routines);
    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(all.front().name, "Custom");
    EXPECT_EQ(all.front().emoji, "⚙️");
    EXPECT_EQ(all.front().description, "Create your own routine");
    EXPECT_EQ(all.front().number, 0);
    EXPECT_EQ(namesOf(*all.front().steps), namesOf(custom));
}

TEST(LibraryServiceTest, NoCustomEntryWithoutStepsOfTheUsersOwn)
{
    // With no routines or an empty list there is no Custom entry.
    EXPECT_EQ(LibraryService::allRoutines().size(), 26u);
    EXPECT_EQ(LibraryService::allRoutines(std::vector<Routine> {}).size(), 26u);
    // Every name here is a library step, so there are no custom steps and the list starts at
    // Morning Routine.
    const std::vector<Routine> libraryOnly {userRoutine({"Stretch", "Pomodoro", "Sunscreen"})};
    EXPECT_TRUE(LibraryService::getCustomSteps(libraryOnly).empty());
    EXPECT_EQ(LibraryService::allRoutines(libraryOnly).front().name, "Morning Routine");
}

TEST(LibraryServiceTest, NamesMapToTheirTemplateEmojis)
{
    // One emoji per template name.
    const QMap<QString, QString> emojis = LibraryService::routineNamesToEmojis();
    EXPECT_EQ(emojis.size(), 26);
    EXPECT_EQ(emojis.value("Dental Care"), "🦷");
    EXPECT_EQ(emojis.value("Cat Morning Routine"), "🐈");
}

TEST(OldLibServiceTest, FiveGroupsInTheirOrder)
{
    // Each group is a pair of its name and its steps.
    const auto groups = OldLibService::steps();
    QStringList names;
    std::vector<std::size_t> sizes;
    for (const auto &g : groups) {
        names << g.first;
        sizes.push_back(g.second.size());
    }
    EXPECT_EQ(names, (QStringList {"Morning Routine", "Evening Routine", "Study Routine", "Selfcare Routine", "Ready for Work"}));
    // 12 + 11 + 8 + 7 + 9 gives the 47 older steps.
    EXPECT_EQ(sizes, (std::vector<std::size_t> {12, 11, 8, 7, 9}));
    // Where the older groups differ from the templates of the same names.
    EXPECT_EQ(namesOf(groups[0].second).mid(4, 4), (QStringList {"Get some sunlight", "Stretch", "Wash my face", "Make breakfast"}));
    EXPECT_EQ(groups[1].second[3]->name, "Meditate");
    EXPECT_EQ(groups[3].second[3]->emoji, "🙏");
    EXPECT_EQ(groups[3].second[3]->name, "Write down what I'm grateful for");
    EXPECT_EQ(groups[4].second[2]->name, "Do a breathing exercise");
    EXPECT_EQ(groups[4].second[2]->minutes, 3);
    // A name that is no older group gives an empty list.
    EXPECT_TRUE(OldLibService::stepsOf("Cleaning").empty());
}

TEST(OldLibServiceTest, AllStepsListsEveryCustomOccurrence)
{
    const std::vector<Routine> routines {userRoutine({"Feed the fish", "Stretch"}), userRoutine({"Feed the fish"}),
                                         userRoutine({"Take vitamins", "Feed the fish"})};
    // A flat list of (group, step) pairs: the 47 older steps with Morning Routine first, then one
    // Custom entry per occurrence in the user's routines, repeats kept.
    const auto entries = OldLibService::allSteps(routines);
    ASSERT_EQ(entries.size(), 47u + 4u);
    EXPECT_EQ(entries.front().first, "Morning Routine");
    QStringList custom;
    // Collects custom entries in routine and step order; "Stretch" is in the older groups, so it
    // is not custom.
    for (const auto &e : entries)
        if (e.first == "Custom")
            custom << e.second->name;
    // "Take vitamins" is a template step but not one of the older groups'.
    EXPECT_EQ(custom, (QStringList {"Feed the fish", "Feed the fish", "Take vitamins", "Feed the fish"}));
}

} // namespace
