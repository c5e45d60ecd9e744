/*
 * Turns the static seeds into fresh RoutineTemplate and RoutineStep records on every call, each
 * step with a new id. The group accessors filter templates by group. libraryRoutines joins the
 * groups in a fixed order, and librarySteps joins their steps. User steps with names the library
 * lacks become a "Custom" template placed first. OldLibService builds the older named groups the
 * same way but passes their names through translation.
 */
#include "LibraryService.h"

#include "LibraryContent.h"

#include "core/Uuid.h"

#include <QCoreApplication>
#include <QSet>

namespace dayloom {

const QString LibraryService::kCustomName = QStringLiteral("Custom");

namespace {

using library::Group;

RoutineStepPtr stepOf(const library::StepSeed &seed, const char *context = nullptr)
{
    RoutineStep s;
    // With a context the seed name goes through translation; without one it is taken as UTF-8 text
    // unchanged.
    s.name = context ? QCoreApplication::translate(context, seed.name) : QString::fromUtf8(seed.name);
    s.minutes = seed.minutes;
    s.emoji = QString::fromUtf8(seed.emoji);
    s.id = Uuid::v4();
    return makeStep(std::move(s));
}

RoutineTemplate templateOf(const library::TemplateSeed &seed)
{
    RoutineTemplate t;
    t.name = QString::fromUtf8(seed.name);
    t.emoji = QString::fromUtf8(seed.emoji);
    t.description = QString::fromUtf8(seed.description);
    t.number = seed.number;
    for (const library::StepSeed &s : seed.steps)
        t.steps->push_back(stepOf(s));
    return t;
}

TemplateList groupOf(Group group)
{
    TemplateList out;
    // Within a group, templates keep the seed order.
    for (const library::TemplateSeed &seed : library::templateSeeds())
        if (seed.group == group)
            out.push_back(templateOf(seed));
    return out;
}

QSet<QString> namesOf(const StepList &steps)
{
    QSet<QString> names;
    for (const RoutineStepPtr &s : steps)
        names.insert(s->name);
    return names;
}

} // namespace

TemplateList LibraryService::popularRoutines() { return groupOf(Group::popularRoutines); }
TemplateList LibraryService::selfCareRoutines() { return groupOf(Group::selfCareRoutines); }
TemplateList LibraryService::commonChores() { return groupOf(Group::commonChores); }
TemplateList LibraryService::healthRoutines() { return groupOf(Group::healthRoutines); }
TemplateList LibraryService::relationshipRoutines() { return groupOf(Group::relationshipRoutines); }
TemplateList LibraryService::petRoutines() { return groupOf(Group::petRoutines); }

std::vector<TemplateList> LibraryService::libraryRoutineTypes()
{
    // This order (popular, self-care, chores, health, relationship, pet) fixes the order of
    // libraryRoutines.
    return {popularRoutines(), selfCareRoutines(), commonChores(), healthRoutines(), relationshipRoutines(),
            petRoutines()};
}

TemplateList LibraryService::libraryRoutines()
{
    TemplateList out;
    for (TemplateList &group : libraryRoutineTypes())
        for (RoutineTemplate &t : group)
            out.push_back(std::move(t));
    return out;
}

StepList LibraryService::librarySteps()
{
    StepList out;
    // A step name used by several templates appears once per template here; callers that need
    // unique names pass the list through a set.
    for (const RoutineTemplate &t : libraryRoutines())
        out.insert(out.end(), t.steps->begin(), t.steps->end());
    return out;
}

StepList LibraryService::getCustomSteps(const std::vector<Routine> &userRoutines)
{
    // Starting the set with the library names skips user steps that share one. Inserting each new
    // name keeps only the first occurrence across routines, e.g. "Stretch" in two routines gives
    // one entry, from the first routine. The entries are the user's own step pointers.
    QSet<QString> seen = namesOf(librarySteps());
    StepList out;
    for (const Routine &r : userRoutines) {
        if (!r.steps)
            continue;
        for (const RoutineStepPtr &s : *r.steps) {
            if (seen.contains(s->name))
                continue;
            seen.insert(s->name);
            out.push_back(s);
        }
    }
    return out;
}

RoutineTemplate LibraryService::customTemplate(StepList steps)
{
    RoutineTemplate t;
    t.name = kCustomName;
    t.emoji = QStringLiteral("⚙️");
    t.description = QStringLiteral("Create your own routine");
    // The custom template carries number 0.
    t.number = 0;
    t.steps = makeSteps(std::move(steps));
    return t;
}

TemplateList LibraryService::allRoutines(const std::optional<std::vector<Routine>> &userRoutines)
{
    TemplateList out = libraryRoutines();
    // The Custom template is added only when some user step survives the filtering, and it goes in
    // front of the library templates.
    if (userRoutines && !userRoutines->empty()) {
        StepList custom = getCustomSteps(*userRoutines);
        if (!custom.empty())
            out.insert(out.begin(), customTemplate(std::move(custom)));
    }
    return out;
}

QMap<QString, QString> LibraryService::routineNamesToEmojis()
{
    QMap<QString, QString> out;
    // QMap insert overwrites, so if two seeds share a name the later seed's emoji is kept.
    for (const library::TemplateSeed &seed : library::templateSeeds())
        out.insert(QString::fromUtf8(seed.name), QString::fromUtf8(seed.emoji));
    return out;
}

std::vector<OldLibService::Group> OldLibService::steps()
{
    std::vector<Group> out;
    for (const library::GroupSeed &seed : library::oldGroupSeeds()) {
        StepList list;
        for (const library::StepSeed &s : seed.steps)
            list.push_back(stepOf(s, "OldLibService"));
        // Group names are stored translated, so lookups must use the translated name.
        out.emplace_back(QCoreApplication::translate("OldLibService", seed.name), std::move(list));
    }
    return out;
}

StepList OldLibService::stepsOf(const QString &groupName)
{
    // All groups are rebuilt on each call, and the first group whose translated name matches is
    // returned; an unknown name gives an empty list.
    for (Group &g : steps())
        if (g.first == groupName)
            return std::move(g.second);
    return {};
}

std::vector<OldLibService::Entry> OldLibService::allSteps(const std::vector<Routine> &userRoutines)
{
    std::vector<Entry> out;
    StepList groupSteps;
    for (const Group &g : steps()) {
        for (const RoutineStepPtr &s : g.second)
            out.emplace_back(g.first, s);
        groupSteps.insert(groupSteps.end(), g.second.begin(), g.second.end());
    }
    // Unlike getCustomSteps, user steps are not deduplicated among themselves, so a name used in
    // two routines yields two Custom entries.
    const QSet<QString> known = namesOf(groupSteps);
    const QString custom = QCoreApplication::translate("OldLibService", "Custom");
    for (const Routine &r : userRoutines)
        if (r.steps)
            for (const RoutineStepPtr &s : *r.steps)
                if (!known.contains(s->name))
                    out.emplace_back(custom, s);
    return out;
}

} // namespace dayloom
