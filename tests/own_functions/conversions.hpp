// A program's own functions named as the library's are, each taking its argument through a
// conversion (a long to an int, a literal to a std::string, a float to a double), declared at
// namespace scope beside the library's names (brought in by the file that includes this one):
// every call keeps reaching the program's own function, and the library's keep theirs; so do
// the program's templates of these names called with their template arguments.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Language/LSP/Protocol/Types.hpp"

static std::string show() { return "own show()"; }
static std::string show(int i) { return "own show(int) " + std::to_string(i); }
static std::string show(const std::string& s) { return "own show(string) " + s; }
static std::string pretty(double d) { return "own pretty(double) " + std::to_string(d); }
static std::uint64_t hash(std::string_view s) { return s.size(); }
static std::uint64_t hashWithSalt(int salt, std::string_view s) { return static_cast<std::uint64_t>(salt) + s.size(); }
static int toJSON(long long i) { return static_cast<int>(i) + 1; }
// Templates of the program's called with their template arguments spelled out, which the
// library's unavailable overloads of these names never take.
template <class T>
static std::string show() { return "own show<T>()"; }
template <int N>
static std::string show() { return "own show<" + std::to_string(N) + ">()"; }
template <class T>
static std::string pretty() { return "own pretty<T>()"; }
template <class T>
static std::uint64_t hash() { return 100; }
template <class T>
static std::uint64_t hashWithSalt() { return 101; }
template <class T>
static int toJSON() { return 102; }

static void expectEachCallReachesItsOwnFunction() {
    const long five = 5;
    EXPECT_EQ(show(), "own show()");
    EXPECT_EQ(show(five), "own show(int) 5");
    EXPECT_EQ(show("text"), "own show(string) text");
    EXPECT_EQ(pretty(0.5f), "own pretty(double) 0.500000");
    EXPECT_EQ(hash(std::string("four")), 4u);
    EXPECT_EQ(hashWithSalt(std::uint64_t{10}, std::string("four")), 14u);
    EXPECT_EQ(toJSON(41), 42);
    EXPECT_EQ(show<int>(), "own show<T>()");
    EXPECT_EQ(show<3>(), "own show<3>()");
#if !defined(__clang__)  // clang 14 takes no braced list as a template argument
    EXPECT_EQ(show<{}>(), "own show<0>()");
    static_assert(sizeof(show<{}>()) == sizeof(std::string));  // unevaluated too
#endif
    EXPECT_EQ(pretty<int>(), "own pretty<T>()");
    EXPECT_EQ(hash<int>(), 100u);
    EXPECT_EQ(hashWithSalt<int>(), 101u);
    EXPECT_EQ(toJSON<int>(), 102);

    const corvane::Position at{1, 2};
    EXPECT_EQ(show(at), "Position {_line = 1, _character = 2}");
    EXPECT_EQ(pretty(at), "{\n  \"character\": 2,\n  \"line\": 1\n}");
    EXPECT_EQ(hash(at), corvane::hash(at));
    EXPECT_EQ(hashWithSalt(7, at), corvane::hashWithSalt(7, at));
    EXPECT_EQ(corvane::json::write(toJSON(at)), R"({"character":2,"line":1})");
}
