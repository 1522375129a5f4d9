// Reads a double or a float from JSON number text as std::from_chars does. libc++ 14 has no
// from_chars for floating point; with it the C library's strtod or strtof reads the number,
// under the "C" locale whatever the program's locale is.
#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>
#include <stdlib.h>
#endif

namespace corvane::json {

template <class F>
std::from_chars_result fromChars(const char* first, const char* last, F& value) {
    static_assert(std::is_same_v<F, double> || std::is_same_v<F, float>);
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(first, last);  // strtod reads up to a NUL
    char* end = nullptr;
    errno = 0;
    F x;
    if constexpr (std::is_same_v<F, double>) x = strtod_l(text.c_str(), &end, c);
    else x = strtof_l(text.c_str(), &end, c);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    // The C library flags a result in the subnormal range as an underflow too, though it is the
    // nearest value; from_chars gives it, and fails only beyond the range (zero or infinite).
    if (errno == ERANGE && (x == 0 || std::isinf(x))) return {stop, std::errc::result_out_of_range};
    value = x;
    return {stop, std::errc()};
#endif
}

}  // namespace corvane::json
