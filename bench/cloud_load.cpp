// Not a Google Benchmark: the cloud under load on loopback. 500 users with two
// devices each (1,000 feed clients); device A of every user writes, device B
// listens to the same document. Reports the acknowledgement time of a write and
// the time until the other device hears of it (p50, p99), with 1 and 2 server
// processes (A on process 1, B on process 2). PostgreSQL flushes every commit
// to disk, as a deployed one does; each server process has its default 8
// database connections. Bounded: a few seconds a run.
//   cloud_load [users=500] [writesPerSecond=500] [seconds=10]
#include "support/CloudFixture.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Passed to every CloudServer as its database connection count, so the one-process and two-process
// runs differ only in how many processes there are.
constexpr int kConnections = 8;

// The machine's load average over the last minute.
std::string loadAverage()
{
    // If the file is missing or the read fails, the buffer stays zeroed and an empty string comes
    // back; otherwise only the first field is kept, e.g. "0.52 0.41 0.30 1/200 42" gives "0.52".
    std::FILE *f = std::fopen("/proc/loadavg", "r");
    char line[64] = {};
    if (f) {
        if (!std::fgets(line, sizeof line, f))
            line[0] = 0;
        std::fclose(f);
    }
    std::string s(line);
    return s.substr(0, s.find(' '));
}

// Converts any steady_clock duration to fractional milliseconds, so 1500 µs becomes 1.5.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the vector by value so the caller's samples stay unsorted; an empty sample set reports 0
// rather than indexing.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The index is floor(p × n) clamped to the last element: with 200 samples, p = 0.5 picks index
    // 100 and p = 0.99 picks index 198.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Blocking one-shot request on its own io_context and a new connection each call, used only during
// setup so its cost stays out of the timed phase; Beast's throwing overloads and Json::parse raise
// exceptions on network failure or a non-JSON body.
Json postSync(unsigned short port, const std::string &target, const Json &body, const std::string &token = {})
{
    asio::io_context ioc;
    beast::tcp_stream s(ioc);
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> req(http::verb::post, target, 11);
    req.set(http::field::host, "127.0.0.1");
    if (!token.empty())
        req.set(http::field::authorization, "Bearer " + token);
    req.body() = body.dump();
    req.prepare_payload();
    http::write(s, req);
    beast::flat_buffer buf;
    http::response<http::string_body> res;
    http::read(s, buf, res);
    return Json::parse(res.body());
}

// One instance collects the results of every writer and listener; all their handlers run on the
// single io_context driven by run_for on the calling thread, so the vectors and counter are
// touched without locking.
struct Stats {
    std::vector<double> ack, heard;
    int sent = 0;
};

// Device A: one keep-alive HTTP connection, one write at a time.
struct Writer : std::enable_shared_from_this<Writer> {
    // Holds references to the shared Stats and to its user's sentAt map; both are declared in run
    // before the writers vector, so they outlive every Writer.
    Writer(asio::io_context &ioc, unsigned short port, std::string token, std::string path, Stats &stats,
           std::map<long long, Clock::time_point> &sentAt)
        : stream(ioc), port(port), token(std::move(token)), path(std::move(path)), stats(stats), sentAt(sentAt) {}
    void connect() { stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port)); }
    void write(long long value)
    {
        if (busy)
            return; // the previous write is still out: this tick is skipped (counted as not sent)
        busy = true;
        req = {http::verb::post, "/v1/documents/write", 11};
        req.set(http::field::host, "127.0.0.1");
        req.set(http::field::authorization, "Bearer " + token);
        req.body() = Json {{"mutations", Json::array({Json {{"op", "merge"}, {"path", path}, {"data", {{"v", value}}}}})}}.dump();
        req.prepare_payload();
        const auto start = Clock::now();
        // The key is the global write counter n, unique across the run, which lets the listener
        // match a change to its send time; a skipped tick never gets here and so records nothing.
        sentAt[value] = start;
        ++stats.sent;
        // shared_from_this keeps the Writer alive while the request is in flight, and start is
        // captured by value so the acknowledgement time includes writing the request.
        http::async_write(stream, req, [self = shared_from_this(), start](beast::error_code ec, size_t) {
            if (ec)
                return;
            http::async_read(self->stream, self->buf, self->res, [self, start](beast::error_code ec, size_t) {
                // busy is cleared only here, after a response or a read error, so each writer has
                // at most one write outstanding.
                self->busy = false;
                // Only a 200 response counts as acknowledged; any other status counts as sent but
                // not acknowledged.
                if (!ec && self->res.result() == http::status::ok)
                    self->stats.ack.push_back(ms(Clock::now() - start));
                // The response object is reset so the next async_read parses into an empty
                // message; buf keeps any bytes already read beyond this response on the keep-alive
                // connection.
                self->res = {};
            });
        });
    }
    beast::tcp_stream stream;
    unsigned short port;
    std::string token, path;
    Stats &stats;
    std::map<long long, Clock::time_point> &sentAt;
    http::request<http::string_body> req;
    http::response<http::string_body> res;
    beast::flat_buffer buf;
    bool busy = false;
};

// Device B: a feed client listening to the user's document.
struct Listener : std::enable_shared_from_this<Listener> {
    Listener(asio::io_context &ioc, Stats &stats, std::map<long long, Clock::time_point> &sentAt)
        : ws(ioc), stats(stats), sentAt(sentAt) {}
    // Synchronous setup: connect, WebSocket handshake, then the auth message before the listen
    // message on the same stream.
    void open(unsigned short port, const std::string &token, const std::string &path)
    {
        beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws.handshake("127.0.0.1", "/v1/feed");
        ws.write(asio::buffer(Json {{"type", "auth"}, {"token", token}}.dump()));
        ws.write(asio::buffer(Json {{"type", "listen"}, {"path", path}}.dump()));
    }
    void read()
    {
        // Re-arms itself from its own handler, so one call keeps reading until the first error,
        // which ends the loop for this listener.
        ws.async_read(buf, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec)
                return;
            const Json m = Json::parse(beast::buffers_to_string(self->buf.data()));
            // Each read yields one whole message, so the buffer is emptied before the next read.
            self->buf.consume(self->buf.size());
            // The seed write sets v to -1 and counters start at 0, so the initial snapshot and any
            // change without v find no entry and are not counted.
            if (m.value("type", "") == "change" && m.contains("data")) {
                auto it = self->sentAt.find(m["data"].value("v", -1LL));
                if (it != self->sentAt.end())
                    self->stats.heard.push_back(ms(Clock::now() - it->second));
            }
            self->read();
        });
    }
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buf;
    Stats &stats;
    std::map<long long, Clock::time_point> &sentAt;
};

// Both server processes share one fresh database, so a second run never sees the documents of the
// first.
void run(int processes, int users, int rate, int seconds)
{
    const QString db = dayloom::test::Postgres::durable().freshDatabase();
    dayloom::test::CloudServer first(db, 0, kConnections);
    std::unique_ptr<dayloom::test::CloudServer> second;
    if (processes > 1)
        second = std::make_unique<dayloom::test::CloudServer>(db, 0, kConnections);
    const unsigned short portA = first.port();
    // With one process B listens on the same server A writes to; with two, a write must reach the
    // listener's process through the shared database.
    const unsigned short portB = second ? second->port() : first.port();

    asio::io_context ioc;
    Stats stats;
    // One map per user, shared by that user's writer and listener, so a listener only matches
    // values its own writer sent.
    std::vector<std::map<long long, Clock::time_point>> sentAt(static_cast<size_t>(users));
    std::vector<std::shared_ptr<Writer>> writers;
    std::vector<std::shared_ptr<Listener>> listeners;
    for (int u = 0; u < users; ++u) {
        // Setup is sequential and blocking: an anonymous session, then a set of {v: -1} so the
        // document exists before its listener subscribes.
        const Json session = postSync(portA, "/v1/auth/anonymous", Json::object());
        const std::string token = session["accessToken"];
        const std::string path = "users/" + session["user"]["uid"].get<std::string>();
        postSync(portA, "/v1/documents/write", Json {{"mutations", Json::array({Json {{"op", "set"}, {"path", path}, {"data", {{"v", -1}}}}})}}, token);
        auto w = std::make_shared<Writer>(ioc, portA, token, path, stats, sentAt[static_cast<size_t>(u)]);
        w->connect();
        writers.push_back(w);
        auto l = std::make_shared<Listener>(ioc, stats, sentAt[static_cast<size_t>(u)]);
        l->open(portB, token, path);
        l->read();
        listeners.push_back(l);
    }
    // Let every listen be registered before the clock starts.
    asio::steady_timer settle(ioc, std::chrono::seconds(2));
    // The pending listener reads keep the loop busy for these two seconds, consuming and
    // discarding the initial snapshots before timing starts.
    settle.async_wait([](beast::error_code) {});
    ioc.run_for(std::chrono::seconds(2));

    const std::string loadBefore = loadAverage();
    // Integer microseconds per tick: a rate of 500 gives 2000 µs; the rate must be at least 1.
    const auto interval = std::chrono::microseconds(1'000'000 / rate);
    asio::steady_timer tick(ioc);
    long long n = 0;
    // With the defaults 500 × 10 gives 5000 scheduled writes.
    const long long total = static_cast<long long>(rate) * seconds;
    std::function<void()> next = [&] {
        if (n >= total)
            return;
        // Round-robin over users: with 500 users at 500 writes/s each writer gets one write per
        // second, and n doubles as the written value.
        writers[static_cast<size_t>(n % users)]->write(n);
        ++n;
        // The next expiry is computed from the previous expiry, not from now, so handler latency
        // does not stretch the schedule; a late tick fires at once to catch up.
        tick.expires_at(tick.expiry() + interval);
        tick.async_wait([&](beast::error_code ec) {
            if (!ec)
                next();
        });
    };
    tick.expires_after(interval);
    // The first tick ignores its error code; later ticks stop the chain on a cancelled wait.
    tick.async_wait([&](beast::error_code) { next(); });
    // Three extra seconds after the last tick let acknowledgements and changes arrive; anything
    // later is not counted.
    ioc.run_for(std::chrono::seconds(seconds + 3));

    // sent excludes skipped ticks, so sent minus acknowledged and sent minus heard show writes
    // that got no success response or never reached the other device in time.
    std::printf("%d server process%s, %d feed clients, %d writes/s for %d s: %d sent, %zu acknowledged, %zu heard (load %s before, %s after)\n",
                processes, processes > 1 ? "es" : "", users * 2, rate, seconds, stats.sent, stats.ack.size(), stats.heard.size(),
                loadBefore.c_str(), loadAverage().c_str());
    std::printf("  acknowledged   p50 %6.1f ms  p99 %6.1f ms\n", percentile(stats.ack, 0.5), percentile(stats.ack, 0.99));
    std::printf("  other device   p50 %6.1f ms  p99 %6.1f ms\n", percentile(stats.heard, 0.5), percentile(stats.heard, 0.99));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int users = argc > 1 ? std::atoi(argv[1]) : 500;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 500;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    // The single-process run comes first, then the two-process run, each with its own servers and
    // database.
    run(1, users, rate, seconds);
    run(2, users, rate, seconds);
    return 0;
}
