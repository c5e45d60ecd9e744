/*
 * Wraps libpq. A Connection connects when it is built or throws, and exec runs each statement with
 * text parameters and text results. Any failed status becomes an Error that carries the SQLSTATE.
 * rollback ends an open or failed transaction without reporting anything. Result frees its
 * PGresult through a shared_ptr.
 */
#include "Pg.h"

namespace dayloom::cloud::pg {

long long Result::affected() const
{
    const char *n = PQcmdTuples(r_.get());
    // PQcmdTuples gives an empty string for commands that report no row count, and std::stoll
    // would throw on it.
    return n && *n ? std::stoll(n) : 0;
}

Connection::Connection(const std::string &conninfo)
{
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw Error({}, "cannot connect to the database: " + message);
    }
    // Notices (e.g. "relation already exists") are not worth a log line.
    PQsetNoticeProcessor(conn_, [](void *, const char *) {}, nullptr);
}

Connection::~Connection()
{
    if (conn_)
        PQfinish(conn_);
}

Result Connection::exec(const char *sql, const std::vector<Param> &params)
{
    std::vector<const char *> values;
    values.reserve(params.size());
    // An empty Param becomes a null pointer, which libpq sends as SQL NULL.
    for (const Param &p : params)
        values.push_back(p ? p->c_str() : nullptr);
    PGresult *raw = PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    Result r(raw);
    // A null result, with no status to read, counts as a fatal error.
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char *state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
        // With no result there is no SQLSTATE, so the Error's state is empty and isConnectionLost
        // reports true.
        throw Error(state ? state : "", raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn_));
    }
    return r;
}

void Connection::rollback()
{
    // Only a connection inside a transaction, open or failed, gets a ROLLBACK. Its result is freed
    // unchecked.
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
        PQclear(PQexec(conn_, "ROLLBACK"));
}

} // namespace dayloom::cloud::pg
