#pragma once

#include "model/Routine.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The notes of one step of a run, edited in a full-height sheet. "SAVE NOTES"
// stores the trimmed text on the step and writes the step; closing the sheet
// otherwise discards the edit.
class WriteNoteScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened from the notes box of a step")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY textChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    Q_PROPERTY(int maxLines READ maxLines CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    static const QString kRouteName; // "Notes"
    static const QString kScreen;    // "WriteNoteScreen"
    static constexpr int kMaxLength = 2500;
    static constexpr int kMaxLines = 12;

    // The routine (whose step list holds the step) must outlive the sheet; the
    // run that opens it lies beneath it.
    WriteNoteScreenState(Routine &routine, RoutineStepPtr step, bool routineAlarm, QObject *parent = nullptr);

    QString text() const { return text_; }
    // Keeps at most kMaxLength characters.
    void setText(const QString &text);
    QString counterText() const;
    int maxLength() const { return kMaxLength; }
    int maxLines() const { return kMaxLines; }
    bool saving() const { return saving_; }
    const RoutineStepPtr &step() const { return step_; }

    // "SAVE NOTES".
    Q_INVOKABLE void save();
    QCoro::Task<void> saveNotes();

    // Shows the sheet for the step on the current navigator; completes when it closes.
    static QCoro::Task<void> open(Routine &routine, RoutineStepPtr step, bool routineAlarm);

signals:
    void textChanged();
    void savingChanged();

private:
    Routine &routine_;
    RoutineStepPtr step_;
    bool routineAlarm_;
    QString text_;
    bool saving_ = false;
};

} // namespace dayloom
