#pragma once

#include <QObject>
#include <QUrl>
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
    // The splash's icon (an image URL) and the pixels it is drawn at.
    Q_PROPERTY(QUrl splashIcon READ splashIcon CONSTANT)
    Q_PROPERTY(int splashIconPixels READ splashIconPixels CONSTANT)
public:
    using QObject::QObject;
    static void setLaunch(std::function<void()> launch);
    // Draws the splash's icon on a worker thread ahead of the splash, which then
    // takes it instead of drawing it while its first frame waits.
    static void prepareSplash();
    static QUrl splashIcon();
    static int splashIconPixels() { return 140; }
    // The splash screen's first frame was drawn.
    Q_INVOKABLE void splashShown();
};

} // namespace dayloom
