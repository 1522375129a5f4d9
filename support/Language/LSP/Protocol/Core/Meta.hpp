// The description every generated type gives of itself: Meta<T>. The generic core derives
// every operation of a type from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Language/LSP/Protocol/Types/Common.hpp"

namespace corvane {

// Specialised by each generated type.
template <class T>
struct Meta;

namespace core {

enum class Shape { Record, Wrapper, Enum, OpenEnum };

// One field of a record: its selector name (for rendering), its JSON member name and where
// it lives. Whether it is optional follows from its type (std::optional).
template <class C, class T>
struct Field {
    using Type = T;
    std::string_view label;
    std::string_view key;
    T C::*member;
};
template <class C, class T>
Field(std::string_view, std::string_view, T C::*) -> Field<C, T>;

// A record's field table: its fields in declaration order, each reached by position at
// compile time. A plain aggregate and not a std::tuple: a tuple's constrained constructors
// cost every file that includes a record's header far more than the record itself.
template <std::size_t I, class F>
struct FieldSlot {
    F field;
};
template <class Positions, class... F>
struct FieldTableOf;
template <std::size_t... I, class... F>
struct FieldTableOf<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
    static constexpr std::size_t size = sizeof...(F);
    // f(field0, field1, ...)
    template <class G>
    [[gnu::always_inline]] constexpr decltype(auto) apply(G&& f) const {
        return f(static_cast<const FieldSlot<I, F>&>(*this).field...);
    }
};
// Written out by each record, field types included: a table built through a function and
// deduced field types would cost every file that includes the record a deduction and an
// instantiation for each field.
template <class... F>
using FieldTable = FieldTableOf<std::index_sequence_for<F...>, F...>;

// Field I of a table.
template <std::size_t I, class F>
constexpr const F& fieldAt(const FieldSlot<I, F>& slot) {
    return slot.field;
}
template <std::size_t I, class Table>
using FieldAt = std::remove_cvref_t<decltype(fieldAt<I>(std::declval<const Table&>()))>;

// How an enumeration's base type is held in a constant table.
template <class B>
using Wire = std::conditional_t<std::is_same_v<B, Text>, std::string_view, B>;

template <class B>
struct EnumMember {
    std::string_view label;  // "MessageType_Error"
    Wire<B> wire;            // 1
};

template <class T>
concept Described = requires { Meta<T>::shape; };

template <class T>
inline constexpr bool isRecord = [] {
    if constexpr (Described<T>) return Meta<T>::shape == Shape::Record;
    else return false;
}();
template <class T>
inline constexpr bool isWrapper = [] {
    if constexpr (Described<T>) return Meta<T>::shape == Shape::Wrapper;
    else return false;
}();
template <class T>
inline constexpr bool isEnum = [] {
    if constexpr (Described<T>) return Meta<T>::shape == Shape::Enum || Meta<T>::shape == Shape::OpenEnum;
    else return false;
}();

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Calls f on each field in declaration order.
template <class T, class F>
[[gnu::always_inline]] inline void forEachField(F&& f) {
    Meta<T>::fields.apply([&](const auto&... field) __attribute__((always_inline)) { (f(field), ...); });
}

template <class T>
inline constexpr std::size_t fieldCount = decltype(Meta<T>::fields)::size;

// An enumeration's base type (the type of its wire values), whether it is open, and the
// member at a declaration position and back.
template <class E>
using Base = typename Meta<E>::Base;

template <class E>
inline constexpr bool isOpen = Meta<E>::shape == Shape::OpenEnum;

template <class E>
std::size_t position(const E& e) {
    if constexpr (isOpen<E>) return e.position();
    else return static_cast<std::size_t>(e);
}

template <class E>
E named(std::size_t position) {
    if constexpr (isOpen<E>) return E::named(static_cast<std::uint16_t>(position));
    else return static_cast<E>(position);
}

// The value of an open enumeration: a named member (by declaration position) or the custom
// member holding a base value the enumeration does not list. Self is the generated type.
template <class Self, class Base>
class OpenEnum {
public:
    using EnumBaseType = Base;
    static constexpr std::uint16_t customPosition = static_cast<std::uint16_t>(Meta<Self>::members.size());

    static Self named(std::uint16_t position) {
        Self e;
        e.position_ = position;
        return e;
    }
    static Self custom(Base value) {
        Self e;
        e.position_ = customPosition;
        e.custom_ = std::move(value);
        return e;
    }

    std::uint16_t position() const { return position_; }
    bool isCustom() const { return position_ == customPosition; }
    const Base& customValue() const { return custom_; }

private:
    std::uint16_t position_ = 0;
    Base custom_{};
};

}  // namespace core
}  // namespace corvane
