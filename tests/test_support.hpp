// Small helpers the record and message tests share: hash steps by name, JSON from text,
// rendering at a precedence.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace corvane_test
