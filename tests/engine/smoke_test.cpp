/*
 * A runtime built on an in-memory store starts without a scene.
 */
#include <gtest/gtest.h>
#include "engine/runtime.hpp"
#include "platform/store.hpp"
TEST(Smoke, Builds) { auto s = fd::Store::memory(); fd::Runtime rt(*s, 1); EXPECT_EQ(rt.scene(), nullptr); }
