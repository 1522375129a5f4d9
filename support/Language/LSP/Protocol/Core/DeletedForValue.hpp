// The operations of a protocol type that an untyped JSON value (Value) does not have: hash,
// hashWithSalt, show, pretty, << and std::hash. Each is declared unavailable for a Value
// (Core/Unavailable.hpp), so that a call to one fails with an error whose message names what to
// use instead; without them the compiler lists every protocol type's overload and no hint.
//
// They must take no call that compiles without them, and they do not: a requires-expression that
// asks for one of these calls stays false, and the functions take their Value through a
// conversion of their own (ValueOnly), so that any function that takes the Value itself, or
// through a standard conversion (a program's own show(const Value&), or << for a Value on a
// std::ostream given a std::ostringstream), is the better match and keeps the call.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Language/LSP/Protocol/Core/Unavailable.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane {
namespace core {

// A Value, and nothing that converts to one: reaching it from a JsonObject, a text or a number
// would take a second conversion, which no call makes.
struct ValueOnly {
    ValueOnly(const json::Value&) {}
};

}  // namespace core

CORVANE_UNAVAILABLE(("a Value has no hash(v): use json::hashWithSalt(hashing::defaultSalt, v)"),
                    std::uint64_t hash(core::ValueOnly));
CORVANE_UNAVAILABLE(("for a Value use json::hashWithSalt(salt, v)"),
                    std::uint64_t hashWithSalt(std::uint64_t, core::ValueOnly));
CORVANE_UNAVAILABLE(("a Value has no show(v): use json::write(v), its compact JSON text"),
                    std::string show(core::ValueOnly));
CORVANE_UNAVAILABLE(("a Value has no pretty(v): use json::prettyJSON(v)"),
                    std::string pretty(core::ValueOnly));

}  // namespace corvane

namespace corvane::json {

// Found through the value's own namespace, as a stream's << is.
CORVANE_UNAVAILABLE(("a Value has no <<: write os << json::write(v)"),
                    std::ostream& operator<<(std::ostream&, core::ValueOnly));

}  // namespace corvane::json

// Disabled as the standard library's own std::hash<Value> is (not constructible, copyable or
// assignable, not callable), with a hint where an unordered container fails to build or call
// one. A partial specialisation, so that a program's own full specialisation still takes its
// place. No static_assert in it: asking whether a Value is hashable must stay a plain false.
template <class V>
    requires std::same_as<V, corvane::json::Value>
struct std::hash<V> {
    CORVANE_UNAVAILABLE(("no std::hash<Value>: key the container with a hasher that calls json::hashWithSalt(hashing::defaultSalt, v)"),
                        hash());
    CORVANE_UNAVAILABLE(("no std::hash<Value>: a hasher that calls json::hashWithSalt(hashing::defaultSalt, v)"),
                        std::size_t operator()(const V&) const);
    hash(const hash&) = delete;
    hash(hash&&) = delete;
    hash& operator=(const hash&) = delete;
    hash& operator=(hash&&) = delete;
};
