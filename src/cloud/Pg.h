#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dayloom::cloud::pg {

// A failure reported by PostgreSQL, with its SQLSTATE ("40001", "23505"…;
// empty when the connection itself failed).
class Error : public std::runtime_error {
public:
    Error(std::string state, const std::string &message) : std::runtime_error(message), state_(std::move(state)) {}
    const std::string &state() const { return state_; }
    // Another transaction got in the way (serialization failure, deadlock):
    // running the transaction again is the remedy.
    bool isRetryable() const { return state_ == "40001" || state_ == "40P01"; }
    bool isConnectionLost() const { return state_.empty() || state_.starts_with("08") || state_.starts_with("57P"); }

private:
    std::string state_;
};

// One statement's rows; values are read as text (null: no value).
class Result {
public:
    explicit Result(PGresult *r) : r_(r, PQclear) {}
    int rows() const { return PQntuples(r_.get()); }
    bool isNull(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
    std::string text(int row, int col) const
    {
        return std::string(PQgetvalue(r_.get(), row, col), static_cast<size_t>(PQgetlength(r_.get(), row, col)));
    }
    std::optional<std::string> optText(int row, int col) const
    {
        if (isNull(row, col))
            return std::nullopt;
        return text(row, col);
    }
    long long integer(int row, int col) const { return std::stoll(text(row, col)); }
    bool boolean(int row, int col) const { return text(row, col) == "t"; }
    long long affected() const;

private:
    std::shared_ptr<PGresult> r_;
};

// A parameter: text or SQL null. Every statement takes its values as
// parameters; none is ever spliced into the statement text.
using Param = std::optional<std::string>;

// One connection; not shared between threads.
class Connection {
public:
    explicit Connection(const std::string &conninfo);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Result exec(const char *sql, const std::vector<Param> &params = {});
    // Runs body in a transaction (READ COMMITTED), again when another
    // transaction got in the way; rolls back and rethrows on failure.
    template <typename F>
    auto transaction(F &&body) -> decltype(body())
    {
        for (int attempt = 0;; ++attempt) {
            exec("BEGIN");
            try {
                if constexpr (std::is_void_v<decltype(body())>) {
                    body();
                    exec("COMMIT");
                    return;
                } else {
                    auto out = body();
                    exec("COMMIT");
                    return out;
                }
            } catch (const Error &e) {
                rollback();
                if (!e.isRetryable() || attempt >= 5)
                    throw;
            } catch (...) {
                rollback();
                throw;
            }
        }
    }
    PGconn *handle() const { return conn_; }
    bool isBroken() const { return PQstatus(conn_) != CONNECTION_OK; }

private:
    void rollback();
    PGconn *conn_ = nullptr;
};

} // namespace dayloom::cloud::pg
