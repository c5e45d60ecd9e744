/*
 * Turns the quiz answer map into the results text. isEverythingGood chooses between two fixed sets
 * of sentences. For the positive set, areaSentence adds a line for the first chosen improvement
 * area. Missing answers read as empty values, so an incomplete map gets the struggling set unless
 * its conditions still hold.
 */
#include "QuizResultPersonalizer.h"

#include <QCoreApplication>

namespace dayloom {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("QuizResultPersonalizer", text); }

} // namespace

bool QuizResultPersonalizer::isEverythingGood() const
{
    const QString challenge = answers_.value(QStringLiteral("biggest_challenge")).toString();
    const QStringList feelings = answers_.value(QStringLiteral("daily_routine_feelings")).toStringList();
    int notRelated = 0;
    for (const char *key : {"identity_1", "identity_2", "identity_3"}) {
        const QVariant answer = answers_.value(QString::fromLatin1(key));
        // Only a stored true counts as relating; false, a missing answer or a non-bool value all
        // count as not related.
        if (!(answer.typeId() == QMetaType::Bool && answer.toBool()))
            ++notRelated;
    }
    // Naming no challenge or choosing "good" passes this gate. Then at least two of the three
    // statements must be not related; for example, true, false and missing gives 2 and counts as
    // good.
    if (challenge != QLatin1String("none") && !feelings.contains(QStringLiteral("good")))
        return false;
    return notRelated >= 2;
}

QString QuizResultPersonalizer::areaSentence() const
{
    const QStringList areas = answers_.value(QStringLiteral("improvement_areas")).toStringList();
    // Only the first area counts, in the order the list was stored; an empty or unknown choice
    // gets the general sentence.
    const QString first = areas.isEmpty() ? QString() : areas.first();
    if (first == QLatin1String("work"))
        return tr("want to get better with work routines");
    if (first == QLatin1String("school"))
        return tr("want to get better with school routines");
    if (first == QLatin1String("self-improvement"))
        return tr("want to focus on personal development routines");
    if (first == QLatin1String("hobbies"))
        return tr("want to get better with hobby-related routines");
    if (first == QLatin1String("housework_chores"))
        return tr("want to manage household chores more effectively");
    if (first == QLatin1String("kids"))
        return tr("want to organize routines related to your children");
    return tr("are curious about how Dayloom can help you get more done.");
}

QStringList QuizResultPersonalizer::getPersonalizedStruggles() const
{
    // The positive set ends with the area sentence; the struggling set is fixed and ignores the
    // answers.
    if (isEverythingGood())
        return {tr("are feeling good about your habits"),
                tr("you handle routine stress pretty well, but are open to new techniques"), areaSentence()};
    return {tr("may struggle with maintaining consistent routines"),
            tr("could often feel like your focus is pulled away into different directions"),
            tr("might feel like you're reacting to life instead of being in control")};
}

} // namespace dayloom
