#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom::glanceboard {

// The widget's background intent: hands a URL to Dayloom's background handler
// for an app group without opening Dayloom. Run from the command line as
// `glanceboard --intent background [--url URL] [--app-group GROUP]`.
class BackgroundIntent {
public:
    static constexpr const char *kTitle = "Glanceboard Background Intent";
    static constexpr const char *kUrlTitle = "Widget URI";
    static constexpr const char *kAppGroupTitle = "AppGroup";

    BackgroundIntent() = default;
    BackgroundIntent(std::optional<QUrl> url, std::optional<QString> appGroup)
        : url(std::move(url)), appGroup(std::move(appGroup))
    {
    }

    // Hands both parameters to the widget bridge's background worker and waits
    // for it. Without an app group nothing is handed over (a log line says so);
    // the worker's failures propagate.
    QCoro::Task<void> perform() const;

    std::optional<QUrl> url;
    std::optional<QString> appGroup;
};

} // namespace dayloom::glanceboard
