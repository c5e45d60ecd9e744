#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// One lesson page's sentences, revealed one tap at a time: the slot just shown is
// fully visible, those before it dimmed to 0.3, the rest hidden. An extra element
// takes a slot of its own and is revealed like a sentence.
class InteractiveTextState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int slotCount READ slotCount NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList opacities READ opacities NOTIFY changed)
public:
    static constexpr int kFirstRevealMs = 600;
    static constexpr double kReadOpacity = 0.3;

    explicit InteractiveTextState(QObject *parent = nullptr);

    // One slot per sentence (an extra element has an empty sentence at its place).
    // Shows the first slot 600 ms later.
    Q_INVOKABLE void setup(int count);
    int slotCount() const { return int(opacities_.size()); }
    int current() const { return current_; }
    QVariantList opacities() const { return opacities_; }
    // Relative heights for the slots: the given ones when they match, else all 1.
    Q_INVOKABLE static QVariantList slotHeights(const QVariantList &given, int slotCount);

    // The shared font size of a page's sentences: the largest size up to `maximum`
    // at which every sentence fits its slot in at most four lines. widthsAtMaximum
    // are the sentences' one-line widths at the maximum size.
    static int sharedFontSize(const QVariantList &widthsAtMaximum, double slotWidth, const QVariantList &slotHeights,
                              int maximum = 50);
    // The same for sentences set in the heaviest weight of a font family.
    Q_INVOKABLE static int fitSentences(const QStringList &sentences, const QString &family, double slotWidth,
                                        const QVariantList &slotHeights, int maximum = 50);

    // A tap anywhere: the next slot, or the page's end.
    Q_INVOKABLE void tap();

signals:
    void changed();
    // The next slot is being shown; `current` is the slot shown until now.
    void revealed(int current);
    void finished();

private:
    void show(int slot);

    QVariantList opacities_;
    int current_ = -1;
    QTimer firstReveal_;
};

} // namespace dayloom
