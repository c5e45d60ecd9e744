#include "Launcher.h"

namespace dayloom {

namespace {
std::function<void()> &installed()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void Launcher::setLaunch(std::function<void()> launch) { installed() = std::move(launch); }

void Launcher::splashShown()
{
    if (installed())
        installed()();
}

} // namespace dayloom
