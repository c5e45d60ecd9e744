#pragma once

#include "model/Providers.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// One row of a step's checklist: "N. name", ticked or not. The tick reports the
// new state; the row opens the subtask editor, whose answer renames the subtask
// (as a new, unticked subtask without id) or, when empty, removes it.
class SubtaskButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the checklist that shows the subtask")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool done READ done CONSTANT)
    Q_PROPERTY(bool editable READ editable CONSTANT)
public:
    static const QString kEditorRoute;  // "Subtask"
    static const QString kEditorScreen; // "CreateSubtask"

    // index: the subtask's position in the provider's list.
    SubtaskButtonState(int index, SubtaskPtr subtask, bool done, SubtaskProvider *provider,
                       std::function<void(bool)> onToggle, QObject *parent = nullptr);

    QString label() const;
    bool done() const { return done_; }
    // Whether the subtask editor is part of this build.
    bool editable() const;

    // The check icon.
    Q_INVOKABLE void toggle();
    // The row: the editor in a modal sheet, for this index and pre-filled with the
    // name. It is handed this object as "receiver" and answers through editorReturned.
    Q_INVOKABLE void edit();
    // The editor's answer: a text, or null / an empty text for none. Closes the sheet.
    Q_INVOKABLE void editorReturned(const QVariant &name);
    void applyEditorResult(const std::optional<QString> &name);

private:
    int index_;
    SubtaskPtr subtask_;
    bool done_;
    QPointer<SubtaskProvider> provider_;
    std::function<void(bool)> onToggle_;
};

} // namespace dayloom
