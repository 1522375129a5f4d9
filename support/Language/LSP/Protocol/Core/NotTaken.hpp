// The operations called with a type none of them takes (a program's own struct, a pointer to a
// protocol value): show, pretty, hash, hashWithSalt and toJSON here, encode, decode and
// parseJSON in Core/Api.hpp, each have one more overload, unavailable (Core/Unavailable.hpp),
// a template that takes exactly such a type, so that the call fails with one error that says
// what the operation takes and names the type (g++: "[with T = Mine; ...]", clang: "'show<Mine>'
// is unavailable"). Without it g++ lists every protocol type's overload, a thousand lines, and
// encode and decode fail deep inside the codec.
//
// The overload must take no call that compiles without it. It takes no type the others take as
// it is (a protocol type, a vocabulary type, a Value), and none they take through a conversion:
// a class derived from a protocol type, or one with a conversion to one. To tell, it asks whether
// the operation takes an heir of the type (a class derived from it: it converts as the type
// does, and the overload itself does not take it), among every overload declared where the call
// is (an heir's lookup searches namespace corvane, the type's own namespace and its bases').
// A final class or a union has no heir: left to the other overloads, as before.
#pragma once

#include <concepts>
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

// Home, a type of namespace corvane, makes that namespace one the heir's lookup searches.
template <class T, class Home = Null>
struct Heir : T {};

template <class T>
inline constexpr bool isHeir = false;
template <class T, class Home>
inline constexpr bool isHeir<Heir<T, Home>> = true;

// A type no overload takes as it is.
template <class T>
concept Foreign = !Described<T> && !Vocabulary<T> && !std::same_as<T, Value> && !isHeir<T>;
// A type that may convert to another by a conversion of its own.
template <class T>
concept Converts = std::is_class_v<T> || std::is_union_v<T>;
template <class T>
concept HasHeir = std::is_class_v<T> && !std::is_final_v<T>;

// Foreign types the operation takes through no conversion: lookup in a concept's definition
// finds only the overloads declared before it, and the heir's finds the others where it is used.
template <class T>
concept NotShown = Foreign<T> && (!Converts<T> || (HasHeir<T> && !requires(const Heir<T>& x) { show(x); }));
template <class T>
concept NotPretty = Foreign<T> && (!Converts<T> || (HasHeir<T> && !requires(const Heir<T>& x) { pretty(x); }));
template <class T>
concept NotHashed = Foreign<T> && (!Converts<T> || (HasHeir<T> && !requires(const Heir<T>& x) { hash(x); }));
template <class T>
concept NotSalted = Foreign<T> && (!Converts<T> || (HasHeir<T> && !requires(const Heir<T>& x) { hashWithSalt(std::uint64_t{}, x); }));
template <class T>
concept NotToJSON = Foreign<T> && (!Converts<T> || (HasHeir<T> && !requires(const Heir<T>& x) { toJSON(x); }));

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

CORVANE_UNAVAILABLE("show(x) takes a corvane protocol type, Null, Uri, Empty or Lit, or a std::vector, std::optional, "
                    "std::map, std::pair or Or of those or of Text, numbers, Bool, Value", class T)
std::string show(const T&)
    requires core::NotShown<T>
CORVANE_UNAVAILABLE_END;
CORVANE_UNAVAILABLE("pretty(x) takes a corvane protocol type; prettyList(xs) a std::vector of one", class T)
std::string pretty(const T&)
    requires core::NotPretty<T>
CORVANE_UNAVAILABLE_END;
CORVANE_UNAVAILABLE("hash(x) takes a corvane protocol type, Null, Uri, Empty or Lit, or a std::vector, std::optional, "
                    "std::map, std::pair or Or of those or of Text, numbers, Bool, Value", class T)
std::uint64_t hash(const T&)
    requires core::NotHashed<T>
CORVANE_UNAVAILABLE_END;
CORVANE_UNAVAILABLE("hashWithSalt(salt, x) takes a corvane protocol type, Null, Uri, Empty or Lit, or a std::vector, "
                    "std::optional, std::map, std::pair or Or of those or of Text, numbers, Bool, Value", class T)
std::uint64_t hashWithSalt(std::uint64_t, const T&)
    requires core::NotSalted<T>
CORVANE_UNAVAILABLE_END;
CORVANE_UNAVAILABLE("toJSON(x) takes a corvane protocol type, Null, Uri, Empty or Lit, or a std::vector, std::optional, "
                    "std::map, std::pair or Or of those or of Text, numbers, Bool, Value", class T)
Value toJSON(const T&)
    requires core::NotToJSON<T>
CORVANE_UNAVAILABLE_END;

}  // namespace corvane
