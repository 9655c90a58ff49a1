// The SQLite engine: one database file in WAL mode, one connection per
// concurrent request from a pool, writers one at a time.
#pragma once

#include <memory>
#include <string>

#include "services/backend/store.hpp"

namespace backend {

std::unique_ptr<Store> openSqliteStore(const std::string& path);

}  // namespace backend
