#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The sheet that names one subtask. "SAVE CHANGES" hands the entered name to
// the receiver's editorReturned(name), or null when the field is empty; the
// trash icon hands null. The receiver closes the sheet.
class CreateSubtaskState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QObject *receiver READ receiver WRITE setReceiver NOTIFY changed)
public:
    static constexpr int kNameLimit = 60;

    using QObject::QObject;
    int index() const { return index_; }
    void setIndex(int index);
    QString title() const;
    const QString &text() const { return text_; }
    void setText(const QString &text);
    QObject *receiver() const { return receiver_; }
    void setReceiver(QObject *receiver);

    Q_INVOKABLE void saveChanges();
    Q_INVOKABLE void remove();

signals:
    void changed();

private:
    void answer(const QVariant &name);

    int index_ = 0;
    QString text_;
    QPointer<QObject> receiver_;
};

} // namespace dayloom
