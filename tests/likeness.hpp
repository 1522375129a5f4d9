// The union decoder's rule, worked out from JSON: how far a decoded alternative's JSON
// reproduces the input (exactly, or the number of the input object's members it writes back
// unchanged). The decoder itself tells this from what it drops while decoding; tests and
// fuzz targets check it against this.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "Language/LSP/Protocol/Json/Parse.hpp"
#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::reference {

inline constexpr std::size_t exact = static_cast<std::size_t>(-1);

inline std::size_t likeness(const json::Value& reencoded, const json::Value& input) {
    if (reencoded == input) return exact;
    if (!reencoded.isObject() || !input.isObject()) return 0;
    std::size_t same = 0;
    for (const auto& [key, value] : input.asObject()) {
        const json::Value* mine = reencoded.asObject().find(key);
        if (mine != nullptr && *mine == value) ++same;
    }
    return same;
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

// One alternative decoded alone: its JSON, or where it failed.
struct Alone {
    std::optional<json::Value> written;
    std::string failedAt;  // its failure's path, when it failed
};

enum class Choice { Left, Right, Neither, LeftsFailure, RightsFailure };

// The union's choice for an input: the alternative that writes it back, else the one that
// keeps more of its members (the left on a tie). An alternative that failed under a member
// which the other one, decoding with a loss, leaves out makes the union fail with that
// failure; a failure anywhere else leaves the choice to the other alternative.
inline Choice choice(const json::Value& input, const Alone& left, const Alone& right) {
    auto leavesOut = [&](const Alone& ok, const Alone& failed) {
        const std::optional<std::string> member = firstMember(failed.failedAt);
        return member && input.isObject() && input.asObject().find(*member) != nullptr &&
               (!ok.written->isObject() || ok.written->asObject().find(*member) == nullptr);
    };
    const std::size_t l = left.written ? likeness(*left.written, input) : 0;
    const std::size_t r = right.written ? likeness(*right.written, input) : 0;
    if (left.written && l == exact) return Choice::Left;
    if (!left.written && !right.written) return Choice::Neither;
    if (!left.written) return r != exact && leavesOut(right, left) ? Choice::LeftsFailure : Choice::Right;
    if (!right.written) return leavesOut(left, right) ? Choice::RightsFailure : Choice::Left;
    return r == exact || r > l ? Choice::Right : Choice::Left;
}

}  // namespace corvane::reference
