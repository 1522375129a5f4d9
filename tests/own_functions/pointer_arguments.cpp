// A program's own functions of the names of the library's functions that take a Value, called
// with a pointer beside `using namespace corvane::json;`: the library's, which now refuse a
// pointer where they took it as `true`, need a conversion to a Value, so each call stays the
// program's, as it was before the refusal.
#include <cstdint>
#include <string>
#include <type_traits>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;
using namespace corvane::json;

// The program's own types, in a namespace of their own, so that the functions below, which
// only declare them, keep external linkage.
namespace pointer_arguments {

struct Own {};
struct Base {};
struct Derived : Base {};
struct HeirOfValue : Value {};

}  // namespace pointer_arguments

using pointer_arguments::Base;
using pointer_arguments::Derived;
using pointer_arguments::HeirOfValue;
using pointer_arguments::Own;

// Declared only: each is asked for its type, never called.
Own write(const void*);                                 // by a conversion
template <class T>
Own prettyJSON(const T&);                               // unconstrained
template <class... Ts>
Own hashWithSalt(const Ts&...);                         // variadic
Own fromBase(const Base*);                              // for a base class
template <class T>
Own parseJSON(const T*);                                // template arguments spelled out
Own takes(bool);                                        // beside one that takes a Value
int takes(const Value&);

static_assert(std::is_same_v<decltype(write(std::declval<const Value*>())), Own>);
static_assert(std::is_same_v<decltype(write(std::declval<const HeirOfValue*>())), Own>);  // json::write found through the base
static_assert(std::is_same_v<decltype(prettyJSON(std::declval<const Value*>())), Own>);
static_assert(std::is_same_v<decltype(hashWithSalt(std::uint64_t{1}, std::declval<const Value*>())), Own>);
static_assert(std::is_same_v<decltype(fromBase(std::declval<const Derived*>())), Own>);
static_assert(std::is_same_v<decltype(parseJSON<Value>(std::declval<const Value*>())), Own>);
static_assert(std::is_same_v<decltype(parseJSON<RenameParams>(std::declval<const RenameParams*>())), Own>);
static_assert(std::is_same_v<decltype(takes(std::declval<const Value*>())), Own>);
