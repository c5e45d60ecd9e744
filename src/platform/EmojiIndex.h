#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace dayloom {

// The emojis of Unicode CLDR with their English names and keywords, in picker
// order and grouped into the CLDR categories, with the skin-tone variants CLDR
// names. Read once from the CLDR data folder (annotations, derived annotations
// and the category labels). Also picks the emoji that fits a short text best.
class EmojiIndex {
public:
    struct Entry {
        QString emoji;        // as drawn (text-default symbols carry U+FE0F)
        QString name;         // the CLDR short name, "shower"
        QStringList keywords; // lower case, the name's words included
        int category = 0;
        bool skinTones = false;
    };

    static constexpr int kSkinTones = 5;
    static constexpr const char *kDefaultCldrDir = "/usr/share/unicode/cldr/common";

    // Reads the data under cldrDir; an unreadable folder gives an empty index.
    explicit EmojiIndex(const QString &cldrDir = QString::fromLatin1(kDefaultCldrDir));
    // The process-wide index of the installed CLDR data, read on first use.
    static const EmojiIndex &instance();

    const std::vector<Entry> &entries() const { return entries_; }
    const QStringList &categories() const { return categories_; }
    // Positions in entries() of one category, in picker order.
    std::vector<int> inCategory(int category) const;
    // Positions of the emojis whose name or a keyword starts with every word of
    // the query, the best first (whole-word matches before prefixes).
    std::vector<int> search(const QString &query) const;
    // The entry of an emoji (with or without U+FE0F), or -1.
    int find(const QString &emoji) const;
    // The emoji with skin tone 1..5 (light .. dark); tone 0 or an emoji without
    // tones answers the emoji itself.
    QString withSkinTone(const QString &emoji, int tone) const;

    // The emoji whose English keywords best match the words of a step or task
    // name ("Take a shower" -> shower), or an empty text when no word matches.
    QString suggest(const QString &text) const;

private:
    void readCategories(const QString &labelsFile);
    void readAnnotations(const QString &file);
    void readSkinTones(const QString &derivedFile);
    double score(const Entry &e, const QStringList &words) const;
    double rarity(const QString &stemmed) const;

    std::vector<Entry> entries_;
    QStringList categories_;
    QHash<QString, int> byEmoji_;   // without U+FE0F
    QHash<QString, QString> toned_; // base + "#" + tone -> toned emoji
    QHash<QString, int> stemCounts_; // keyword stem -> how many emojis have it
};

} // namespace dayloom
