#include "TintedImageProvider.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace dayloom {

namespace {
std::mutex g_mutex;
// Images drawn ahead, by preparedKey.
QHash<QString, std::shared_future<QImage>> g_prepared;
bool g_recording = false;
QStringList g_recorded; // "<width> <height> <id>", in the order first asked
// The worker drawing a listed start's images; it ends before the process does.
std::future<void> g_listedWorker;

QString preparedKey(const QString &id, const QSize &size)
{
    return QString::number(size.width()) + QLatin1Char(' ') + QString::number(size.height()) + QLatin1Char(' ') + id;
}

QSize targetSize(const QSize &requestedSize)
{
    return requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);
}
} // namespace

void TintedImageProvider::prepare(const QString &id, const QSize &size)
{
    const QSize target = targetSize(size);
    std::lock_guard lock(g_mutex);
    const QString key = preparedKey(id, target);
    if (!g_prepared.contains(key))
        g_prepared.insert(key, std::async(std::launch::async, [id, target] { return render(id, target); }).share());
}

void TintedImageProvider::startRecording()
{
    std::lock_guard lock(g_mutex);
    g_recording = true;
    g_recorded.clear();
}

void TintedImageProvider::finishRecording(const QString &file)
{
    QStringList lines;
    {
        std::lock_guard lock(g_mutex);
        if (!g_recording)
            return;
        g_recording = false;
        lines = std::exchange(g_recorded, {});
    }
    dropPrepared();
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    // Most starts ask for what the last one did: the list is then left as it is.
    if (QFile same(file); same.open(QIODevice::ReadOnly) && same.readAll() == text)
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(text);
    out.commit();
}

void TintedImageProvider::prepareListed(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    struct Job {
        QString id;
        QSize size;
        std::promise<QImage> image;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard lock(g_mutex);
        for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char(' '));
            bool okWidth = false;
            bool okHeight = false;
            const QSize size(parts.value(0).toInt(&okWidth), parts.value(1).toInt(&okHeight));
            const QString id = parts.mid(2).join(QLatin1Char(' '));
            // A line that is not one of ours is passed over.
            if (!okWidth || !okHeight || size.isEmpty() || size.width() > 4096 || size.height() > 4096 || id.isEmpty())
                continue;
            const QString key = preparedKey(id, size);
            if (g_prepared.contains(key))
                continue;
            Job job {id, size, {}};
            g_prepared.insert(key, job.image.get_future().share());
            jobs.push_back(std::move(job));
        }
    }
    if (jobs.empty())
        return;
    // One list at a time (a start reads one).
    if (g_listedWorker.valid())
        g_listedWorker.wait();
    g_listedWorker = std::async(std::launch::async, [jobs = std::move(jobs)]() mutable {
        for (Job &job : jobs)
            job.image.set_value(render(job.id, job.size));
    });
}

void TintedImageProvider::dropPrepared()
{
    QHash<QString, std::shared_future<QImage>> dropped;
    {
        std::lock_guard lock(g_mutex);
        dropped.swap(g_prepared);
    }
    if (g_listedWorker.valid())
        g_listedWorker.wait();
    for (const std::shared_future<QImage> &image : std::as_const(dropped))
        image.wait();
}

bool TintedImageProvider::hasPrepared(const QString &id, const QSize &size)
{
    std::lock_guard lock(g_mutex);
    return g_prepared.contains(preparedKey(id, targetSize(size)));
}

QImage TintedImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize target = targetSize(requestedSize);
    std::optional<std::shared_future<QImage>> prepared;
    {
        std::lock_guard lock(g_mutex);
        const QString key = preparedKey(id, target);
        if (g_recording && !g_recorded.contains(key))
            g_recorded << key;
        if (auto it = g_prepared.find(key); it != g_prepared.end()) {
            prepared = *it;
            g_prepared.erase(it);
        }
    }
    QImage image = prepared ? prepared->get() : render(id, target);
    if (size)
        *size = image.size();
    return image;
}

namespace {
// "glow/<blur>/<spread>/<corner>/<colour>": the nine-patch of Glow.qml, a box
// of corner radius <corner> (already clamped to half its shorter side) with six
// rings of fading colour around it, reaching spread + blur beyond it. Its
// corners are spread + blur + corner square; the one pixel between them
// stretches along the box's sides. A ring is a Rectangle's border around the
// box grown by g with radius corner + g, that is the points whose distance from
// the box lies within the border's width below g: each pixel's coverage of the
// rings follows from its distance, so no path is filled.
QImage renderGlow(const QString &id)
{
    const QStringList p = id.split(QLatin1Char('/'));
    const double blur = qBound(0.0, p.value(1).toDouble(), 200.0);
    const double spread = qBound(0.0, p.value(2).toDouble(), 200.0);
    const double corner = qBound(0.0, p.value(3).toDouble(), 1000.0);
    const QColor colour(QStringLiteral("#") + p.value(4));
    const double reach = spread + blur;
    const int side = 2 * int(std::ceil(reach + corner)) + 1;
    // The box, as if it were side - 2 * reach square, at the image's centre.
    const double centre = side / 2.0;
    const double half = centre - reach;
    constexpr int rings = 6;
    const double ringWidth = blur / rings + 0.5;
    double ringAlpha[rings];
    for (int i = 0; i < rings; ++i)
        ringAlpha[i] = colour.alphaF() * 0.55 * std::pow(1 - (i + 0.5) / rings, 2);
    const double fillAlpha = colour.alphaF() * 0.6;
    // How much of a pixel at signed distance d lies within distance `upTo` (one
    // pixel of antialiasing).
    const auto within = [](double d, double upTo) { return std::clamp(upTo - d + 0.5, 0.0, 1.0); };

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double qx = std::abs(x + 0.5 - centre) - (half - corner);
            const double qy = std::abs(y + 0.5 - centre) - (half - corner);
            const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner;
            // The rings in their order, then the filled box, each over what came before.
            double alpha = 0;
            for (int i = 0; i < rings; ++i) {
                const double grow = spread + blur * (i + 1) / rings;
                const double a = ringAlpha[i] * (within(d, grow) - within(d, grow - ringWidth));
                alpha = a + alpha * (1 - a);
            }
            const double a = fillAlpha * within(d, spread);
            alpha = a + alpha * (1 - a);
            const int a255 = qRound(alpha * 255);
            line[x] = qRgba(qRound(colour.red() * alpha), qRound(colour.green() * alpha), qRound(colour.blue() * alpha), a255);
        }
    }
    return image;
}
} // namespace

QImage TintedImageProvider::render(const QString &id, const QSize &target)
{
    if (id.startsWith(QLatin1String("glow/")))
        return renderGlow(id);
    const qsizetype q = id.lastIndexOf(QLatin1Char('?'));
    const QString path = QStringLiteral(":/") + (q < 0 ? id : id.left(q));
    const std::optional<QColor> colour =
        q < 0 ? std::nullopt : std::optional(QColor(QStringLiteral("#") + id.mid(q + 1)));

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(target)));
    } else {
        p.drawImage(QRect(QPoint(0, 0), target), QImage(path));
    }
    if (colour) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), *colour);
    }
    p.end();
    return image;
}

} // namespace dayloom
