// Every operation of a wrapper (one constructor around one value, held in `value`): JSON,
// equality, order and hash are the wrapped value's; the rendering is the type's name and
// the wrapped value at precedence 11.
#pragma once

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "Language/LSP/Protocol/Core/Inline.hpp"

namespace corvane::core {

template <class T>
using Inner = typename Meta<T>::Inner;

template <class T>
Value wrapperToJSON(const T& x) { return Codec<Inner<T>>::encode(x.value); }
template <class T>
void wrapperWrite(Writer& out, const T& x) { Codec<Inner<T>>::write(out, x.value); }
template <class T, class N>
bool wrapperDecode(N v, T& out, Decoder& d) { return Codec<Inner<T>>::decode(v, out.value, d); }
template <class T>
void wrapperRender(std::string& out, int prec, const T& x) {
    parenthesised(out, prec >= 11, [&] {
        out += Meta<T>::name;
        out += ' ';
        Codec<Inner<T>>::render(out, 11, x.value);
    });
}
template <class T>
bool wrapperEqual(const T& a, const T& b) { return Inline<Inner<T>>::equal(a.value, b.value); }
template <class T>
std::strong_ordering wrapperOrder(const T& a, const T& b) { return Inline<Inner<T>>::order(a.value, b.value); }
template <class T>
std::uint64_t wrapperHash(std::uint64_t s, const T& x) { return Inline<Inner<T>>::hash(s, x.value); }

}  // namespace corvane::core
