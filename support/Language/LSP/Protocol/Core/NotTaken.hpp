// The operations called with a type none of them takes (a program's own struct, a pointer to a
// protocol value): show, pretty, hash, hashWithSalt and toJSON here, encode, decode and
// parseJSON in Core/Api.hpp, each have one more overload, unavailable (Core/Unavailable.hpp),
// that such a call reaches, so that it fails with one error that says what the operation takes.
// Without it g++ lists every protocol type's overload, a thousand lines, and encode and decode
// fail deep inside the codec.
//
// The overload must take no call that compiles without it, whatever else the program declares
// where the call is (its own show(int) called with a long, its own template): so show and its
// kin here take their argument through C's "...", which every other way of taking it beats, a
// standard conversion or one of the program's own alike. Such an overload cannot name the type
// it was given; clang names it in an error of its own where the type cannot be passed through
// "..." (a class with a destructor, say). It is a template whose first parameter no spelled-out
// template argument matches: a call with no argument still reaches a program's own show(), a
// function, which a template loses to, and a call of a program's own template show<T>() never
// reaches it. Two kinds of call it does take, as nothing a declaration can say tells them from
// a misuse: a call with no argument of a program's own template whose parameters all have
// defaults (show() or show<>() of a template <class T = int> show() or of one with default
// arguments, show() of a variadic show(const Ts&...) or of a template <int... Ns> show()), and
// a call whose every argument goes to the "..." of a program's own template that takes nothing
// else (show(1) of a template <class T = void> show(...); one with a parameter before the
// "...", show(int, ...) or show(T, ...), keeps its calls). Both are ambiguous, but clang picks
// this one over show(const Ts&...). A using-directive inside the program's own namespace, not
// at global scope, leaves them all to the program's function, for calls made in that namespace.
// decode<T> and parseJSON<T> name T themselves, and encode(x) deduces it: each of them splits
// the types in two, those the codec serves and those its unavailable overload takes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Core/Unavailable.hpp"
#include "Language/LSP/Protocol/Core/Vocabulary.hpp"
#include "Language/LSP/Protocol/Json/Decode.hpp"

namespace corvane {
namespace core {

// The unavailable overloads' first template parameter: no template argument a call spells out
// converts to it, `{}` included: its one constructor is private and takes an argument (g++ does
// not check a private default constructor's access where `{}` is converted in an unevaluated
// operand, such as decltype(show<{}>())).
class NotTakenMark {
public:
    static constexpr NotTakenMark mark() { return NotTakenMark(0); }

private:
    constexpr explicit NotTakenMark(int) {}
};

// Whether the codec serves T (encode, decode and parseJSON take it): what it has a codec for,
// a type the generated operations take (a class derived from a protocol type, which the
// primary codec reaches through them, as Own tells), and the containers of either. Own is
// asked only of a type the codec has none for: its lookup weighs every protocol type's overload.
template <template <class> class Own, class T>
struct Served : std::disjunction<IsCodable<T>, Own<T>> {};
template <template <class> class Own, class T>
struct Served<Own, std::vector<T>> : Served<Own, T> {};
template <template <class> class Own, class T>
struct Served<Own, std::optional<T>> : Served<Own, T> {};
template <template <class> class Own, class T>
struct Served<Own, Indirect<T>> : Served<Own, T> {};
template <template <class> class Own, class K, class V>
struct Served<Own, std::map<K, V>> : std::bool_constant<Served<Own, K>::value && Served<Own, V>::value> {};
template <template <class> class Own, class A, class B>
struct Served<Own, Or<A, B>> : std::bool_constant<Served<Own, A>::value && Served<Own, B>::value> {};
template <template <class> class Own, class A, class B>
struct Served<Own, std::pair<A, B>> : std::bool_constant<Served<Own, A>::value && Served<Own, B>::value> {};

template <class T>
struct OwnWrite : std::bool_constant<requires(json::Writer& w, const T& x) { writeJSON(w, x); }> {};
template <class T>
struct OwnDecode : std::bool_constant<requires(json::ValueNode v, T& out, json::Decoder& d) { decodeFrom(v, out, d); }> {};

template <class T>
concept Encoded = Served<OwnWrite, T>::value;
template <class T>
concept Decoded = Served<OwnDecode, T>::value;

}  // namespace core

// What the codec serves, and show and its kin take, besides protocol types: said once for every hint.
#define CORVANE_TAKEN_TYPES                                                                    \
    "Null, Uri, Empty or Lit, or a std::vector, std::optional, std::map, std::pair or Or of those " \
    "or of Text, Int32, UInt, Float, Bool, Value"

CORVANE_UNAVAILABLE(("show(x) takes a corvane protocol type, " CORVANE_TAKEN_TYPES, core::NotTakenMark = core::NotTakenMark::mark()),
                    std::string show(...));
CORVANE_UNAVAILABLE(("pretty(x) takes a corvane protocol type; prettyList(xs) a std::vector of one", core::NotTakenMark = core::NotTakenMark::mark()),
                    std::string pretty(...));
CORVANE_UNAVAILABLE(("hash(x) takes a corvane protocol type, " CORVANE_TAKEN_TYPES, core::NotTakenMark = core::NotTakenMark::mark()),
                    std::uint64_t hash(...));
CORVANE_UNAVAILABLE(("hashWithSalt(salt, x) takes a corvane protocol type, " CORVANE_TAKEN_TYPES, core::NotTakenMark = core::NotTakenMark::mark()),
                    std::uint64_t hashWithSalt(...));
CORVANE_UNAVAILABLE(("toJSON(x) takes a corvane protocol type, " CORVANE_TAKEN_TYPES, core::NotTakenMark = core::NotTakenMark::mark()),
                    Value toJSON(...));

#undef CORVANE_TAKEN_TYPES

}  // namespace corvane
