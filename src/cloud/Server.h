#pragma once

#include "CloudService.h"

#include <functional>
#include <memory>
#include <string>

namespace dayloom::cloud {

struct ServerOptions {
    std::string conninfo;       // libpq connection string of the database
    std::string address = "127.0.0.1";
    unsigned short port = 0;    // 0: any free port
    int networkThreads = 2;     // threads serving HTTP and WebSockets
    int databaseConnections = 8; // each with a thread of its own
    ServiceOptions service;
    // Runs a server function on the thread that owns the functions layer and
    // hands its answer (or error) back; empty: functions are not served.
    std::function<void(std::string name, Json request, std::function<void(Json answer, std::string errorCode, std::string message)> done)>
        callFunction;
};

// The cloud server: HTTP/JSON for accounts, documents and functions, and a
// WebSocket change feed. Changes committed through any server process reach
// the feed of every process through PostgreSQL notifications.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Creates the tables, starts listening and serving; answers the port.
    unsigned short start();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dayloom::cloud
