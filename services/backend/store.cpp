#include "services/backend/store.hpp"

#include <stdexcept>

#include "services/backend/postgres_store.hpp"
#include "services/backend/sqlite_store.hpp"

namespace backend {

std::unique_ptr<Store> openStore(const std::string& sqlitePath, const std::string& postgresUrl) {
    if (!postgresUrl.empty()) {
        try {
            return openPostgresStore(postgresUrl);
        } catch (const std::exception& e) {
            // libpq's own text names the host and port, never the password.
            throw std::runtime_error(std::string("cannot open the PostgreSQL database: ") + e.what());
        }
    }
    if (sqlitePath.empty()) throw std::runtime_error("no database is set: give a SQLite file or a PostgreSQL URL");
    return openSqliteStore(sqlitePath);
}

}  // namespace backend
