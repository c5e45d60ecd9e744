#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// What the splash screen starts once its first frame is on screen. The app
// installs its launch decision; without one (tests, tools that draw the splash)
// the splash only shows.
class Launcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static void setLaunch(std::function<void()> launch);
    // The splash screen's first frame was drawn.
    Q_INVOKABLE void splashShown();
};

} // namespace dayloom
