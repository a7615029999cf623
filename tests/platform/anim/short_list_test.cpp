#include "platform/anim/short_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace hg {
namespace {

// Random adds, look-ups, removals and clears, on both sides of the items kept in place: the
// list must hold what a plain vector holds, in the same order.
TEST(ShortList, HoldsWhatAPlainListHolds) {
    std::mt19937 rng(3);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    ShortList<std::string, 2> list;
    std::vector<std::string> plain;
    int beyondPlace = 0;
    for (int op = 0; op < 5000; ++op) {
        std::string item = "item" + std::to_string(pick(6));
        int what = pick(10);
        if (what < 5) {
            ASSERT_EQ(list.push_back(item), item);
            plain.push_back(item);
        } else if (what < 8) {
            list.eraseIf([&](const std::string& s) { return s == item; });
            plain.erase(std::remove(plain.begin(), plain.end(), item), plain.end());
        } else if (what == 8) {
            list.clear();
            plain.clear();
        }
        beyondPlace += plain.size() > 2;
        ASSERT_EQ(list.size(), plain.size()) << "op " << op;
        ASSERT_EQ(list.empty(), plain.empty());
        for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(list[i], plain[i]) << "op " << op;
        const std::string* found = list.findIf([&](const std::string& s) { return s == item; });
        auto it = std::find(plain.begin(), plain.end(), item);
        ASSERT_EQ(found != nullptr, it != plain.end()) << "op " << op;
        if (found) {
            ASSERT_EQ(found, &list[static_cast<std::size_t>(it - plain.begin())]) << "op " << op;
        }
    }
    EXPECT_GT(beyondPlace, 1000);  // the items beyond those kept in place were exercised
}

}  // namespace
}  // namespace hg
