// Runs a recorded scenario twice and checks that both runs gave the very
// same numbers, bit for bit.
#pragma once
#include <gtest/gtest.h>

#include <vector>

namespace fdtest {

template <class Run>
void expectRepeatable(Run once) {
    const std::vector<float> a = once();
    const std::vector<float> b = once();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "value " << i;
}

}  // namespace fdtest
