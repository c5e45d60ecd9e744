/*
 * Serves the cloud API over HTTP and a WebSocket change feed. Each accepted connection becomes an
 * HttpSession on its own strand. Its request is parsed and routed by target, its database work is
 * posted to DbPool, and the answer is posted back to the connection's executor. DbPool threads
 * each own a database connection and a CloudService. A feed upgrade becomes a WsSession that signs
 * in, registers listens in the Hub and receives the messages a separate thread builds from
 * PostgreSQL notifications. Server::start migrates, builds the pool, waits until the feed thread
 * listens, then opens the port. stop closes the acceptor and joins the network threads, the feed
 * thread and the pool, in that order.
 */
#include "Server.h"

#include "core/Log.h"
#include "platform/DocumentStore.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <thread>

namespace dayloom::cloud {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

QString qs(const std::string &s) { return fromUtf8Exact(s); }

void log(const std::string &line) { Log::print(QString::fromStdString("cloud: " + line)); }

// The shape of every refusal. The feed code reads it back as body["error"]["code"].
Json errorJson(const std::string &code, const std::string &message)
{
    return Json {{"error", Json {{"code", code}, {"message", message}}}};
}

// Runs body against the service and turns every failure into an answer.
struct Outcome {
    int status = 200;
    Json body;
};

// A null service means the pool could not connect, so the answer is 503. The catch order matters:
// ApiError and pg::Error are both runtime_errors and must be caught before the std::exception
// fallback.
Outcome runGuarded(CloudService *service, const std::function<Json(CloudService &)> &body)
{
    if (!service)
        return {503, errorJson("unavailable", "The database cannot be reached.")};
    try {
        return {200, body(*service)};
    } catch (const ApiError &e) {
        return {e.status(), errorJson(e.code(), e.what())};
    } catch (const pg::Error &e) {
        log(std::string("database error: ") + e.what());
        // Database failures are logged in full, but the client gets only a generic 503 and never
        // sees the message PostgreSQL produced.
        return {503, errorJson("unavailable", "The database failed; try again.")};
    } catch (const Json::exception &e) {
        // A JSON access failure, such as a missing key or a wrong type in a request, is blamed on
        // the client: 400 with the library's message.
        return {400, errorJson("invalid-argument", e.what())};
    } catch (const std::exception &e) {
        log(std::string("internal error: ") + e.what());
        return {500, errorJson("internal", "Internal error.")};
    }
}

// Database work: a fixed set of connections, each on a thread of its own,
// taking jobs in arrival order. Document writes are grouped: a connection
// that takes a write takes the other writes waiting behind it too and
// commits them together (group commit), so a burst costs one flush to disk
// instead of one each; every request is answered only after its commit.
class DbPool {
public:
    using Job = std::function<void(CloudService *)>; // null: the database cannot be reached
    struct Write {
        std::string token;
        Json body;                       // {"mutations": [...]}
        std::function<void(Outcome)> done; // {"results": [...]} or the failure
    };
    // Caps the mutations one group commit takes from the queue. A single write larger than this
    // still runs, alone, because takeWrites always keeps the first write.
    static constexpr size_t kMaxBatchMutations = 500;

    // The threads start at once, but each one opens its database connection lazily inside run, so
    // building the pool never touches the database.
    DbPool(const std::string &conninfo, const ServiceOptions &options, int size) : conninfo_(conninfo), options_(options)
    {
        for (int i = 0; i < size; ++i)
            threads_.emplace_back([this] { run(); });
    }
    // stopping_ is set under the lock before waking everyone. run returns only once the queue is
    // empty, so jobs already queued are still carried out before the joins finish.
    ~DbPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto &t : threads_)
            t.join();
    }
    // Jobs run in arrival order; one idle thread is woken for each.
    void post(Job job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(Entry {std::move(job), nullptr});
        }
        wake_.notify_one();
    }
    void postWrite(Write write)
    {
        {
            std::lock_guard lock(mutex_);
            // The write sits in the same queue as plain jobs. It is held through a shared_ptr so
            // takeWrites can move it out of later entries.
            jobs_.push_back(Entry {nullptr, std::make_shared<Write>(std::move(write))});
        }
        wake_.notify_one();
    }

private:
    struct Entry {
        Job job;
        std::shared_ptr<Write> write;
    };

    // A body without a mutations list counts as zero, so it fits in any batch. runWrites later
    // refuses it with 400.
    static size_t sizeOf(const Write &w)
    {
        const auto it = w.body.find("mutations");
        return it != w.body.end() && it->is_array() ? it->size() : 0;
    }

    // The writes behind the first one, in order, up to the batch's size.
    std::vector<std::shared_ptr<Write>> takeWrites(std::shared_ptr<Write> first)
    {
        std::vector<std::shared_ptr<Write>> out {std::move(first)};
        size_t count = sizeOf(*out.front());
        // Runs under mutex_, called from run. Plain jobs and writes that would overflow are
        // skipped, so a smaller write further back can join ahead of them. Example: the first
        // write has 300 mutations and the queue holds writes of 250 and 150. The 250 is skipped
        // (550 > 500), the 150 is taken (450), and scanning goes on while the count is below 500.
        for (auto it = jobs_.begin(); it != jobs_.end() && count < kMaxBatchMutations;) {
            if (it->write && count + sizeOf(*it->write) <= kMaxBatchMutations) {
                count += sizeOf(*it->write);
                out.push_back(std::move(it->write));
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

    // Each write is authenticated and its shape checked on its own. A refused write is answered at
    // once and left out, so one bad token never fails the others.
    static void runWrites(CloudService *service, const std::vector<std::shared_ptr<Write>> &writes)
    {
        std::vector<CloudService::WriteRequest> requests;
        std::vector<Write *> admitted;
        size_t mutations = 0;
        for (const auto &w : writes) {
            Caller caller;
            const Outcome checked = runGuarded(service, [&](CloudService &s) {
                caller = s.authenticate(w->token);
                if (!w->body.contains("mutations") || !w->body["mutations"].is_array())
                    throw ApiError(400, "invalid-argument", "mutations must be a list");
                return Json::object();
            });
            if (checked.status != 200) {
                w->done(checked);
                continue;
            }
            // requests and admitted grow together, so index i in both, and later in lists, is the
            // same write.
            requests.push_back({caller, &w->body["mutations"]});
            admitted.push_back(w.get());
            mutations += w->body["mutations"].size();
        }
        if (requests.empty())
            return;
        // The count spans every admitted write. Only a lone write with at most one mutation takes
        // this path; with zero mutations it answers an empty results list.
        if (mutations <= 1 && admitted.size() == 1) {
            // Alone: a transaction of its own, as it always was.
            Json results = Json::array();
            for (const Json &m : *requests.front().mutations) {
                const Outcome out = runGuarded(service, [&](CloudService &s) { return s.applyMutation(requests.front().caller, m); });
                // A 4xx refusal becomes that mutation's entry in results. A 5xx answers the whole
                // write with the failure.
                if (out.status >= 500)
                    return admitted.front()->done(out);
                results.push_back(out.body);
            }
            return admitted.front()->done({200, Json {{"results", results}}});
        }
        std::vector<Json> lists;
        const Outcome out = runGuarded(service, [&](CloudService &s) {
            lists = s.applyBatch(requests);
            return Json::object();
        });
        // On a failure every admitted write gets the same outcome; lists is never indexed then.
        for (size_t i = 0; i < admitted.size(); ++i)
            admitted[i]->done(out.status == 200 ? Outcome {200, Json {{"results", std::move(lists[i])}}} : out);
    }

    // Each thread keeps its own connection and CloudService across jobs and replaces them when
    // they are missing or broken. If reconnecting fails, service stays null and the job still
    // runs, so its runGuarded answers 503 instead of dropping the request.
    void run()
    {
        std::unique_ptr<pg::Connection> db;
        std::unique_ptr<CloudService> service;
        int jobsSincePrune = 0;
        for (;;) {
            Job job;
            std::vector<std::shared_ptr<Write>> writes;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                if (stopping_ && jobs_.empty())
                    return;
                Entry entry = std::move(jobs_.front());
                jobs_.pop_front();
                if (entry.write)
                    writes = takeWrites(std::move(entry.write));
                else
                    job = std::move(entry.job);
            }
            try {
                if (!db || db->isBroken()) {
                    // The service holds a reference to *db, so it must go before the connection it
                    // points at is replaced.
                    service.reset();
                    db = std::make_unique<pg::Connection>(conninfo_);
                    service = std::make_unique<CloudService>(*db, options_);
                }
            } catch (const std::exception &e) {
                log(std::string("database unavailable: ") + e.what());
                db.reset();
            }
            if (job)
                job(service.get());
            else
                runWrites(service.get(), writes);
            // Pruning is counted only on jobs that had a connection. Every 5000th such job runs
            // prune, and a failed prune is only logged.
            if (!service)
                continue;
            if (++jobsSincePrune >= 5000) {
                jobsSincePrune = 0;
                try {
                    service->prune();
                } catch (const std::exception &e) {
                    log(std::string("pruning failed: ") + e.what());
                }
            }
        }
    }

    std::string conninfo_;
    const ServiceOptions &options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

class WsSession;

// Who listens to what, across the network threads of this process.
class Hub {
public:
    // Listeners are keyed by the exact path text, and a session appears at most once under each
    // path. The Hub holds strong references here, so a listening session stays alive until it is
    // removed.
    void add(const std::string &path, const std::shared_ptr<WsSession> &s)
    {
        std::lock_guard lock(mutex_);
        listeners_[path].insert(s);
    }
    void remove(const std::string &path, const std::shared_ptr<WsSession> &s)
    {
        std::lock_guard lock(mutex_);
        auto it = listeners_.find(path);
        if (it == listeners_.end())
            return;
        it->second.erase(s);
        if (it->second.empty())
            listeners_.erase(it);
    }
    // Sessions listening to the document or to its collection.
    std::vector<std::shared_ptr<WsSession>> listenersOf(const std::string &docPath)
    {
        std::vector<std::shared_ptr<WsSession>> out;
        const std::string parent = docPath.substr(0, docPath.rfind('/'));
        std::lock_guard lock(mutex_);
        for (const std::string *p : {&docPath, &parent}) {
            auto it = listeners_.find(*p);
            if (it != listeners_.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
        return out;
    }
    // Used by dispatch so notifications for paths nobody here listens to cost no document read.
    bool hasListeners(const std::string &docPath)
    {
        const std::string parent = docPath.substr(0, docPath.rfind('/'));
        std::lock_guard lock(mutex_);
        return listeners_.count(docPath) || listeners_.count(parent);
    }
    // Every open feed connection, for ending the ones of a session.
    void join(const std::shared_ptr<WsSession> &s)
    {
        std::lock_guard lock(mutex_);
        sessions_.insert(s);
    }
    void leave(const std::shared_ptr<WsSession> &s)
    {
        std::lock_guard lock(mutex_);
        sessions_.erase(s);
    }
    // Expired entries are skipped but not erased; leave removes them.
    std::vector<std::shared_ptr<WsSession>> sessions()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<WsSession>> out;
        for (const auto &w : sessions_)
            if (auto s = w.lock())
                out.push_back(std::move(s));
        return out;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::set<std::shared_ptr<WsSession>>> listeners_;
    std::set<std::weak_ptr<WsSession>, std::owner_less<>> sessions_;
};

// One per server, reached by reference from every session. pool is set in start before any
// connection is accepted.
struct Shared {
    ServerOptions options;
    DbPool *pool = nullptr;
    Hub hub;
};

// "Bearer abc" gives "abc". Another scheme, a bare "Bearer ", or no header gives an empty token,
// which authenticate treats as nobody. The prefix match is case-sensitive.
std::string bearerOf(const http::request<http::string_body> &req)
{
    const auto auth = req[http::field::authorization];
    const std::string_view prefix = "Bearer ";
    if (auth.size() > prefix.size() && std::string_view(auth.data(), prefix.size()) == prefix)
        return std::string(auth.substr(prefix.size()));
    return {};
}

// One WebSocket client of the change feed.
class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket socket, Shared &shared) : ws_(std::move(socket)), shared_(shared) {}
    ~WsSession() = default;

    // The session joins the hub before the handshake so ended sessions can reach it. A failed
    // handshake goes through close, which leaves the hub again.
    void start(http::request<http::string_body> req)
    {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        shared_.hub.join(shared_from_this());
        ws_.async_accept(req, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->close();
            self->read();
        });
    }

    // Thread-safe. The server ended the sessions of uid but the one whose
    // access token hashes to except: a connection signed in with one of them
    // stops hearing of changes, is told so and closed.
    void endIfSignedInAs(const std::string &uid, const std::string &except)
    {
        // Runs on the session's executor, so caller_ is only ever touched there. closeWhenSent_ is
        // set before the reply is queued, so writeNext closes the connection once this error has
        // gone out.
        asio::post(ws_.get_executor(), [self = shared_from_this(), uid, except] {
            const Caller &c = self->caller_;
            if (self->closed_ || !c.signedIn() || c.uid->toStdString() != uid || c.sessionKey == except)
                return;
            self->signOff();
            self->closeWhenSent_ = true;
            self->reply(Json {{"type", "error"}, {"code", "invalid-token"}, {"message", "The sign-in has ended; sign in again."}});
        });
    }

    // Thread-safe: queued on the session's strand.
    void send(std::shared_ptr<const std::string> text)
    {
        // One text can be shared by many sessions, so dispatch serialises a change only once. Only
        // the push that takes the queue from empty to one starts writeNext, which keeps a single
        // async_write in flight.
        asio::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)] {
            if (self->closed_)
                return;
            self->queue_.push_back(text);
            if (self->queue_.size() == 1)
                self->writeNext();
        });
    }

private:
    // The front of the queue stays in place until its write completes, keeping the buffer alive
    // during the write.
    void writeNext()
    {
        ws_.text(true);
        ws_.async_write(asio::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec)
                return self->close();
            self->queue_.pop_front();
            if (!self->queue_.empty())
                self->writeNext();
            else if (self->closeWhenSent_)
                self->ws_.async_close(websocket::close_code::policy_error, [self](beast::error_code) { self->close(); });
        });
    }

    // The listens of the current sign-in end, and it with them: what comes
    // next runs as nobody until another "auth" succeeds.
    void signOff()
    {
        // Bumping signIn_ makes listen results still in flight for the old sign-in discard
        // themselves when they return.
        for (const std::string &p : paths_)
            shared_.hub.remove(p, shared_from_this());
        paths_.clear();
        caller_ = Caller {};
        ++signIn_;
    }

    // Messages are handled one at a time: the next read starts only after handle returns. Any read
    // error, including the peer closing, ends the session.
    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec)
                return self->close();
            std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            self->handle(text);
            self->read();
        });
    }

    // The exchange makes close run once, even when a failed read and a failed write both call it.
    // Leaving the hub drops the server's references; only pending handlers keep the session alive
    // after that.
    void close()
    {
        if (closed_.exchange(true))
            return;
        for (const std::string &p : paths_)
            shared_.hub.remove(p, shared_from_this());
        paths_.clear();
        queue_.clear();
        shared_.hub.leave(shared_from_this());
    }

    void reply(Json message) { send(std::make_shared<const std::string>(message.dump())); }

    void handle(const std::string &text)
    {
        // Messages after an "auth" wait for its answer, so they run as that user.
        if (authPending_) {
            deferred_.push_back(text);
            return;
        }
        Json msg;
        try {
            // A message that is not JSON is answered, and the connection stays open.
            msg = Json::parse(text);
        } catch (const Json::exception &) {
            return reply(Json {{"type", "error"}, {"code", "invalid-argument"}, {"message", "not JSON"}});
        }
        // Messages without a type, or with an unknown one, are ignored without an answer.
        const std::string type = msg.value("type", "");
        if (type == "auth") {
            const std::string token = msg.value("token", "");
            // Set before the job is posted, so everything that arrives until the answer is queued
            // in deferred_.
            authPending_ = true;
            shared_.pool->post([self = shared_from_this(), token](CloudService *service) {
                Caller caller;
                const Outcome out = runGuarded(service, [&](CloudService &s) {
                    caller = s.authenticate(token);
                    return Json::object();
                });
                // Back on the session's executor. A failed auth answers only its code and leaves
                // the connection signed in as nobody, because signOff cleared caller_.
                asio::post(self->ws_.get_executor(), [self, caller, out] {
                    self->authPending_ = false;
                    // A new sign-in starts with no listens: none of the
                    // previous account's stays with the connection.
                    self->signOff();
                    if (out.status != 200) {
                        self->reply(Json {{"type", "error"}, {"code", out.body["error"]["code"]}});
                    } else {
                        self->caller_ = caller;
                        self->reply(Json {{"type", "authed"}});
                    }
                    std::deque<std::string> waiting;
                    waiting.swap(self->deferred_);
                    // The deferred messages are replayed in arrival order. One of them being an
                    // "auth" sets authPending_ again and stops the loop.
                    while (!waiting.empty() && !self->authPending_) {
                        self->handle(waiting.front());
                        waiting.pop_front();
                    }
                    // A second "auth" among them defers the rest again.
                    for (auto &rest : waiting)
                        self->deferred_.push_back(std::move(rest));
                });
            });
        } else if (type == "listen") {
            listen(msg.value("path", ""));
        } else if (type == "unlisten") {
            const std::string path = msg.value("path", "");
            // Only a path this sign-in already confirmed, one in paths_, is taken out of the hub.
            if (paths_.erase(path))
                shared_.hub.remove(path, shared_from_this());
        }
    }

    void listen(const std::string &path)
    {
        auto self = shared_from_this();
        // The caller and signIn_ are captured when the request is made, so the check runs as the
        // user signed in at that moment, and a later sign-in can recognise the result as stale.
        shared_.pool->post([self, path, caller = caller_, signIn = signIn_](CloudService *service) {
            bool registered = false;
            const Outcome out = runGuarded(service, [&](CloudService &svc) {
                // checkListen throws before hub.add, so a refused path is never registered.
                svc.checkListen(caller, qs(path));
                // Registered before the state is read, so no change committed
                // after the read is missed; the client keeps the newest version
                // of each document.
                self->shared_.hub.add(path, self);
                registered = true;
                const DocPath p = DocPath::parse(qs(path));
                return p.isCollection() ? svc.listCollection(caller, qs(path)) : svc.getDocument(caller, qs(path));
            });
            Json message = out.body;
            if (out.status == 200) {
                message["type"] = "state";
            } else {
                // The error carries the path so the client can tell which listen failed.
                message = Json {{"type", "error"}, {"path", path}, {"code", out.body["error"]["code"]}};
            }
            asio::post(self->ws_.get_executor(), [self, path, signIn, registered, message = std::move(message)] {
                // The connection closed or signed in anew meanwhile: this
                // listen belonged to the sign-in that has gone.
                if (self->closed_ || signIn != self->signIn_) {
                    // The registration is undone only if the current sign-in has not confirmed the
                    // same path. The hub lists a session once per path, so removing it would also
                    // cancel that newer listen.
                    if (registered && !self->paths_.count(path))
                        self->shared_.hub.remove(path, self);
                    return;
                }
                if (registered)
                    self->paths_.insert(path);
                self->reply(message);
            });
        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    Shared &shared_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::set<std::string> paths_;
    Caller caller_;
    // Listen results carry this value and are dropped when it has moved on.
    std::uint64_t signIn_ = 0; // counts the sign-ins (and sign-offs) of this connection
    bool closeWhenSent_ = false;
    bool authPending_ = false;
    std::deque<std::string> deferred_;
    // Checked by send and endIfSignedInAs before they touch the session.
    std::atomic<bool> closed_ {false};
};

// One HTTP connection: requests one after another, or the upgrade to the feed.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, Shared &shared) : stream_(std::move(socket)), shared_(shared) {}

    void start() { read(); }

private:
    // Each request gets a fresh parser with an 8 MiB body limit and two minutes to arrive. On any
    // error, the timeout included, the sending side is shut and no handler keeps the session any
    // longer.
    void read()
    {
        req_ = {};
        parser_.emplace();
        parser_->body_limit(8 * 1024 * 1024);
        stream_.expires_after(std::chrono::minutes(2));
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->req_ = self->parser_->release();
            self->route();
        });
    }

    void respond(int status, const Json &body)
    {
        // keep_alive follows the request. The lambda holds res until the write completes. After a
        // kept-alive answer the next request is read, so one connection serves its requests
        // strictly one after another and each request must be answered exactly once.
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), req_.version());
        res->set(http::field::content_type, "application/json");
        res->set(http::field::cache_control, "no-store");
        res->keep_alive(req_.keep_alive());
        res->body() = body.dump();
        res->prepare_payload();
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec || !res->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->read();
        });
    }

    // The request's JSON body (an empty one is an empty object); answers 400
    // and false when it is no JSON.
    bool parseBody(Json &body)
    {
        try {
            body = req_.body().empty() ? Json::object() : Json::parse(req_.body());
            return true;
        } catch (const Json::exception &) {
            respond(400, errorJson("invalid-argument", "the body is not JSON"));
            return false;
        }
    }

    // Runs the handler on a database thread and answers on this connection.
    void withService(std::function<Json(CloudService &, const Caller &, const Json &)> handler, bool needsCaller = true)
    {
        Json body;
        if (!parseBody(body))
            return;
        const std::string token = needsCaller ? bearerOf(req_) : std::string();
        auto self = shared_from_this();
        shared_.pool->post([self, token, body = std::move(body), handler = std::move(handler)](CloudService *service) {
            const Outcome out = runGuarded(service, [&](CloudService &s) { return handler(s, s.authenticate(token), body); });
            asio::post(self->stream_.get_executor(), [self, out] { self->respond(out.status, out.body); });
        });
    }

    // Thrown on the database thread inside runGuarded, where it becomes a 400 answer.
    static QString field(const Json &body, const char *key)
    {
        if (!body.contains(key) || !body[key].is_string())
            throw ApiError(400, "invalid-argument", std::string(key) + " must be a text");
        return qs(body[key].get<std::string>());
    }

    // Only "/v1/feed" may upgrade. The socket is released to a WsSession with no timeout on the
    // stream, since the WebSocket sets its own, and this HttpSession ends once no handler holds
    // it. GET /health is answered without touching the database. Every other operation must be a
    // POST.
    void route()
    {
        if (websocket::is_upgrade(req_)) {
            if (req_.target() != "/v1/feed")
                return respond(404, errorJson("not-found", "no such feed"));
            stream_.expires_never();
            std::make_shared<WsSession>(stream_.release_socket(), shared_)->start(std::move(req_));
            return;
        }
        const std::string target(req_.target());
        if (req_.method() == http::verb::get && target == "/health")
            return respond(200, Json {{"ok", true}});
        if (req_.method() != http::verb::post)
            return respond(405, errorJson("invalid-argument", "use POST"));
        // The peer's address is handed to signInWithEmail as its client.
        const std::string client = stream_.socket().remote_endpoint().address().to_string();

        if (target == "/v1/auth/anonymous")
            return withService([](CloudService &s, const Caller &, const Json &) { return s.signInAnonymously(); }, false);
        if (target == "/v1/auth/signIn")
            return withService([client](CloudService &s, const Caller &, const Json &b) {
                return s.signInWithEmail(field(b, "email"), field(b, "password"), client);
            }, false);
        if (target == "/v1/auth/refresh")
            return withService([](CloudService &s, const Caller &, const Json &b) {
                return s.refresh(field(b, "refreshToken").toStdString());
            }, false);
        if (target == "/v1/auth/reset")
            return withService([](CloudService &s, const Caller &, const Json &b) {
                s.sendPasswordReset(field(b, "email"));
                return Json::object();
            }, false);
        if (target == "/v1/auth/confirmReset")
            return withService([](CloudService &s, const Caller &, const Json &b) {
                s.confirmPasswordReset(field(b, "code").toStdString(), field(b, "password"));
                return Json::object();
            }, false);
        if (target == "/v1/auth/import")
            return withService([](CloudService &s, const Caller &, const Json &b) {
                const std::optional<QString> email = b.contains("email") && b["email"].is_string()
                    ? std::optional<QString>(qs(b["email"].get<std::string>()))
                    : std::nullopt;
                // A missing passwordHash is passed on as an empty string.
                return s.importAccount(field(b, "uid"), email, b.value("passwordHash", ""));
            }, false);
        if (target == "/v1/auth/link")
            return withService([](CloudService &s, const Caller &c, const Json &b) {
                return s.linkWithEmail(c, field(b, "email"), field(b, "password"));
            });
        if (target == "/v1/auth/me")
            return withService([](CloudService &s, const Caller &c, const Json &) { return s.currentUser(c); });
        if (target == "/v1/auth/signOut")
            return withService([](CloudService &s, const Caller &c, const Json &) {
                s.signOut(c);
                return Json::object();
            });
        if (target == "/v1/auth/delete")
            return withService([](CloudService &s, const Caller &c, const Json &) {
                s.deleteAccount(c);
                return Json::object();
            });
        if (target == "/v1/documents/get")
            return withService([](CloudService &s, const Caller &c, const Json &b) { return s.getDocument(c, field(b, "path")); });
        if (target == "/v1/documents/list")
            return withService([](CloudService &s, const Caller &c, const Json &b) { return s.listCollection(c, field(b, "path")); });
        if (target == "/v1/documents/write")
            return write();
        // Function calls are routed only when the options provide callFunction; otherwise they
        // fall through to 404.
        if (target.starts_with("/v1/functions/") && shared_.options.callFunction) {
            const std::string name = target.substr(std::string("/v1/functions/").size());
            return callFunction(name);
        }
        respond(404, errorJson("not-found", "no such operation"));
    }

    // The mutations in order, committed with the other writes waiting at the
    // time; a refused one is answered and the rest go on.
    void write()
    {
        Json body;
        if (!parseBody(body))
            return;
        auto self = shared_from_this();
        shared_.pool->postWrite({bearerOf(req_), std::move(body), [self](Outcome out) {
            asio::post(self->stream_.get_executor(), [self, out = std::move(out)] { self->respond(out.status, out.body); });
        }});
    }

    void callFunction(const std::string &name)
    {
        Json body;
        if (!parseBody(body))
            return;
        auto self = shared_from_this();
        const std::string token = bearerOf(req_);
        // Signed-in users only; then the function runs where the functions layer lives.
        shared_.pool->post([self, token, name, body](CloudService *service) {
            const Outcome out = runGuarded(service, [&](CloudService &s) {
                if (!s.authenticate(token).signedIn())
                    throw ApiError(401, "unauthenticated", "Sign in first.");
                return Json::object();
            });
            if (out.status != 200)
                return asio::post(self->stream_.get_executor(), [self, out] { self->respond(out.status, out.body); });
            // "data" defaults to an empty object. The answer callback may run on any thread, so it
            // posts back to the connection. An empty code means success (200 with data);
            // "not-found" maps to 404, "invalid-argument" to 400 and any other code to 500.
            self->shared_.options.callFunction(name, body.value("data", Json::object()),
                                               [self](Json answer, std::string code, std::string message) {
                asio::post(self->stream_.get_executor(), [self, answer, code, message] {
                    if (code.empty())
                        self->respond(200, Json {{"data", answer}});
                    else
                        self->respond(code == "not-found" ? 404 : code == "invalid-argument" ? 400 : 500, errorJson(code, message));
                });
            });
        });
    }

    beast::tcp_stream stream_;
    Shared &shared_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> req_;
};

} // namespace

struct Server::Impl {
    // The acceptor is tied to ioc here but opened only in start.
    explicit Impl(ServerOptions o) : acceptor(ioc) { shared.options = std::move(o); }

    // Every connection gets its own strand, so its handlers never run at once even with several
    // network threads. Each accept arms the next one; an error, such as the acceptor being closed
    // by stop, ends accepting.
    void accept()
    {
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            socket.set_option(tcp::no_delay(true));
            std::make_shared<HttpSession>(std::move(socket), shared)->start();
            accept();
        });
    }

    // The change feed: one connection per process listens for committed
    // changes and hands each to this process's listeners of the document or
    // its collection.
    void listenForChanges()
    {
        std::unique_ptr<pg::Connection> db;
        while (!stopping) {
            try {
                if (!db) {
                    db = std::make_unique<pg::Connection>(shared.options.conninfo);
                    db->exec((std::string("LISTEN ") + CloudService::kChannel).c_str());
                    db->exec((std::string("LISTEN ") + CloudService::kSessionChannel).c_str());
                    // Set only after both LISTENs succeed; start waits for it before opening the
                    // port.
                    listening = true;
                }
                pollfd fd {PQsocket(db->handle()), POLLIN, 0};
                // A failed poll, for example one interrupted by a signal, simply goes round again.
                if (::poll(&fd, 1, 200) < 0)
                    continue;
                // False means the connection is in trouble; throwing makes the catch reconnect.
                if (!PQconsumeInput(db->handle()))
                    throw pg::Error({}, PQerrorMessage(db->handle()));
                while (PGnotify *n = PQnotifies(db->handle())) {
                    const std::string channel = n->relname;
                    // Both fields are copied before PQfreemem frees the notification.
                    std::string payload = n->extra;
                    PQfreemem(n);
                    if (channel == CloudService::kSessionChannel)
                        endSessions(payload);
                    else
                        dispatch(*db, payload);
                }
            } catch (const std::exception &e) {
                log(std::string("change feed lost its connection: ") + e.what());
                db.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
    }

    // {"u": uid, "x": key}: the account's sessions but one have ended.
    void endSessions(const std::string &payload)
    {
        const Json n = Json::parse(payload);
        const std::string uid = n.value("u", "");
        const std::string except = n.value("x", "");
        for (const auto &s : shared.hub.sessions())
            s->endIfSignedInAs(uid, except);
    }

    // Payload: "p" is the document path and "v" its version, with "d" holding the data inline or
    // "f" asking for it to be read back. For "f", the path splits at its last '/' into parent and
    // id, e.g. "lists/a" gives "lists" and "a". If that row is gone, the message keeps the
    // notified version and has no data. The text is built once and shared by every listener.
    void dispatch(pg::Connection &db, const std::string &payload)
    {
        const Json n = Json::parse(payload);
        const std::string path = n["p"].get<std::string>();
        if (!shared.hub.hasListeners(path))
            return;
        Json message {{"type", "change"}, {"path", path}, {"version", n["v"]}};
        if (n.contains("d")) {
            message["data"] = n["d"];
        } else if (n.contains("f")) {
            const std::string parent = path.substr(0, path.rfind('/'));
            const pg::Result r = db.exec("SELECT data::text, version FROM documents WHERE parent = $1 AND id = $2",
                                         {parent, path.substr(path.rfind('/') + 1)});
            if (r.rows() > 0) {
                message["data"] = Json::parse(r.text(0, 0));
                message["version"] = r.integer(0, 1);
            }
        }
        auto text = std::make_shared<const std::string>(message.dump());
        for (const auto &s : shared.hub.listenersOf(path))
            s->send(text);
    }

    asio::io_context ioc;
    tcp::acceptor acceptor;
    Shared shared;
    std::unique_ptr<DbPool> pool;
    std::vector<std::thread> threads;
    std::thread feed;
    std::atomic<bool> stopping {false};
    std::atomic<bool> listening {false};
    // Keeps ioc.run from returning while there is no work; stop resets it.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() { stop(); }

// Migration runs on a short-lived connection before the pool exists. The wait in 5 ms steps means
// start blocks until the feed connection is listening, so no change committed after the port opens
// is missed. The port actually bound is returned, which matters when the options ask for port 0.
// At least one network thread always runs.
unsigned short Server::start()
{
    Impl &d = *impl_;
    {
        pg::Connection db(d.shared.options.conninfo);
        CloudService::migrate(db);
    }
    d.pool = std::make_unique<DbPool>(d.shared.options.conninfo, d.shared.options.service, d.shared.options.databaseConnections);
    d.shared.pool = d.pool.get();
    d.feed = std::thread([&d] { d.listenForChanges(); });
    while (!d.listening && !d.stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const tcp::endpoint endpoint(asio::ip::make_address(d.shared.options.address), d.shared.options.port);
    d.acceptor.open(endpoint.protocol());
    d.acceptor.set_option(asio::socket_base::reuse_address(true));
    d.acceptor.bind(endpoint);
    d.acceptor.listen(asio::socket_base::max_listen_connections);
    d.accept();
    d.work.emplace(d.ioc.get_executor());
    for (int i = 0; i < std::max(1, d.shared.options.networkThreads); ++i)
        d.threads.emplace_back([&d] { d.ioc.run(); });
    return d.acceptor.local_endpoint().port();
}

// The exchange makes stop idempotent, so the destructor may call it again after an explicit stop.
// It also works when start never ran: no threads, no feed thread and no pool to join. The pool
// goes last; its destructor lets the jobs already queued finish.
void Server::stop()
{
    Impl &d = *impl_;
    if (d.stopping.exchange(true))
        return;
    beast::error_code ignored;
    d.acceptor.close(ignored);
    d.work.reset();
    d.ioc.stop();
    for (auto &t : d.threads)
        t.join();
    if (d.feed.joinable())
        d.feed.join();
    d.pool.reset();
}

} // namespace dayloom::cloud
