// The deleted declarations that make a misused call name what to use (a Value's hash, show,
// pretty and <<; a union built from a type it holds twice) take no call that compiles without
// them. A small program keeps its own operations for a Value at file scope beside
// `using namespace corvane`, as this file does, and they keep their calls; a function
// overloaded on such a union and on another type still takes the other one.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

static std::string show(const Value& v) { return "own show " + json::write(v); }
static std::string pretty(const Value& v) { return "own pretty " + json::write(v); }
static std::uint64_t hash(const Value&) { return 7; }
static std::ostream& operator<<(std::ostream& os, const Value& v) { return os << "own << " << json::write(v); }

static std::string_view overloaded(Or<Text, Text>) { return "union"; }
static std::string_view overloaded(std::string_view) { return "text"; }

namespace {

TEST(DeletedForValue, AProgramsOwnOperationsKeepTheirCalls) {
    const Value v = json::Array{1, "a"};
    EXPECT_EQ(show(v), R"(own show [1,"a"])");
    EXPECT_EQ(pretty(v), R"(own pretty [1,"a"])");
    EXPECT_EQ(hash(v), 7u);
    // A std::ostringstream reaches the program's << through a conversion to std::ostream.
    std::ostringstream os;
    os << v;
    EXPECT_EQ(os.str(), R"(own << [1,"a"])");
    // The library's own hashWithSalt for a Value, found through the value, beside the deleted one.
    EXPECT_EQ(hashWithSalt(hashing::defaultSalt, v), json::hashWithSalt(hashing::defaultSalt, v));
}

TEST(DeletedForValue, AUnionOfOneTypeTwiceConvertsNothing) {
    EXPECT_EQ(overloaded(Text("a")), "text");
    EXPECT_EQ(overloaded(InR(Text("a"))), "union");
}

}  // namespace
