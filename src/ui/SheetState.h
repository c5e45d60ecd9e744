#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// The state of the "Are you sure?" confirmation sheet and of PositivePopup: one
// button whose action the caller gives (the action closes the sheet where needed).
class ConfirmSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Utils")
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(bool positive READ positive CONSTANT)
public:
    ConfirmSheetState(std::function<void()> action, QString buttonText, bool positive, QObject *parent = nullptr)
        : QObject(parent), action_(std::move(action)), buttonText_(std::move(buttonText)), positive_(positive)
    {
    }
    QString buttonText() const { return buttonText_; }
    bool positive() const { return positive_; }
    Q_INVOKABLE void confirm()
    {
        if (action_)
            action_();
    }

private:
    std::function<void()> action_;
    QString buttonText_;
    bool positive_;
};

} // namespace dayloom
