// What a call that reads JSON gave, as text: the value written back, or its failure's message.
#pragma once

#include <string>
#include <variant>

#include "Language/LSP/Protocol/Types.hpp"

namespace described {

inline std::string describe(const std::variant<corvane::json::Value, corvane::json::ParseError>& r) {
    if (const auto* e = std::get_if<corvane::json::ParseError>(&r)) return e->message;
    return corvane::json::write(std::get<corvane::json::Value>(r));
}
template <class T>
std::string describe(const corvane::Result<T>& r) {
    return r ? corvane::encode(r.value()) : r.failure().describe();
}

}  // namespace described
