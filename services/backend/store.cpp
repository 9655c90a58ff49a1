/*
 * Chooses the storage engine: a PostgreSQL URL goes through an installed function pointer, which
 * spares this code a link to that engine, and otherwise the SQLite path is opened.
 */
#include "services/backend/store.hpp"

#include <stdexcept>

#include "services/backend/sqlite_store.hpp"

namespace backend {
namespace {

// A static inside a function is initialized on first use, so an opener can be installed even
// during another source's static initialization.
PostgresOpener& postgresOpener() {
    static PostgresOpener opener = nullptr;
    return opener;
}

}  // namespace

void setPostgresOpener(PostgresOpener opener) { postgresOpener() = opener; }

std::unique_ptr<Store> openStore(const std::string& sqlitePath, const std::string& postgresUrl) {
    if (!postgresUrl.empty()) {
        if (!postgresOpener())
            throw std::runtime_error("this program has no PostgreSQL engine (fiftydrag-backend has it)");
        try {
            return postgresOpener()(postgresUrl);
        } catch (const std::exception& e) {
            // libpq's own text names the host and port, never the password.
            throw std::runtime_error(std::string("cannot open the PostgreSQL database: ") + e.what());
        }
    }
    if (sqlitePath.empty()) throw std::runtime_error("no database is set: give a SQLite file or a PostgreSQL URL");
    return openSqliteStore(sqlitePath);
}

}  // namespace backend
