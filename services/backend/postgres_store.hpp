// The PostgreSQL engine: for when the players outgrow one machine. Any
// number of backend processes may share one database; the rows and their
// locks keep their answers the same.
#pragma once

#include <memory>
#include <string>

#include "services/backend/store.hpp"

namespace backend {

// `url` is a libpq connection string or URI.
std::unique_ptr<Store> openPostgresStore(const std::string& url);

// Lets openStore open PostgreSQL databases in this program.
inline void enablePostgresStore() { setPostgresOpener(&openPostgresStore); }

}  // namespace backend
