#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The emoji picker sheet: the recently used emojis first ("No Recents" while
// there are none), one tab per CLDR category, a search over the English
// keywords and a skin-tone choice. Picking hands the emoji to the receiver's
// setEmoji(emoji), remembers it as recent and closes the picker.
class EmojiPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *receiver READ receiver WRITE setReceiver NOTIFY receiverChanged)
    Q_PROPERTY(QStringList tabIcons READ tabIcons CONSTANT)
    Q_PROPERTY(QStringList tabNames READ tabNames CONSTANT)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY gridChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY gridChanged)
    Q_PROPERTY(int skinTone READ skinTone WRITE setSkinTone NOTIFY gridChanged)
    Q_PROPERTY(QStringList toneSamples READ toneSamples CONSTANT)
    Q_PROPERTY(QStringList emojis READ emojis NOTIFY gridChanged)
    Q_PROPERTY(QStringList recentEmojis READ recentEmojis NOTIFY gridChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY gridChanged)
public:
    static constexpr int kColumns = 10;
    static constexpr int kRecentLimit = 20;
    static const QString kRouteName; // "Emoji"

    explicit EmojiPickerState(QObject *parent = nullptr);

    QObject *receiver() const { return receiver_; }
    void setReceiver(QObject *receiver);
    // One tab per CLDR category.
    QStringList tabIcons() const;
    QStringList tabNames() const;
    int tab() const { return tab_; }
    void setTab(int tab);
    const QString &query() const { return query_; }
    void setQuery(const QString &query);
    int skinTone() const { return skinTone_; }
    void setSkinTone(int tone);
    // The hand in the six tones (none, light .. dark).
    QStringList toneSamples() const;
    // The grid: the search results while searching, else the chosen category,
    // with the chosen skin tone applied where CLDR has it.
    QStringList emojis() const;
    // The recents shown above the grid (none while searching).
    QStringList recentEmojis() const;
    // "No Recents" above the grid, "No results" for a search without hits.
    QString emptyText() const;

    Q_INVOKABLE void pick(const QString &emoji);

    // Most recent first, kept in the device preferences.
    static QStringList recents();

signals:
    void receiverChanged();
    void gridChanged();

private:
    QPointer<QObject> receiver_;
    int tab_ = 0;
    QString query_;
    int skinTone_ = 0;
};

} // namespace dayloom
