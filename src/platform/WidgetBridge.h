#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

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

    // Widget launches: the query item a widget adds to the link it opens, so the
    // app can tell a tap on the widget from other links.
    static constexpr const char *kLaunchMarker = "widgetLaunch";
    static QUrl markAsWidgetLaunch(QUrl link);
    static bool isWidgetLaunch(const QUrl &link);

    // The background worker: hands a URL (or none) to the app's background
    // handler for an app group without opening the app. Answers whether a handler
    // received it (false when the app registered none). Raises
    // std::invalid_argument for an empty app group.
    static bool runBackgroundWorker(const std::optional<QUrl> &url, const QString &appGroup);
    // The app's side: handler runs on the event loop for every URL handed over
    // for the app group until the returned listener is destroyed; null (after a
    // log line) when the socket cannot be opened.
    static std::unique_ptr<QObject> listenForBackground(const QString &appGroup,
                                                        std::function<void(std::optional<QUrl>)> handler);
};

} // namespace dayloom
