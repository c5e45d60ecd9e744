#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "core/LocalDateTime.h"

namespace dayloom {

// The pause after the quiz: a bar fills over 12 s while a message changes every
// 4 s; at 12 s the done action runs, once. Time is read from Clock, so tests move
// it by hand and call refresh().
class AnimatedLoadingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY refreshed)
    Q_PROPERTY(int messageIndex READ messageIndex NOTIFY refreshed)
    Q_PROPERTY(QString message READ message NOTIFY refreshed)
    Q_PROPERTY(QStringList messages READ messages CONSTANT)
    Q_PROPERTY(bool finished READ finished NOTIFY refreshed)
public:
    static constexpr int kDurationMs = 12000;
    static constexpr int kMessageMs = 4000;
    static constexpr int kTickMs = 50;

    explicit AnimatedLoadingScreenState(QObject *parent = nullptr) : AnimatedLoadingScreenState({}, parent) {}
    explicit AnimatedLoadingScreenState(std::function<void()> onDone, QObject *parent = nullptr);

    double progress() const;
    int messageIndex() const;
    QString message() const { return messages().value(messageIndex()); }
    QStringList messages() const;
    bool finished() const { return finished_; }
    // Reads the clock, redraws, and runs the done action when 12 s have passed.
    Q_INVOKABLE void refresh();
    // Stops the ticking timer (tests that drive refresh() themselves).
    void stopTicking() { timer_.stop(); }

signals:
    void refreshed();
    void done();

private:
    std::int64_t elapsedMs() const;

    std::function<void()> onDone_;
    LocalDateTime start_;
    bool finished_ = false;
    QTimer timer_;
};

} // namespace dayloom
