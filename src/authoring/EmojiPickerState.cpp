/*
 * Serves the picker grid from the shared EmojiIndex. Tab, query and skin tone are the only state,
 * and each change emits gridChanged, so emojis, recentEmojis and emptyText are recomputed when
 * next read. Recents live in Preferences under one key. pick updates them before it calls the
 * receiver and pops the sheet.
 */
#include "EmojiPickerState.h"

#include "core/Preferences.h"
#include "platform/EmojiIndex.h"
#include "ui/Navigator.h"

#include <QCoreApplication>

namespace dayloom {

const QString EmojiPickerState::kRouteName = QStringLiteral("Emoji");

namespace {
const QString kRecentsKey = QStringLiteral("emojiRecents");
} // namespace

EmojiPickerState::EmojiPickerState(QObject *parent) : QObject(parent) {}

void EmojiPickerState::setReceiver(QObject *receiver)
{
    receiver_ = receiver;
    emit receiverChanged();
}

QStringList EmojiPickerState::tabIcons() const
{
    QStringList out;
    const EmojiIndex &index = EmojiIndex::instance();
    for (int c = 0; c < index.categories().size(); ++c) {
        const std::vector<int> members = index.inCategory(c);
        // A tab's icon is its category's first member; an empty category gives an empty icon.
        out << (members.empty() ? QString() : index.entries()[members.front()].emoji);
    }
    return out;
}

QStringList EmojiPickerState::tabNames() const
{
    return EmojiIndex::instance().categories();
}

void EmojiPickerState::setTab(int tab)
{
    // Reselecting the current tab does nothing unless a search is active, in which case it clears
    // the search.
    if (tab < 0 || tab >= tabNames().size() || (tab == tab_ && query_.isEmpty()))
        return;
    tab_ = tab;
    query_.clear();
    emit gridChanged();
}

void EmojiPickerState::setQuery(const QString &query)
{
    if (query == query_)
        return;
    query_ = query;
    emit gridChanged();
}

void EmojiPickerState::setSkinTone(int tone)
{
    // Valid tones run from 0 to kSkinTones inclusive, matching the samples below.
    if (tone < 0 || tone > EmojiIndex::kSkinTones || tone == skinTone_)
        return;
    skinTone_ = tone;
    emit gridChanged();
}

QStringList EmojiPickerState::toneSamples() const
{
    QStringList out;
    for (int tone = 0; tone <= EmojiIndex::kSkinTones; ++tone)
        out << EmojiIndex::instance().withSkinTone(QStringLiteral("✋"), tone);
    return out;
}

QStringList EmojiPickerState::emojis() const
{
    const EmojiIndex &index = EmojiIndex::instance();
    std::vector<int> positions;
    // A whitespace-only query counts as not searching, but the untrimmed query is what search
    // receives.
    if (!query_.trimmed().isEmpty())
        positions = index.search(query_);
    else
        positions = index.inCategory(tab_);
    QStringList out;
    out.reserve(qsizetype(positions.size()));
    for (int i : positions)
        out << index.withSkinTone(index.entries()[i].emoji, skinTone_);
    return out;
}

QStringList EmojiPickerState::recentEmojis() const
{
    return query_.trimmed().isEmpty() ? recents() : QStringList {};
}

QString EmojiPickerState::emptyText() const
{
    if (!query_.trimmed().isEmpty())
        return emojis().isEmpty() ? QCoreApplication::translate("EmojiPicker", "No results") : QString();
    return recents().isEmpty() ? QCoreApplication::translate("EmojiPicker", "No Recents") : QString();
}

QStringList EmojiPickerState::recents() { return Preferences::value(kRecentsKey).toStringList(); }

void EmojiPickerState::pick(const QString &emoji)
{
    if (emoji.isEmpty())
        return;
    QStringList recent = recents();
    // Removing before prepending moves a repeated emoji to the front instead of listing it twice.
    recent.removeAll(emoji);
    recent.prepend(emoji);
    // Capped at 20: with 20 recents and a new emoji, the oldest is dropped.
    Preferences::setValue(kRecentsKey, recent.mid(0, kRecentLimit));
    if (receiver_)
        QMetaObject::invokeMethod(receiver_, "setEmoji", Q_ARG(QString, emoji));
    Navigator *nav = Navigator::current();
    // Pops only while the picker is on top.
    if (nav && nav->topName() == kRouteName)
        nav->pop(emoji);
}

} // namespace dayloom
