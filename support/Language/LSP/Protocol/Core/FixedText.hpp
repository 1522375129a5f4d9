// A text fixed at compile time, usable as a template argument: a literal field's text (Lit in
// Types/Common.hpp) and the hint of a call that must not compile (Core/Unavailable.hpp).
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

template <std::size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

}  // namespace corvane
