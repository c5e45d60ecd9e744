#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The AI disclaimer: "ACCEPT" records the acceptance on the account and closes
// the sheet with true; leaving it any other way writes nothing.
class DisclaimerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void accept();
};

} // namespace dayloom
