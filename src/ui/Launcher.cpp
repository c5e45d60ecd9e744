/*
 * Holds the app's launch callback until the splash reports its first frame, and names and
 * pre-renders the splash icon through the tinted image provider at 140 pixels square.
 */
#include "Launcher.h"

#include "TintedImageProvider.h"

namespace dayloom {

namespace {
const QString kSplashIconId = QStringLiteral("assets/icon/icon.svg");

std::function<void()> &installed()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void Launcher::setLaunch(std::function<void()> launch) { installed() = std::move(launch); }

QUrl Launcher::splashIcon() { return QUrl(QStringLiteral("image://tinted/") + kSplashIconId); }

void Launcher::prepareSplash()
{
    TintedImageProvider::prepare(kSplashIconId, QSize(splashIconPixels(), splashIconPixels()));
}

void Launcher::splashShown()
{
    // Without an earlier setLaunch this call does nothing.
    if (installed())
        installed()();
}

} // namespace dayloom
