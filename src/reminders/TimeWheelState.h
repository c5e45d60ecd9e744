#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The time-of-day wheels: an hour wheel (00–23 with the 24-hour format "Hm",
// otherwise 1–12 beside an AM/PM wheel) and a minute wheel (00–59). Turning a
// wheel sets the time and emits picked(); setting the time from code does not.
class TimeWheelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reminder screens")
    Q_PROPERTY(bool is24Hour READ is24Hour CONSTANT)
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
    Q_PROPERTY(QStringList minuteLabels READ minuteLabels CONSTANT)
    Q_PROPERTY(QStringList periodLabels READ periodLabels CONSTANT)
    Q_PROPERTY(int hourIndex READ hourIndex NOTIFY timeChanged)
    Q_PROPERTY(int minuteIndex READ minute NOTIFY timeChanged)
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY timeChanged)
public:
    // is24Hour: the app's hour format is "Hm".
    TimeWheelState(bool is24Hour, int hour, int minute, QObject *parent = nullptr);

    bool is24Hour() const { return is24Hour_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    void setTime(int hour, int minute);

    QStringList hourLabels() const;
    QStringList minuteLabels() const;
    QStringList periodLabels() const;
    int hourIndex() const;
    int periodIndex() const { return hour_ >= 12 ? 1 : 0; }

    // A wheel came to rest on an index.
    Q_INVOKABLE void pickHour(int index);
    Q_INVOKABLE void pickMinute(int index);
    Q_INVOKABLE void pickPeriod(int index);

signals:
    void timeChanged();
    void picked();

private:
    void pick(int hour, int minute);

    bool is24Hour_;
    int hour_;
    int minute_;
};

} // namespace dayloom
