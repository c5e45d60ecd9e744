/*
 * Drives the onboarding quiz one page at a time. QML calls chooseTheme, answer, permissionDone or
 * back, and each checks the current page before moving through goTo. goTo is the only place
 * pageIndex_ and moveMs_ change and pageChanged is emitted. Answers are checked against the page's
 * entry in QuizPages::all(), kept in answers_ under the page's answer key and reported to
 * analytics. Answering the last page calls finish instead of advancing; finish marks the account's
 * onboarding step, personalises the results and opens the loading screen, whose callback opens the
 * results page.
 */
#include "OnboardingQuizState.h"

#include "AnimatedLoadingScreenState.h"
#include "QuizResultPersonalizer.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "data/Database.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace dayloom {

const QString OnboardingQuizState::kRouteName = QStringLiteral("Quiz");

namespace {

const QString kPermissionScreen = QStringLiteral("NotificationPermissionScreen");

// Builds a one-entry analytics property map from a stored answer: a string list becomes a list of
// values, a bool stays a bool, and anything else is sent as its string form.
ValueMap answerProperty(const QString &key, const QVariant &value)
{
    ValueMap props;
    if (value.typeId() == QMetaType::QStringList) {
        ValueList list;
        for (const QString &s : value.toStringList())
            list.push_back(Value(s));
        props.insert(key, Value(std::move(list)));
    } else if (value.typeId() == QMetaType::Bool) {
        props.insert(key, Value(value.toBool()));
    } else {
        props.insert(key, Value(value.toString()));
    }
    return props;
}

} // namespace

OnboardingQuizState::OnboardingQuizState(QObject *parent) : QObject(parent) {}

QVariantList OnboardingQuizState::pages() const
{
    QVariantList out;
    for (const QuizPage &p : QuizPages::all())
        out << p.toMap();
    return out;
}

QUrl OnboardingQuizState::permissionScreen() const { return Navigator::screenUrl(kPermissionScreen); }

QUrl OnboardingQuizState::pageUrl(const QString &typeName) const { return Navigator::screenUrl(typeName); }

void OnboardingQuizState::goTo(int index, int ms)
{
    // Targets out of range and the current page are ignored, so pageChanged fires only on a real
    // move; moveMs_ records this move's animation length for QML to read.
    if (index < 0 || index >= kPageCount || index == pageIndex_)
        return;
    pageIndex_ = index;
    moveMs_ = ms;
    emit pageChanged();
}

// Pages are strictly sequential; for example, from the permission page 4 the next is 5.
int OnboardingQuizState::nextPage(int from) const { return from + 1; }

void OnboardingQuizState::back()
{
    // Page 0 has nothing before it; a back from page 3 moves to 2 with the kBackMs animation.
    if (pageIndex_ <= 0)
        return;
    goTo(pageIndex_ - 1, kBackMs);
}

void OnboardingQuizState::chooseTheme(const QString &name)
{
    // Only the theme page accepts a theme, so a late or repeated call cannot skip a question.
    if (pageIndex_ != 0)
        return;
    Analytics::capture(QStringLiteral("onboarding_theme_chosen"), {{QStringLiteral("theme"), Value(name)}});
    goTo(nextPage(0), kNextMs);
}

void OnboardingQuizState::permissionDone()
{
    // Ignores a permission result that arrives after the user has left the permission page.
    if (pageIndex_ != QuizPages::kPermissionPage)
        return;
    goTo(nextPage(pageIndex_), kAfterPermissionMs);
}

bool OnboardingQuizState::answer(const QVariant &value)
{
    // goTo keeps pageIndex_ within 0..kPageCount-1, matching the ten pages built in QuizPages, so
    // this index is in range.
    const QuizPage &page = QuizPages::all()[std::size_t(pageIndex_)];
    QVariant stored;
    switch (page.kind) {
    case QuizPage::Kind::MultiChoice: {
        QStringList chosen;
        // Accepts either a QStringList or a generic list from QML, turning each element into a
        // string.
        if (value.typeId() == QMetaType::QStringList)
            chosen = value.toStringList();
        else
            for (const QVariant &v : value.toList())
                chosen << v.toString();
        // One unknown key rejects the whole answer; an empty selection passes only on a page with
        // allowEmpty set.
        for (const QString &key : chosen)
            if (!page.keys.contains(key))
                return false;
        if (chosen.isEmpty() && !page.allowEmpty)
            return false;
        stored = chosen;
        break;
    }
    case QuizPage::Kind::SingleChoice:
        if (!page.keys.contains(value.toString()))
            return false;
        stored = value.toString();
        break;
    case QuizPage::Kind::Identity:
        // Identity pages store a plain bool, which is the type QuizResultPersonalizer checks for.
        stored = value.toBool();
        break;
    case QuizPage::Kind::Theme:
    // Theme and permission pages advance through their own calls, so answer() refuses them and
    // stores nothing.
    case QuizPage::Kind::Permission:
        return false;
    }
    // Answering a revisited page overwrites the earlier answer under the same key.
    answers_.insert(page.answerKey, stored);
    emit answersChanged();
    Analytics::capture(QStringLiteral("onboarding_quiz_answer"), answerProperty(page.answerKey, stored));
    // Only these two answers also become person properties.
    if (page.answerKey == QLatin1String("age_group") || page.answerKey == QLatin1String("biggest_challenge"))
        Analytics::setPersonProperties(answerProperty(page.answerKey, stored));
    // After the second identity statement, the whole answer map so far is logged as compact JSON.
    if (page.answerKey == QLatin1String("identity_2"))
        Log::print(QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(answers_)).toJson(QJsonDocument::Compact)));
    // The last page (index 9) finishes instead of advancing, since goTo would refuse index 10.
    if (pageIndex_ == kPageCount - 1)
        finish();
    else
        goTo(nextPage(pageIndex_), kNextMs);
    return true;
}

void OnboardingQuizState::finish()
{
    Analytics::capture(QStringLiteral("onboarding_quiz_completed"));
    // Not awaited: a failed write leaves step 0 and the quiz shows again next launch.
    Database::writeUserData({{QStringLiteral("onboardingStep"), Value(std::int64_t(1))}});
    // The results are computed now and captured by value, so the callback below carries its own
    // copies of the struggles and the flag.
    const QuizResultPersonalizer personalizer(answers_);
    const QStringList struggles = personalizer.getPersonalizedStruggles();
    const bool everythingGood = personalizer.isEverythingGood();
    // The loading screen runs this callback to open the results page with the struggles and the
    // everythingGood flag, when a navigator is current.
    auto *loading = new AnimatedLoadingScreenState([struggles, everythingGood] {
        if (Navigator *nav = Navigator::current())
            nav->open(QStringLiteral("Results"), QStringLiteral("OnboardingResults"),
                      {{QStringLiteral("struggles"), struggles}, {QStringLiteral("everythingGood"), everythingGood}});
    });
    Utils::navigate(QStringLiteral("AnimatedLoadingScreen"), QStringLiteral("Loading"),
                    {{QStringLiteral("state"), QVariant::fromValue<QObject *>(loading)}});
}

} // namespace dayloom
