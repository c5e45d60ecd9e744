#pragma once

#include "Provider.h"
#include "RountineWidgetView.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dayloom::glanceboard {

// What the desktop's home screen does for the widget: asks the provider for a
// timeline when the widget starts, when Dayloom asks for a reload and again
// after each entry (once a minute), shows the entry (the placeholder while
// the feed is missing or damaged), opens the tap link, and keeps the window's
// place and the choice to start at login.
class GlanceboardHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget's main")
    Q_PROPERTY(dayloom::glanceboard::RountineWidgetView *view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool autostart READ autostart WRITE setAutostart NOTIFY autostartChanged)
    Q_PROPERTY(QPoint position READ position WRITE setPosition NOTIFY positionChanged)
public:
    static constexpr int kRefreshMs = 60 * 1000;
    static constexpr int kWidth = 364;
    static constexpr int kHeight = 170;

    explicit GlanceboardHost(bool dark, QObject *parent = nullptr);
    ~GlanceboardHost() override;

    // Listens for Dayloom's reload requests; false when the socket could not be opened.
    bool listen();
    void reload();
    RountineWidgetView *view() const { return view_; }

    // The XDG autostart entry ($XDG_CONFIG_HOME/autostart/glanceboard.desktop).
    static QString autostartPath();
    // The entry's text, starting the program at `program`.
    static QString autostartEntry(const QString &program);
    bool autostart() const;
    void setAutostart(bool on);

    QPoint position() const;
    void setPosition(QPoint p);

    // Opens a tap link: through the desktop's handler of its scheme when one is
    // registered, else by handing it to a `dayloom` found beside this program
    // or on the PATH.
    static bool openLink(const QUrl &url);

signals:
    void viewChanged();
    void autostartChanged();
    void positionChanged();

private:
    bool dark_;
    Provider provider_;
    RountineWidgetView *view_ = nullptr;
    std::unique_ptr<QObject> listener_;
    QTimer refresh_;
};

} // namespace dayloom::glanceboard
