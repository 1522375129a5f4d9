// The operations every generated type shares that need no code of their own: decoding into
// a Result, decoding from text, max and min, and the generic view.
#pragma once

#include <new>
#include <string_view>
#include <type_traits>

#include "Language/LSP/Protocol/Core/Codec.hpp"
#include "Language/LSP/Protocol/Core/Generic.hpp"
#include "Language/LSP/Protocol/Core/NotTaken.hpp"
#include "Language/LSP/Protocol/Core/Unavailable.hpp"
#include "Language/LSP/Protocol/Core/Vocabulary.hpp"
#include "Language/LSP/Protocol/Json/Parse.hpp"

namespace corvane {

// The failure of a decode that ran out of memory: at the root, whatever the decoder was at
// when an allocation failed (the value decoded so far is gone, and with it the room it took).
inline Failure outOfMemoryFailure() { return Failure{json::outOfMemoryMessage, "$"}; }

// Decodes a JSON value as T (any protocol type, or a list, optional, map or union of them).
// Nothing throws: running out of memory is a failure.
template <class T>
    requires core::Decoded<T>
Result<T> parseJSON(const Value& v) {
    try {
        json::Decoder d;
        T out{};
        if (core::Codec<T>::decode(json::ValueNode(v), out, d)) return out;
        return d.takeFailure();
    } catch (const std::bad_alloc&) {
        return outOfMemoryFailure();
    }
}
// Text is not a JSON value here (it would read as a JSON string): JSON text goes through
// decode<T>(text).
CORVANE_UNAVAILABLE(("parseJSON<T> takes a json::Value; to read JSON text use decode<T>(text)", class T, class S),
                    Result<T> parseJSON(S&&)
                        requires std::is_convertible_v<S, std::string_view> && (!std::is_same_v<std::remove_cvref_t<S>, Value>));
CORVANE_UNAVAILABLE(("parseJSON<T>: T must be a corvane protocol type, Value, Text, Int32, UInt, Float, Bool, Null, "
                     "Uri, Empty or Lit, or a std::vector, std::optional, std::map, std::pair or Or of them", class T),
                    Result<T> parseJSON(const Value&)
                        requires (!core::Decoded<T>));

template <class T>
Result<std::vector<T>> parseJSONList(const Value& v) { return parseJSON<std::vector<T>>(v); }

namespace core {
template <class T>
inline constexpr bool isListOfDescribed = false;
template <class T>
inline constexpr bool isListOfDescribed<std::vector<T>> = Described<T>;
}  // namespace core

// Parses JSON text and decodes it as T (any protocol type, or a list, optional, map or union
// of them; an optional reads null as absent); a parse error is a failure at the root. A protocol
// type, or a list of one, is decoded straight from the parser's document. Nothing throws:
// running out of memory is a failure.
template <class T>
    requires core::Decoded<T>
Result<T> decode(std::string_view text) {
    try {
        if constexpr (core::Described<T> || core::isListOfDescribed<T>) {
            json::Decoder d;
            T out{};
            if (parseJSONText(text, out, d)) return out;
            return d.takeFailure();
        } else {
            auto parsed = json::parse(text);
            if (auto* error = std::get_if<json::ParseError>(&parsed)) return Failure{error->message, "$"};
            return parseJSON<T>(std::get<Value>(parsed));
        }
    } catch (const std::bad_alloc&) {
        return outOfMemoryFailure();
    }
}

CORVANE_UNAVAILABLE(("decode<T>: T must be a corvane protocol type, Value, Text, Int32, UInt, Float, Bool, Null, "
                     "Uri, Empty or Lit, or a std::vector, std::optional, std::map, std::pair or Or of them", class T),
                    Result<T> decode(std::string_view)
                        requires (!core::Decoded<T>));

// The JSON text of any protocol value (or list, optional, map or union of them); an absent
// optional is null.
template <class T>
    requires core::Encoded<T>
std::string encode(const T& x) {
    std::string out;
    {
        json::Writer w(out);
        core::Codec<T>::write(w, x);
    }
    return out;
}
CORVANE_UNAVAILABLE(("encode(x) takes a corvane protocol type, Value, Text, Int32, UInt, Float, Bool, Null, Uri, "
                     "Empty or Lit, or a std::vector, std::optional, std::map, std::pair or Or of them", class T),
                    std::string encode(const T&)
                        requires (!core::Encoded<T>));

// max of two equal values is the second, min the first.
template <class T>
    requires core::Described<T>
const T& max(const T& a, const T& b) { return core::Codec<T>::order(b, a) < 0 ? a : b; }
template <class T>
    requires core::Described<T>
const T& min(const T& a, const T& b) { return core::Codec<T>::order(b, a) < 0 ? b : a; }

template <class T>
    requires core::Described<T>
core::Rep<T> from(const T& x) { return core::view(x); }
template <class T>
    requires core::Described<T>
T to(const core::Rep<T>& rep) { return core::unview<T>(rep); }

// Evaluates every part of a value. Values are always built complete, so there is nothing
// left to do; kept so generic code can ask for it.
template <class T>
void rnf(const T&) {}

}  // namespace corvane
