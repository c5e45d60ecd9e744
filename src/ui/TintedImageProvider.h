#pragma once

#include <QQuickImageProvider>

namespace dayloom {

// "image://tinted/<resource path>?<colour>" renders an SVG or PNG asset in one
// colour (its alpha kept), so single-colour icons follow the theme; without a
// colour the asset keeps its own (an SVG drawn this way needs no image
// decoder, which the splash's icon relies on to draw its first frame sooner).
// "image://tinted/glow/…" is the nine-patch of a glow (Glow.qml).
class TintedImageProvider : public QQuickImageProvider {
public:
    TintedImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Starts drawing the image of id at size on a worker thread; the first
    // request for exactly that id and size then takes it instead of drawing it
    // on the requesting thread. For an image that is known to be needed soon.
    static void prepare(const QString &id, const QSize &size);

    // The images a start asks for: the requests made from startRecording() to
    // finishRecording() are written to file, one a line, and the next start
    // hands that file to prepareListed(), which draws them ahead, one after the
    // other on one worker thread. finishRecording() also drops what was drawn
    // ahead and not asked for.
    static void startRecording();
    static void finishRecording(const QString &file);
    static void prepareListed(const QString &file);
    // Waits for what is being drawn ahead and drops what was not asked for;
    // before the application object goes, which the drawing uses.
    static void dropPrepared();
    // Whether an image of id at size is drawn ahead and not yet asked for.
    static bool hasPrepared(const QString &id, const QSize &size);

private:
    static QImage render(const QString &id, const QSize &size);
};

} // namespace dayloom
