// The union decoder's rule, worked out from JSON: how much of the input a decoded
// alternative's JSON writes back (all of it exactly, or the number of the input's members, at
// any depth, that it writes back with whatever value). The decoder itself tells this from what
// it drops and keeps while decoding; tests and fuzz targets check it against this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"
#include "Language/LSP/Protocol/Types.hpp"

namespace corvane::reference {

inline constexpr std::size_t exact = static_cast<std::size_t>(-1);

// The members of `input`, at any depth, that `written` has at the same place, whatever it
// holds there: a member changed below counts, with what is kept below it; a member left out
// does not, nor anything inside it.
inline std::size_t membersKept(const json::Value& written, const json::Value& input) {
    std::size_t n = 0;
    if (input.isObject() && written.isObject()) {
        for (const auto& [key, value] : input.asObject())
            if (const json::Value* mine = written.asObject().find(key)) n += 1 + membersKept(*mine, value);
    } else if (input.isArray() && written.isArray()) {
        const json::Array &in = input.asArray(), &out = written.asArray();
        for (std::size_t i = 0; i < std::min(in.size(), out.size()); ++i) n += membersKept(out[i], in[i]);
    }
    return n;
}

inline std::size_t likeness(const json::Value& reencoded, const json::Value& input) {
    if (reencoded == input) return exact;
    return membersKept(reencoded, input);
}

// The member of the root object under which a failure at `path` happened: "range" for
// "$.range.start" or "$[\"a b\"][2]"; nothing for "$" or "$[3]".
inline std::optional<std::string> firstMember(const std::string& path) {
    if (path.size() < 2) return std::nullopt;
    if (path[1] == '.') return path.substr(2, path.find_first_of(".[", 2) - 2);
    if (path.size() < 3 || path[1] != '[' || path[2] != '"') return std::nullopt;
    std::size_t end = 3;
    while (end < path.size() && path[end] != '"') end += path[end] == '\\' ? 2 : 1;
    auto key = json::parse(path.substr(2, end - 1));
    if (!std::holds_alternative<json::Value>(key) || !std::get<json::Value>(key).isString()) return std::nullopt;
    return std::get<json::Value>(key).asString();
}

// Whether a value decoded from an object has a place for the member `key`, by the types'
// field tables: the record it is (or holds, in a wrapper or a union) has a field for it; a
// map or an untyped object has a place for every member, the empty record for none.
template <class X>
bool hasPlaceFor(const X& x, const std::string& key) {
    if constexpr (IsOr<X>::value) return x.isLeft() ? hasPlaceFor(x.left(), key) : hasPlaceFor(x.right(), key);
    else if constexpr (core::isWrapper<X>) return hasPlaceFor(x.value, key);
    else if constexpr (core::isRecord<X>) {
        bool found = false;
        core::forEachField<X>([&](const auto& field) { found = found || field.key == key; });
        return found;
    } else return !std::is_same_v<X, Empty>;
}

// One alternative decoded alone: its JSON and which members it has a place for, or where it
// failed.
struct Alone {
    std::optional<json::Value> written;
    std::string failedAt;  // its failure's path, when it failed
    std::function<bool(const std::string&)> hasPlaceFor;
};

template <class X>
Alone alone(const Result<X>& r) {
    if (!r) return {std::nullopt, r.failure().path, {}};
    return {core::Codec<X>::encode(r.value()), {}, [x = r.value()](const std::string& key) { return hasPlaceFor(x, key); }};
}

enum class Choice { Left, Right, Neither, LeftsFailure, RightsFailure };

// The union's choice for an input: the alternative that writes it back, else the one that
// keeps more of its members at any depth (the left on a tie). An alternative that failed
// under a member which the other one, decoding with a loss, has no place for (it would drop
// it) makes the union fail with that failure; a failure anywhere else, or under a member the
// other one has a place for (a null it reads as absent included), leaves the choice to the
// other alternative.
inline Choice choice(const json::Value& input, const Alone& left, const Alone& right) {
    auto drops = [&](const Alone& ok, const Alone& failed) {
        const std::optional<std::string> member = firstMember(failed.failedAt);
        return member && input.isObject() && input.asObject().find(*member) != nullptr && !ok.hasPlaceFor(*member);
    };
    const std::size_t l = left.written ? likeness(*left.written, input) : 0;
    const std::size_t r = right.written ? likeness(*right.written, input) : 0;
    if (left.written && l == exact) return Choice::Left;
    if (!left.written && !right.written) return Choice::Neither;
    if (!left.written) return r != exact && drops(right, left) ? Choice::LeftsFailure : Choice::Right;
    if (!right.written) return drops(left, right) ? Choice::RightsFailure : Choice::Left;
    return r == exact || r > l ? Choice::Right : Choice::Left;
}

}  // namespace corvane::reference
