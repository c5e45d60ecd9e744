/*
 * Holds the subtask sheet's index, text and receiver, and each setter emits changed. Both actions
 * end in answer, which calls editorReturned on the receiver by name.
 */
#include "CreateSubtaskState.h"

#include <QCoreApplication>

namespace dayloom {

void CreateSubtaskState::setIndex(int index)
{
    index_ = index;
    emit changed();
}

QString CreateSubtaskState::title() const
{
    // The index is 0-based, so index 0 gives "1. Subtask".
    return QString::number(index_ + 1) + QCoreApplication::translate("CreateSubtask", ". Subtask");
}

void CreateSubtaskState::setText(const QString &text)
{
    // Text is cut to 60 characters.
    const QString limited = text.left(kNameLimit);
    if (limited == text_)
        return;
    text_ = limited;
    emit changed();
}

void CreateSubtaskState::setReceiver(QObject *receiver)
{
    receiver_ = receiver;
    emit changed();
}

void CreateSubtaskState::saveChanges() { answer(text_.isEmpty() ? QVariant() : QVariant(text_)); }

void CreateSubtaskState::remove() { answer(QVariant()); }

void CreateSubtaskState::answer(const QVariant &name)
{
    // When there is no receiver, or it has been destroyed, no answer is delivered.
    if (receiver_)
        QMetaObject::invokeMethod(receiver_, "editorReturned", Q_ARG(QVariant, name));
}

} // namespace dayloom
