// A backend server on each storage engine in turn, with a client and a
// second handle on its database to see what it stored.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "services/backend/server.hpp"
#include "services/backend/store.hpp"
#include "tests/services/backend/backend_test_support.hpp"

namespace backend_test {

class BackendOnEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Postgres) {
            if (!PostgresDatabase::installed()) GTEST_SKIP() << "PostgreSQL 15 is not installed (/usr/lib/postgresql/15)";
            database = std::make_unique<PostgresDatabase>();
            ASSERT_FALSE(database->url().empty());
        }
        settings = settingsFor(GetParam(), dir.path, database ? database->url() : "");
    }

    // Starts the server with the fixture's settings (changed by `adjust`).
    void startServer(const std::function<void(backend::Settings&)>& adjust = {}) {
        if (adjust) adjust(settings);
        server = std::make_unique<backend::Server>(settings);
        ASSERT_TRUE(server->start()) << server->error();
        client = std::make_unique<Client>(server->port());
    }

    backend::Store& storeView() {
        if (!view) view = backend::openStore(settings.sqlitePath, settings.postgresUrl);
        return *view;
    }

    ScratchDir dir;
    std::unique_ptr<PostgresDatabase> database;
    backend::Settings settings;
    std::unique_ptr<backend::Server> server;
    std::unique_ptr<Client> client;
    std::unique_ptr<backend::Store> view;
};

inline std::string engineParamName(const ::testing::TestParamInfo<Engine>& info) { return engineName(info.param); }

}  // namespace backend_test
