// dayloom-cloud: the server that keeps accounts and documents for many devices.
#include "Server.h"

#include "core/Log.h"
#include "platform/FunctionsBackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

using namespace dayloom;
using namespace dayloom::cloud;

namespace {

// Read end of a pipe: the signal handlers write one byte to the write end, and a timer on the
// event loop polls the read end.
int quitPipe[2];

// Runs one server function for the network side and reports through done, with an empty code and
// message on success. A FunctionsError passes its own code, any other std::exception becomes
// "internal", and the answer is null in both error cases.
QCoro::Task<void> runFunction(std::string name, Json request,
                              std::function<void(Json, std::string, std::string)> done)
{
    try {
        // A request that is not a map in tagged JSON gives the function an empty argument map
        // rather than an error.
        const Value v = fromTaggedJson(request);
        // Named before the wait: g++ 12 destroys a conditional's temporary
        // inside a co_await expression twice.
        ValueMap arguments = v.isMap() ? v.toMap() : ValueMap {};
        QString function = QString::fromStdString(name);
        // Resumes on the thread that owns the functions layer, because callFunction queues this
        // coroutine onto qApp.
        ValueMap answer = co_await FunctionsBackend::instance().call(std::move(function), std::move(arguments));
        done(toTaggedJson(Value(std::move(answer))), {}, {});
    } catch (const FunctionsError &e) {
        done(nullptr, e.code().toStdString(), e.what());
    } catch (const std::exception &e) {
        done(nullptr, "internal", e.what());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dayloom-cloud"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dayloom cloud server: accounts, documents and the change feed."));
    parser.addHelpOption();
    const QCommandLineOption db({QStringLiteral("d"), QStringLiteral("database")},
                                QStringLiteral("libpq connection string (default: $DAYLOOM_CLOUD_DATABASE)."), QStringLiteral("conninfo"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Port (default 8420; 0: any free port)."),
                                  QStringLiteral("port"), QStringLiteral("8420"));
    const QCommandLineOption threads(QStringLiteral("threads"), QStringLiteral("Network threads (default 2)."), QStringLiteral("n"),
                                     QStringLiteral("2"));
    const QCommandLineOption connections(QStringLiteral("connections"), QStringLiteral("Database connections (default 8)."),
                                         QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption outbox(QStringLiteral("outbox"), QStringLiteral("Folder for password-reset mails (default ./outbox)."),
                                   QStringLiteral("dir"), QStringLiteral("outbox"));
    parser.addOptions({db, address, port, threads, connections, outbox});
    parser.process(app);

    ServerOptions options;
    // The --database flag wins over the environment variable; with neither set, conninfo stays
    // empty.
    options.conninfo = (parser.isSet(db) ? parser.value(db) : qEnvironmentVariable("DAYLOOM_CLOUD_DATABASE")).toStdString();
    options.address = parser.value(address).toStdString();
    // toUInt answers 0 for text that is not a number, which the server treats as any free port.
    options.port = static_cast<unsigned short>(parser.value(port).toUInt());
    options.networkThreads = parser.value(threads).toInt();
    options.databaseConnections = parser.value(connections).toInt();
    options.service.outboxDir = parser.value(outbox);
    // Called from the server's threads; the work is queued to the application object so that the
    // function runs inside its event loop.
    options.callFunction = [](std::string name, Json request, std::function<void(Json, std::string, std::string)> done) {
        // The name, request and callback are moved into the queued lambda so they outlive the
        // network thread's call.
        QMetaObject::invokeMethod(qApp, [name = std::move(name), request = std::move(request), done = std::move(done)] {
            runFunction(name, request, done);
        }, Qt::QueuedConnection);
    };

    // The server answers with its own functions, whatever the settings say
    // about a cloud.
    FunctionsBackend::install(std::make_unique<EmbeddedFunctionsBackend>());

    Server server(options);
    unsigned short bound = 0;
    try {
        // start() creates the tables and begins serving; any exception it throws ends the process
        // with status 1 before the event loop runs.
        bound = server.start();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dayloom-cloud: cannot start: %s\n", e.what());
        return 1;
    }
    // Prints the bound port, not the requested one, so a request for port 0 still shows the real
    // port.
    std::printf("dayloom-cloud listening on %s:%u\n", options.address.c_str(), bound);
    // Flushed at once, because stdout may be fully buffered when it is not a terminal and a reader
    // of this line would otherwise wait.
    std::fflush(stdout);

    // SIGINT and SIGTERM end the event loop through a pipe.
    if (::pipe(quitPipe) == 0) {
        // The handler only writes a byte; quitting happens later on the event loop thread, when
        // the timer sees that byte.
        std::signal(SIGINT, [](int) { (void)!::write(quitPipe[1], "q", 1); });
        std::signal(SIGTERM, [](int) { (void)!::write(quitPipe[1], "q", 1); });
        QTimer *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [] {
            pollfd fd {quitPipe[0], POLLIN, 0};
            // A zero timeout makes this check non-blocking, so the timer never stalls the loop.
            if (::poll(&fd, 1, 0) > 0)
                QCoreApplication::quit();
        });
        // Checks every 100 ms, so a signal ends the loop within about that time. If pipe() fails,
        // no handlers are installed and the signals keep their default action.
        poll->start(100);
    }
    const int rc = app.exec();
    // Stops the server only after the event loop has returned.
    server.stop();
    return rc;
}
