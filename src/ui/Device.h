#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// Device facilities that QML controls reach: the haptic tap and the log.
class Device : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void lightImpact();
    Q_INVOKABLE void print(const QString &line);
};

} // namespace dayloom
