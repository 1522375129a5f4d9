// What the operations on values share for going through nested arrays and objects. Values
// built in code may nest far deeper than the stack allows nested calls (parsed ones are
// bounded by the parser's depth limit), so each operation calls itself only down to
// callDepth levels, which covers the protocol's values at the speed of plain recursion, and
// goes on below that with a stack of its own on the heap.
#pragma once

#include <cstddef>

#include "Language/LSP/Protocol/Json/Value.hpp"

namespace corvane::json::nesting {

inline constexpr int callDepth = 64;

inline bool isContainer(const Value& v) { return v.isArray() || v.isObject(); }

// The number of items of an array or object.
inline std::size_t itemCount(const Value& v) { return v.isArray() ? v.asArray().size() : v.asObject().size(); }

}  // namespace corvane::json::nesting
