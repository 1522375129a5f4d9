// Small helpers the record and message tests share: hash steps by name, JSON from text,
// rendering at a precedence.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

#include "Language/LSP/Protocol/Types.hpp"

namespace corvane_test {

using namespace corvane;

inline constexpr std::uint64_t D = hashing::defaultSalt;
inline constexpr std::uint64_t M = hashing::presentMark;
inline constexpr std::uint64_t S = 42;  // a salt other than the default, to see it threaded through
using hashing::mix;
inline std::uint64_t th(std::uint64_t s, std::string_view t) { return hashing::text(s, t); }
inline std::uint64_t fin(std::uint64_t s, std::uint64_t n) { return hashing::finishList(s, n); }
inline std::uint64_t chars(std::uint64_t s, std::string_view t) { return hashing::chars(s, t); }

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

}  // namespace corvane_test
