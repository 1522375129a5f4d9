// The operations of the common vocabulary standing on its own: a union, Null, an address, a
// literal text, the empty record, and lists, optionals and maps of protocol values compare,
// hash, render and convert to JSON exactly as they do as a field of a record, through the
// same codec (Codec.hpp). Also std::hash and operator<< for every protocol type and for the
// vocabulary types.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Core/Codec.hpp"
// What a Value lacks of these, deleted so that a call names what to use instead.
#include "Language/LSP/Protocol/Core/DeletedForValue.hpp"

namespace corvane {
namespace core {

template <class T>
inline constexpr bool isLeaf = std::is_same_v<T, Text> || std::is_same_v<T, Int32> || std::is_same_v<T, UInt> ||
                               std::is_same_v<T, Bool> || std::is_same_v<T, Float> || std::is_same_v<T, Value> ||
                               std::is_same_v<T, JsonObject>;

// A vocabulary type: one the codec serves that is neither a generated type nor a plain leaf
// (text, number, untyped JSON), whose operations come from the language or the JSON facility.
template <class T>
inline constexpr bool isLit = false;
template <FixedText S>
inline constexpr bool isLit<Lit<S>> = true;

template <class T>
struct IsVocabulary : std::false_type {};
// Anything a codec serves: a generated type, a leaf or a vocabulary type. A new codec for a
// vocabulary or container type adds its IsVocabulary specialisation here.
template <class T>
struct IsCodable : std::bool_constant<Described<T> || isLeaf<T> || IsVocabulary<T>::value> {};

template <>
struct IsVocabulary<Null> : std::true_type {};
template <>
struct IsVocabulary<Uri> : std::true_type {};
template <>
struct IsVocabulary<Empty> : std::true_type {};
template <FixedText S>
struct IsVocabulary<Lit<S>> : std::true_type {};
template <class A, class B>
struct IsVocabulary<Or<A, B>> : std::bool_constant<IsCodable<A>::value && IsCodable<B>::value> {};
template <class T>
struct IsVocabulary<std::vector<T>> : IsCodable<T> {};
template <class T>
struct IsVocabulary<std::optional<T>> : IsCodable<T> {};
template <class K, class V>
struct IsVocabulary<std::map<K, V>> : std::bool_constant<IsCodable<K>::value && IsCodable<V>::value> {};
template <class A, class B>
struct IsVocabulary<std::pair<A, B>> : std::bool_constant<IsCodable<A>::value && IsCodable<B>::value> {};
template <class T>
struct IsVocabulary<Indirect<T>> : IsCodable<T> {};

// The generic operations below take only these, so they never compete with a generated
// type's own.
template <class T>
concept Vocabulary = !Described<T> && IsVocabulary<T>::value;

// What std::hash and operator<< serve: every protocol type and the vocabulary types that are
// the library's own (the standard library already hashes an optional through std::hash).
template <class T>
concept OwnValue = Described<T> || (Vocabulary<T> && (IsOr<T>::value || isLit<T> || std::is_same_v<T, Null> ||
                                                      std::is_same_v<T, Uri> || std::is_same_v<T, Empty>));

}  // namespace core

template <core::Vocabulary T>
Value toJSON(const T& x) {
    return core::Codec<T>::encode(x);
}
template <core::Vocabulary T>
void showsPrec(std::string& out, int prec, const T& x) {
    core::Codec<T>::render(out, prec, x);
}
template <core::Vocabulary T>
std::string show(const T& x) {
    std::string out;
    core::Codec<T>::render(out, 0, x);
    return out;
}
template <core::Vocabulary T>
std::strong_ordering compare(const T& a, const T& b) {
    return core::Codec<T>::order(a, b);
}
template <core::Vocabulary T>
std::uint64_t hashWithSalt(std::uint64_t salt, const T& x) {
    return core::Codec<T>::hash(salt, x);
}
template <core::Vocabulary T>
std::uint64_t hash(const T& x) {
    return core::Codec<T>::hash(hashing::defaultSalt, x);
}

// A union's equality and order are its alternatives': the left one before the right one.
// (Null, Uri, Lit and Empty carry theirs; lists, optionals and maps use the standard ones,
// which agree with the codec's element by element.)
template <class A, class B>
    requires core::Vocabulary<Or<A, B>>
bool operator==(const Or<A, B>& a, const Or<A, B>& b) {
    return core::Codec<Or<A, B>>::equal(a, b);
}
template <class A, class B>
    requires core::Vocabulary<Or<A, B>>
std::strong_ordering operator<=>(const Or<A, B>& a, const Or<A, B>& b) {
    return core::Codec<Or<A, B>>::order(a, b);
}

namespace core {
// Writes text to os: out of line, so that a file using the types needs only <iosfwd>.
std::ostream& writeShown(std::ostream& os, const std::string& text);
}  // namespace core

// Writes show(x) of a protocol type or a vocabulary type, as it is. A class derived from one,
// or converting to one, is the program's to write (os << show(x)): an overload here that took
// it would take the calls of the program's own << for its base, for the protocol type or for
// what the class converts to.
template <class T>
    requires core::Described<T> || core::Vocabulary<T>
std::ostream& operator<<(std::ostream& os, const T& x) {
    std::string out;
    core::Codec<T>::render(out, 0, x);
    return core::writeShown(os, out);
}

}  // namespace corvane

// The library's hash (at its default salt) as the standard one, so protocol values are keys
// of unordered containers. std::hash itself comes with <string> (and with every header that
// has a specialisation of it), so <functional> is left to the files that use the containers.
template <class T>
    requires corvane::core::OwnValue<T>
struct std::hash<T> {
    std::size_t operator()(const T& x) const { return static_cast<std::size_t>(corvane::core::Codec<T>::hash(corvane::hashing::defaultSalt, x)); }
};
