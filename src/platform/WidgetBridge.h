#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace dayloom {

// The app's side of the home-screen widget: texts saved under a key of the
// app-group store, and reload requests for a widget kind. A running widget
// listens on a local socket named after its kind and the app-group folder, so a
// request reaches exactly the widget that reads the same store.
class WidgetBridge {
public:
    // The app group whose store saveWidgetData writes ("group.app.dayloom" by default).
    static void setAppGroupId(const QString &group);
    static QString appGroupId();

    // Saves text under key in the app group's store; raises AppGroupError.
    static void saveWidgetData(const QString &key, const QString &text);
    // Asks a running widget of this kind to reload its timeline. Answers whether
    // a widget received the request (false when none is running).
    static bool updateWidget(const QString &kind);

    // The widget's side: onReload runs on the event loop for every request for
    // this kind until the returned listener is destroyed. Answers null (after a
    // log line) when the socket cannot be opened.
    static std::unique_ptr<QObject> listenForReload(const QString &kind, std::function<void()> onReload);
    // The local socket name of a widget kind for the current app-group folder.
    static QString socketName(const QString &kind);
};

} // namespace dayloom
