// A program's own functions of the library's names for a base class of its own, called with a
// class derived from it, beside `using namespace corvane;`: the derived class reaches them, as
// a protocol type's heir reaches the protocol type's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

struct Base {};
struct Derived : Base {};
struct Final final : Base {};

static std::string show(const Base&) { return "own show"; }
static std::string pretty(const Base&) { return "own pretty"; }
static std::uint64_t hash(const Base&) { return 1; }
static std::uint64_t hashWithSalt(std::uint64_t salt, const Base&) { return salt + 1; }
static std::string toJSON(const Base&) { return "own toJSON"; }

TEST(OwnFunctions, ForABaseClassTakeItsHeirs) {
    for (const auto& [got, expected] : std::vector<std::pair<std::string, std::string>>{
             {show(Derived{}), "own show"},
             {show(Final{}), "own show"},
             {pretty(Derived{}), "own pretty"},
             {pretty(Final{}), "own pretty"},
             {toJSON(Derived{}), "own toJSON"},
             {toJSON(Final{}), "own toJSON"},
         })
        EXPECT_EQ(got, expected);
    EXPECT_EQ(hash(Derived{}), 1u);
    EXPECT_EQ(hash(Final{}), 1u);
    EXPECT_EQ(hashWithSalt(4, Derived{}), 5u);
    EXPECT_EQ(hashWithSalt(4, Final{}), 5u);
}
