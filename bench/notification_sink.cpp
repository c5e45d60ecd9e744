// A notification service on the session bus that shows nothing: prints one line
// per Notify call, "<wall-clock ms since the epoch> <summary>", and answers with
// increasing ids. scripts/measure-background reads when a reminder arrived.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QVariantMap>
#include <cstdio>

class Sink : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary, const QString &,
                const QStringList &, const QVariantMap &, int)
    {
        std::printf("%lld %s\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), qPrintable(summary));
        std::fflush(stdout);
        return replacesId != 0 ? replacesId : ++last_;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    uint last_ = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Sink sink;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &sink, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_sink: cannot serve on the session bus\n");
        return 1;
    }
    return QCoreApplication::exec();
}

#include "notification_sink.moc"
