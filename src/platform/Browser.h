#pragma once

#include <QUrl>
#include <functional>

namespace dayloom {

// Opening web addresses in the system browser.
class Browser {
public:
    // Answers whether the address was handed to the browser; only http(s)
    // addresses are opened.
    static bool open(const QUrl &url);
    // Replaces the system browser (tests record the addresses); an empty
    // function restores it.
    static void setOpener(std::function<bool(const QUrl &)> opener);
};

} // namespace dayloom
