// Small helpers the record and message tests share: hash steps by name, JSON from text,
// rendering at a precedence.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <string>
#include <vector>
#include <string_view>
#include <type_traits>

#include "Language/LSP/Protocol/Types.hpp"

// CORVANE_TEST_SANITIZED: built with AddressSanitizer or UndefinedBehaviorSanitizer (g++ and
// clang say so differently), where tests that limit the address space cannot run and deep ones
// run shallower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define CORVANE_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define CORVANE_TEST_SANITIZED 1
#endif
#endif

// xxHash itself, as a second implementation of the text hash's XXH3-64 step.
#define XXH_INLINE_ALL
#include <xxhash.h>

// The library's seam for reading texts with its portable code instead of its vector code (in no
// public header).
namespace corvane::json::detail {
bool vectorScans();
void setVectorScans(bool on);
}  // namespace corvane::json::detail

namespace corvane_test {

using namespace corvane;

inline constexpr std::uint64_t D = 0xcbf29ce484222325ULL;  // the default salt
inline constexpr std::uint64_t M = 0x5555555555555555ULL;  // the mark mixed before a present optional value
inline constexpr std::uint64_t S = 42;  // a salt other than the default, to see it threaded through

// The hashing steps written out independently of the library, so that expected hashes do not
// come from the code they check.

// The mixing step: t = bswap(w) + s + (hi ^ lo of the full 128-bit product s * w), then the
// MurmurHash3 64-bit finaliser.
inline std::uint64_t referenceMix(std::uint64_t s, std::uint64_t w) {
    const unsigned __int128 p = static_cast<unsigned __int128>(s) * static_cast<unsigned __int128>(w);
    const std::uint64_t hi = static_cast<std::uint64_t>(p >> 64);
    const std::uint64_t lo = static_cast<std::uint64_t>(p & 0xFFFFFFFFFFFFFFFFULL);
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = (swapped << 8) | ((w >> (8 * i)) & 0xFF);
    std::uint64_t t = swapped + s + (hi ^ lo);
    t ^= t >> 33;
    t *= 0xff51afd7ed558ccdULL;
    t ^= t >> 33;
    t *= 0xc4ceb9fe1a85ec53ULL;
    t ^= t >> 33;
    return t;
}
inline std::uint64_t mix(std::uint64_t s, std::uint64_t w) { return referenceMix(s, w); }
// Text: the length in bytes mixed first, then XXH3-64 over the bytes seeded with that salt.
inline std::uint64_t th(std::uint64_t s, std::string_view t) {
    return XXH3_64bits_withSeed(t.data(), t.size(), referenceMix(s, t.size()));
}
// The list finaliser: the element count mixed into the running salt.
inline std::uint64_t fin(std::uint64_t s, std::uint64_t n) { return referenceMix(s, n); }
// A literal text: each character's code point, then the finaliser with the count.
inline std::uint64_t chars(std::uint64_t s, std::string_view t) {
    for (unsigned char c : t) s = referenceMix(s, c);
    return fin(s, t.size());
}

// The value of a JSON text written in a test.
inline Value J(std::string_view text) {
    auto parsed = json::parse(text);
    if (auto* e = std::get_if<json::ParseError>(&parsed)) {
        ADD_FAILURE() << "bad test JSON " << text << ": " << e->message;
        return Value();
    }
    return std::get<Value>(parsed);
}

// The rendering of x at a precedence.
template <class T>
std::string at(int prec, const T& x) {
    std::string out;
    showsPrec(out, prec, x);
    return out;
}

// A progress notification whose value is `zeros` integers 0, the last one -0, about 2 bytes each.
inline std::string zerosText(std::size_t zeros) {
    std::string t = R"({"token":1,"value":[)";
    for (std::size_t i = 1; i < zeros; ++i) t += "0,";
    t += "-0]}";
    return t;
}

// What to put before a text so that its scans for "-0" and long runs of digits see it both
// short and long: nothing, and 16 KB of blanks, many of the scans' 64-byte steps before it
// (a text that long is scanned as it is copied for the parser, a short one when a number needs
// it). The blanks are a whole number of those steps, so that every byte stands at the same
// place in its step.
inline std::vector<std::string> textLeads() {
    return {std::string(), std::string(std::size_t(16) << 10, ' ')};
}

// Runs check with the vector scans of a text, then with the portable ones, which must give the
// same values; the setting it found is put back however check ends, as the cases of a test
// program may share its process.
template <class F>
void withEachScan(F&& check) {
    struct Restore {
        bool was = json::detail::vectorScans();
        ~Restore() { json::detail::setVectorScans(was); }
    } restore;
    for (const bool vectors : {true, false}) {
        SCOPED_TRACE(vectors ? "vector scans" : "portable scans");
        json::detail::setVectorScans(vectors);
        check();
    }
}

// A decode-then-encode case: the input, the JSON expected back, and how to decode it.
struct JsonCase {
    std::string label, input, expected;  // expected: the JSON written after decoding the input
    std::function<std::optional<std::pair<Value, std::string>>(const Value&)> reencode;
};

// Decodes as T and gives back toJSON and toEncoding of the result.
template <class T>
JsonCase jc(std::string input, std::string expected = {}) {
    if (expected.empty()) expected = input;
    return {std::string(Meta<T>::name) + " " + input, input, expected,
            [](const Value& v) -> std::optional<std::pair<Value, std::string>> {
                Result<T> r = parseJSON<T>(v);
                if (!r) {
                    ADD_FAILURE() << r.failure().describe();
                    return std::nullopt;
                }
                return std::pair{toJSON(r.value()), toEncoding(r.value())};
            }};
}

// Decodes each case's input and checks the JSON written back, as a tree and as text.
inline void expectJsonCases(const std::vector<JsonCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto back = c.reencode(J(c.input));
        if (!back) continue;
        EXPECT_EQ(back->first, J(c.expected));
        EXPECT_EQ(back->second, json::write(J(c.expected)));
    }
}

// Decodes text as T from text (the parser's document) and from its parsed Value, checks that
// both give the same value or the same failure, and gives the first.
template <class T>
Result<T> decodedBothWays(const std::string& text) {
    Result<T> fromText = decode<T>(text);
    Result<T> fromValue = parseJSON<T>(J(text));
    EXPECT_EQ(fromText.ok(), fromValue.ok()) << text;
    if (fromText.ok() && fromValue.ok()) EXPECT_TRUE(fromText.value() == fromValue.value()) << text;
    if (!fromText.ok() && !fromValue.ok()) EXPECT_EQ(fromText.failure(), fromValue.failure()) << text;
    return fromText;
}

// The name of a type in a case label: its own name, or [element] for a list.
template <class T>
std::string nameOf() {
    if constexpr (requires { Meta<T>::name; }) return std::string(Meta<T>::name);
    else if constexpr (requires { typename T::value_type; typename T::allocator_type; } && !std::is_same_v<T, Text>)
        return "[" + nameOf<typename T::value_type>() + "]";
    else return core::typeName<T>();
}

// A decoding that must fail: how it failed, and the message and path expected (an empty
// message is not checked, where the text is another type's).
struct FailCase {
    std::string label;
    std::optional<Failure> actual;
    std::string message, path;
};

// Decodes the text as T; where the text is JSON, decoding its tree must fail the same way.
template <class T>
FailCase fc(std::string input, std::string message, std::string path = "$") {
    Result<T> r = decode<T>(input);
    auto parsed = json::parse(input);
    if (const Value* tree = std::get_if<Value>(&parsed)) {
        Result<T> fromTree = parseJSON<T>(*tree);
        EXPECT_TRUE(r.ok() == fromTree.ok() && (r.ok() || r.failure() == fromTree.failure())) << input;
    }
    return {nameOf<T>() + " " + input, r ? std::nullopt : std::optional(r.failure()), std::move(message),
            std::move(path)};
}

inline void expectFailures(const std::vector<FailCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.actual.has_value()) << "decoded";
        if (!c.message.empty()) EXPECT_EQ(c.actual->message, c.message);
        EXPECT_EQ(c.actual->path, c.path);
    }
}

// A hash worked out by the library and the same hash worked out in the test.
struct HashCase {
    std::string label;
    std::uint64_t actual, expected;
};

inline void expectHashes(const std::vector<HashCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// Every comparison of two values, both ways.
struct OrderCase {
    std::string label;
    std::strong_ordering ab, ba;
    bool equal, less, greater, lessEqual, greaterEqual;
};

// a must order strictly before b.
template <class T>
OrderCase before(std::string label, const T& a, const T& b) {
    return {std::move(label), compare(a, b), compare(b, a), a == b, a < b, a > b, a <= b, a >= b};
}

// Each of the records fails on anything but a JSON object, naming itself, at the root.
template <class... T>
void expectObjectRequired() {
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"[]", "Array"}, {"\"s\"", "String"}, {"1", "Number"}, {"true", "Boolean"}, {"null", "Null"}};
    (
        [&] {
            for (const auto& [input, kind] : inputs) {
                Result<T> r = decode<T>(input);
                ASSERT_FALSE(r.ok()) << Meta<T>::name << " " << input;
                EXPECT_EQ(r.failure().message,
                          "parsing " + std::string(Meta<T>::name) + " failed, expected Object, but encountered " + kind);
                EXPECT_EQ(r.failure().path, "$");
            }
        }(),
        ...);
}

}  // namespace corvane_test
