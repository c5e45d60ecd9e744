#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// What the lesson asks of the rating prompts, which live in a later subsystem;
// the app installs them. Without them the lesson has no rating page.
struct LessonHooks {
    std::function<bool()> canPromptRating;                    // for the signed-in account
    std::function<void(const QString &)> showNativeRatingPrompt; // with the location

    static LessonHooks &instance();
    static void reset();
};

// The procrastination lesson: a title card and text pages revealed sentence by
// sentence; one page asks for a store rating when that may still be asked.
class LessonViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(double progress READ progress NOTIFY pageChanged)
    Q_PROPERTY(bool includesRating READ includesRating CONSTANT)
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
public:
    static const QString kRatingLocation; // "procrastination guide"
    static constexpr int kBackMs = 400;
    static constexpr int kRatingDelayMs = 1400;

    // Whether the rating page is included is decided here, once.
    explicit LessonViewState(QObject *parent = nullptr);

    int pageIndex() const { return pageIndex_; }
    int pageCount() const { return int(pages_.size()); }
    double progress() const { return double(pageIndex_ + 1) / pageCount(); }
    bool includesRating() const { return includesRating_; }
    // Each page: kind ("title" or "text"), sentences, line heights, the index of
    // the extra element among the slots (-1: none) and whether it is the rating page.
    QVariantList pages() const { return pages_; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void close();
    // A text page revealed the slot after `current`.
    Q_INVOKABLE void revealed(int page, int current);
    // The tap after a text page's last sentence.
    Q_INVOKABLE void pageFinished(int page);

signals:
    void pageChanged();
    void ratingRequested();

private:
    QVariantList pages_;
    int pageIndex_ = 0;
    bool includesRating_ = false;
    bool ratingAsked_ = false;
    QTimer ratingTimer_;
};

} // namespace dayloom
