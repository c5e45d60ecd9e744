/*
 * Builds an in-memory emoji catalogue from three CLDR files and answers picker and suggestion
 * queries over it. The constructor's order matters. readCategories fills byEmoji_ with each
 * labelled emoji's packed category and position. readAnnotations reads names and keywords, sorts
 * the entries into picker order and reuses byEmoji_ as emoji-to-index. readSkinTones relies on
 * that index through find(). Keys in byEmoji_ and toned_ carry no U+FE0F, so lookups match with or
 * without it. search filters by word prefixes, while suggest picks the single emoji whose keywords
 * best fit a text, weighting words by stem rarity.
 */
#include "EmojiIndex.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace dayloom {

namespace {

constexpr char32_t kVariationSelector = 0xFE0F;
constexpr char32_t kToneFirst = 0x1F3FB;

QString stripSelector(const QString &s)
{
    QString out = s;
    out.remove(QChar(kVariationSelector));
    return out;
}

// Single symbols of the older blocks are drawn as text unless U+FE0F follows.
QString presented(const QString &emoji)
{
    // Only a single code point below U+1F000 gets the selector; sequences and newer pictographs
    // stay unchanged. This presented form is what entries_ stores and suggest() returns.
    const QList<uint> cps = emoji.toUcs4();
    if (cps.size() == 1 && cps[0] < 0x1F000)
        return emoji + QChar(kVariationSelector);
    return emoji;
}

// Words of a name or text: lower case letters and digits.
QStringList wordsOf(const QString &text)
{
    // Splits on runs of anything but letters, digits and apostrophes, then drops apostrophes:
    // "Don't drink 2 cups!" gives dont, drink, 2, cups, and "dont" then meets the stop list.
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}']+"));
    QStringList out;
    for (QString w : text.toLower().split(nonWord, Qt::SkipEmptyParts)) {
        w.remove(QLatin1Char('\''));
        if (!w.isEmpty())
            out << w;
    }
    return out;
}

// A rough English stem, enough to meet "meditate" and "meditation", "drink"
// and "drinking", "teeth" and "tooth".
QString stem(QString w)
{
    if (w == QLatin1String("teeth"))
        return QStringLiteral("tooth");
    // Only the first fitting suffix is cut, and more than two characters must remain: "drinking"
    // and "stretches" become "drink" and "stretch", while "is" and "yes" stay.
    static const char *suffixes[] = {"ations", "ation", "ings", "ing", "ions", "ion", "ies", "ed", "es", "s", "e", "y"};
    for (const char *suffix : suffixes) {
        const QLatin1String s(suffix);
        if (w.size() > s.size() + 2 && w.endsWith(s)) {
            w.chop(s.size());
            break;
        }
    }
    return w;
}

bool isStopWord(const QString &w)
{
    static const QSet<QString> stop {
        "a", "an", "the", "my", "your", "our", "some", "to", "of", "for", "and", "or", "in", "on", "at", "with",
        "do", "take", "make", "get", "go", "have", "i", "me", "what", "about", "next", "yet", "dont", "not",
        "am", "is", "be", "it", "its", "up", "down", "out", "off", "into", "from", "by", "before", "after",
        "day", "today", "little", "few", "more", "time", "min", "minutes", "task", "tasks", "step", "steps"};
    // Filler words that suggest() drops before scoring; search() keeps them.
    return stop.contains(w);
}

// Everyday routine words that CLDR files under other keywords. Each adds the
// word to the keywords of one emoji.
const QList<std::pair<const char *, const char *>> &routineHints()
{
    // Applied after sorting: an emoji missing from the data is skipped and a keyword is never
    // added twice. Hint words also count toward stem rarity.
    static const QList<std::pair<const char *, const char *>> hints {
        {"💧", "water"}, {"💧", "hydrate"}, {"🧘", "meditate"}, {"🧘", "breathing"}, {"🧘", "breath"},
        {"🤸", "stretch"}, {"💪", "exercise"}, {"💪", "workout"}, {"🛏", "bed"}, {"🚿", "shower"},
        {"📔", "journal"}, {"📔", "grateful"}, {"📔", "gratitude"}, {"✅", "priorities"},
        {"📝", "tasks"}, {"📝", "reflect"}, {"📖", "read"}, {"📖", "reading"}, {"📚", "study"},
        {"📚", "learn"}, {"🧑‍💻", "work"}, {"🧑‍💻", "deep"}, {"🧦", "outfit"}, {"📵", "electronics"},
        {"📵", "screens"}, {"☀", "sunlight"}, {"📬", "emails"}, {"📬", "inbox"}, {"🍳", "breakfast"},
        {"🧹", "tidy"}, {"🧹", "clean"}, {"🧹", "floor"}, {"🧹", "sweep"}, {"🧼", "wash"}, {"🧼", "face"},
        {"💧", "drink"}, {"☕", "break"}, {"📵", "turn"}, {"💬", "talk"}, {"🧴", "moisturize"},
        {"🏃", "run"}, {"🚶", "walk"}, {"🍅", "pomodoro"}, {"🔮", "visualize"}, {"💆", "break"},
        {"📎", "desk"}, {"💊", "vitamins"}, {"🥗", "lunch"},
    };
    return hints;
}

// The code points of a UnicodeSet of labels.txt: single characters, ranges
// "a-b" and sequences "{…}".
QStringList expandSet(const QString &set)
{
    QStringList out;
    const QList<uint> cps = set.toUcs4();
    // Brackets and spaces are skipped, "{…}" gives one string, "x-y" every code point from x to y
    // inclusive: "[a-c{xy}]" gives a, b, c and xy.
    for (int i = 0; i < cps.size(); ++i) {
        const uint c = cps[i];
        if (c == '[' || c == ']' || c == ' ')
            continue;
        if (c == '{') {
            QList<uint> seq;
            for (++i; i < cps.size() && cps[i] != '}'; ++i)
                seq << cps[i];
            out << QString::fromUcs4(reinterpret_cast<const char32_t *>(seq.constData()), seq.size());
            continue;
        }
        if (i + 2 < cps.size() && cps[i + 1] == '-') {
            for (uint x = c; x <= cps[i + 2]; ++x)
                out << QString::fromUcs4(reinterpret_cast<const char32_t *>(&x), 1);
            i += 2;
            continue;
        }
        out << QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    return out;
}

} // namespace

EmojiIndex::EmojiIndex(const QString &cldrDir)
{
    // A file that cannot be opened is skipped, leaving that pass's data empty.
    readCategories(cldrDir + QStringLiteral("/properties/labels.txt"));
    readAnnotations(cldrDir + QStringLiteral("/annotations/en.xml"));
    readSkinTones(cldrDir + QStringLiteral("/annotationsDerived/en.xml"));
}

const EmojiIndex &EmojiIndex::instance()
{
    // Built once, on the first call.
    static const EmojiIndex index;
    return index;
}

// Pass 1: the category and picker position of each labelled emoji, kept in
// byEmoji_ as category * 100000 + position until the entries are built.
void EmojiIndex::readCategories(const QString &labelsFile)
{
    QFile file(labelsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Counts across the whole file, only for kept emojis. Category 2 at position 37 packs to
    // 200037; floor(packed / 100000) recovers 2 while positions stay below 100000.
    int position = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 2)
            continue;
        const QString category = fields[1].trimmed();
        if (category == QLatin1String("Flags"))
            continue; // flags name countries, not activities; the picker leaves them out
        int c = categories_.indexOf(category);
        if (c < 0) {
            categories_ << category;
            c = int(categories_.size()) - 1;
        }
        for (const QString &emoji : expandSet(fields[0].trimmed())) {
            const QString key = stripSelector(emoji);
            // A repeated emoji keeps its first place; entries starting with a tone modifier
            // (U+1F3FB to U+1F3FF) are left out.
            if (!byEmoji_.contains(key) && key.toUcs4().value(0) != kToneFirst &&
                !(key.toUcs4().value(0) > kToneFirst && key.toUcs4().value(0) <= kToneFirst + 4))
                byEmoji_.insert(key, c * 100000 + position++);
        }
    }
}

// Pass 2: the names and keywords; emojis newer than the labels join the
// category of their nearest labelled neighbour by code point.
void EmojiIndex::readAnnotations(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QMap<QString, std::pair<QString, QStringList>> found; // emoji -> (name, keywords)
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("annotation"))
            continue;
        // A "tts" annotation gives the name, any other the "|"-separated keywords; both fill one
        // slot per stripped emoji, so keywords without a name leave the name empty.
        const QString cp = stripSelector(xml.attributes().value(QStringLiteral("cp")).toString());
        const bool tts = xml.attributes().value(QStringLiteral("type")) == QLatin1String("tts");
        const QString text = xml.readElementText();
        auto &slot = found[cp];
        if (tts)
            slot.first = text;
        else
            for (const QString &k : text.split(QLatin1Char('|')))
                slot.second << k.trimmed().toLower();
    }

    // Keyed by first code point only; when several labelled sequences share one, the last in key
    // order wins.
    QMap<uint, int> labelled; // first code point -> packed category/position
    for (auto it = byEmoji_.constBegin(); it != byEmoji_.constEnd(); ++it)
        labelled.insert(it.key().toUcs4().value(0), it.value());
    std::vector<std::pair<double, Entry>> ordered;
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        const QString &cp = it.key();
        const uint first = cp.toUcs4().value(0);
        double order;
        if (auto known = byEmoji_.constFind(cp); known != byEmoji_.constEnd()) {
            order = *known;
        } else {
            // An unlabelled emoji is kept only from U+1F000 up, excluding regional-indicator
            // letters and tone modifiers, and only when labels were read.
            const bool pictograph = first >= 0x1F000 && !(first >= 0x1F1E6 && first <= 0x1F1FF) &&
                                    !(first >= kToneFirst && first <= kToneFirst + 4);
            if (!pictograph || labelled.isEmpty())
                continue;
            // lowerBound gives the first labelled code point at or above; the lower one is taken
            // when nothing lies above or it is strictly closer, so ties go up.
            auto near = labelled.lowerBound(first);
            if (near == labelled.constEnd() || (near != labelled.constBegin() && near.key() - first > first - std::prev(near).key()))
                near = std::prev(near);
            // The added fraction lies between 0.5 and 0.6, placing the emoji between its neighbour
            // and the next position: neighbour 300120 and U+1FAE8 (129768, so 768) give
            // 300120.5768, category 3.
            order = near.value() + 0.5 + (first % 1000) / 10000.0;
        }
        Entry e;
        e.emoji = presented(cp);
        e.name = it.value().first;
        e.keywords = it.value().second;
        for (const QString &w : wordsOf(e.name))
            if (!e.keywords.contains(w))
                e.keywords << w;
        e.category = int(std::floor(order / 100000));
        ordered.emplace_back(order, std::move(e));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // From here byEmoji_ maps a stripped emoji to its entries_ index; a labelled emoji with no
    // annotation made no entry and is gone.
    byEmoji_.clear();
    for (auto &[order, e] : ordered) {
        byEmoji_.insert(stripSelector(e.emoji), int(entries_.size()));
        entries_.push_back(std::move(e));
    }
    for (const auto &[emoji, word] : routineHints()) {
        const int i = find(QString::fromUtf8(emoji));
        if (i >= 0 && !entries_[i].keywords.contains(QLatin1String(word)))
            entries_[i].keywords << QString::fromLatin1(word);
    }
    // stemCounts_ holds, per stem, how many entries use it in some keyword word; a set per entry
    // counts each stem once.
    for (const Entry &e : entries_) {
        QSet<QString> stems;
        for (const QString &k : e.keywords)
            for (const QString &part : k.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                stems.insert(stem(part));
        for (const QString &st : stems)
            stemCounts_[st] += 1;
    }
}

void EmojiIndex::readSkinTones(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("annotation") ||
            xml.attributes().hasAttribute(QStringLiteral("type")))
            continue;
        const QList<uint> cps = stripSelector(xml.attributes().value(QStringLiteral("cp")).toString()).toUcs4();
        // A toned emoji carries one modifier right after its first code point.
        if (cps.size() < 2 || cps[1] < kToneFirst || cps[1] > kToneFirst + 4)
            continue;
        // A second tone modifier later on means differently toned people; such sequences are
        // skipped.
        bool single = true;
        for (int i = 2; i < cps.size(); ++i)
            single = single && (cps[i] < kToneFirst || cps[i] > kToneFirst + 4);
        if (!single)
            continue;
        // Tone n is the modifier's distance from U+1F3FB plus one: U+1FFD gives "#3" after the
        // base.
        QList<uint> base = cps;
        base.removeAt(1);
        const QString baseText = QString::fromUcs4(reinterpret_cast<const char32_t *>(base.constData()), base.size());
        // Tones attach only to a base that has an entry.
        const int i = find(baseText);
        if (i < 0)
            continue;
        entries_[i].skinTones = true;
        toned_.insert(baseText + QLatin1Char('#') + QString::number(cps[1] - kToneFirst + 1),
                      QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData()), cps.size()));
    }
}

std::vector<int> EmojiIndex::inCategory(int category) const
{
    // A linear scan, so indices come out in picker order.
    std::vector<int> out;
    for (int i = 0; i < int(entries_.size()); ++i)
        if (entries_[i].category == category)
            out.push_back(i);
    return out;
}

int EmojiIndex::find(const QString &emoji) const { return byEmoji_.value(stripSelector(emoji), -1); }

QString EmojiIndex::withSkinTone(const QString &emoji, int tone) const
{
    // An out-of-range tone or a missing toned form returns the input unchanged.
    if (tone < 1 || tone > kSkinTones)
        return emoji;
    return toned_.value(stripSelector(emoji) + QLatin1Char('#') + QString::number(tone), emoji);
}

std::vector<int> EmojiIndex::search(const QString &query) const
{
    const QStringList words = wordsOf(query);
    std::vector<std::pair<int, int>> hits; // (rank, position)
    if (words.isEmpty())
        return {};
    for (int i = 0; i < int(entries_.size()); ++i) {
        int rank = 0;
        bool all = true;
        for (const QString &w : words) {
            int best = 0;
            for (const QString &k : entries_[i].keywords) {
                // Per word the best of an exact keyword (2) or a keyword, or later word of one,
                // starting with it (1); every word must hit. "red app" against keywords "red" and
                // "apple" ranks 3.
                if (k == w)
                    best = std::max(best, 2);
                else if (k.startsWith(w) || k.contains(QLatin1Char(' ') + w))
                    best = std::max(best, 1);
            }
            all = all && best > 0;
            rank += best;
        }
        if (all)
            hits.emplace_back(-rank, i);
    }
    // Sorting (-rank, index) puts higher ranks first and keeps picker order among equals.
    std::stable_sort(hits.begin(), hits.end());
    std::vector<int> out;
    out.reserve(hits.size());
    for (const auto &h : hits)
        out.push_back(h.second);
    return out;
}

// How well an emoji fits the words: per word the best of a match with the
// whole name (3), a keyword (2), a word of a longer keyword (1.5) or the same
// stem (1.2), weighed by how rare the word is among all keywords, so that
// "water" counts for more than "face".
double EmojiIndex::score(const Entry &e, const QStringList &words) const
{
    double total = 0;
    for (const QString &w : words) {
        const QString ws = stem(w);
        double best = 0;
        // The whole lower-cased name against one word, so only one-word names earn 3.
        if (e.name.toLower() == w)
            best = 3;
        for (const QString &k : e.keywords) {
            if (k == w) {
                best = std::max(best, 2.0);
                continue;
            }
            // A stem match needs at least three characters, so short stems do not match widely.
            for (const QString &part : k.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (part == w)
                    best = std::max(best, 1.5);
                else if (ws.size() >= 3 && stem(part) == ws)
                    best = std::max(best, 1.2);
            }
        }
        total += best * rarity(ws);
    }
    // Among equals, the emoji with the shorter name is the plainer picture.
    return total > 0 ? total - 0.001 * e.name.size() : 0;
}

double EmojiIndex::rarity(const QString &stemmed) const
{
    // A stem in n of N entries weighs 1 + ln((N + 1) / (n + 1)): with 3000 entries, 9 uses give
    // about 6.7, 299 about 3.3.
    const int n = stemCounts_.value(stemmed, 0);
    return 1.0 + std::log(double(entries_.size() + 1) / double(n + 1));
}

QString EmojiIndex::suggest(const QString &text) const
{
    QStringList words;
    // A text of only stop words gets no suggestion.
    for (const QString &w : wordsOf(text))
        if (!isStopWord(w))
            words << w;
    if (words.isEmpty())
        return {};
    double best = 0;
    int bestIndex = -1;
    for (int i = 0; i < int(entries_.size()); ++i) {
        const double s = score(entries_[i], words);
        // Strictly greater keeps the earlier entry on ties, and a zero score never wins, so a text
        // matching nothing returns an empty string.
        if (s > best) {
            best = s;
            bestIndex = i;
        }
    }
    return bestIndex < 0 ? QString() : entries_[bestIndex].emoji;
}

} // namespace dayloom
