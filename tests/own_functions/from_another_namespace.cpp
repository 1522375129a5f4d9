// A program's own functions of the library's names, declared in a namespace of the program's
// and brought beside the library's by using-declarations: each call that needs a conversion to
// reach them keeps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Language/LSP/Protocol/Types.hpp"

namespace app {
struct Mine {};
std::string show(int i) { return "app show " + std::to_string(i); }
std::string pretty(std::string_view s) { return "app pretty " + std::string(s); }
std::uint64_t hash(const Mine&) { return 1; }
std::uint64_t hashWithSalt(std::uint64_t salt, double) { return salt; }
int toJSON(unsigned char c) { return c; }
}  // namespace app

using app::hash;
using app::hashWithSalt;
using app::pretty;
using app::show;
using app::toJSON;
using namespace corvane;

struct MoreMine : app::Mine {};

TEST(OwnFunctions, FromAnotherNamespaceKeepTheirCalls) {
    const long five = 5;
    EXPECT_EQ(show(five), "app show 5");
    EXPECT_EQ(pretty(std::string("x")), "app pretty x");
    EXPECT_EQ(hash(MoreMine{}), 1u);
    EXPECT_EQ(hashWithSalt(3, 1.5f), 3u);
    EXPECT_EQ(toJSON(65), 65);
    EXPECT_EQ(show(Position{1, 2}), "Position {_line = 1, _character = 2}");
}
