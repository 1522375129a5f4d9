// Every operation of a record, derived from its field table Meta<T>::fields (declaration
// order) and Meta<T>::keyOrder (the same fields sorted by JSON member name, the order in
// which the JSON facility writes an object's members).
#pragma once

#include <optional>
#include <tuple>
#include <utility>

#include "Language/LSP/Protocol/Core/Codec.hpp"

namespace corvane::core {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr std::size_t fieldCount = std::tuple_size_v<std::remove_const_t<decltype(Meta<T>::fields)>>;

// Calls f on each field in declaration order.
template <class T, class F>
void forEachField(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, Meta<T>::fields);
}

// Calls f on each field in JSON member-name order.
template <class T, class F>
void forEachFieldByKey(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::get<Meta<T>::keyOrder[I]>(Meta<T>::fields)), ...);
    }(std::make_index_sequence<fieldCount<T>>{});
}

template <class T>
Value recordToJSON(const T& x) {
    std::vector<json::Member> members;
    members.reserve(fieldCount<T>);
    forEachFieldByKey<T>([&](const auto& field) {
        using F = typename std::remove_cvref_t<decltype(field)>::Type;
        const F& v = x.*field.member;
        if constexpr (IsOptional<F>::value) {
            if (v) members.emplace_back(field.key, Codec<typename F::value_type>::encode(*v));
        } else {
            members.emplace_back(field.key, Codec<F>::encode(v));
        }
    });
    return Value(JsonObject::fromSorted(std::move(members)));
}

// Writes the same text as writing recordToJSON, without building the object.
template <class T>
void recordWrite(std::string& out, const T& x) {
    out += '{';
    bool first = true;
    forEachFieldByKey<T>([&](const auto& field) {
        using F = typename std::remove_cvref_t<decltype(field)>::Type;
        const F& v = x.*field.member;
        auto member = [&](const auto& codec, const auto& value) {
            if (!first) out += ',';
            first = false;
            json::writeString(out, field.key);
            out += ':';
            codec.write(out, value);
        };
        if constexpr (IsOptional<F>::value) {
            if (v) member(Codec<typename F::value_type>{}, *v);
        } else {
            member(Codec<F>{}, v);
        }
    });
    out += '}';
}

// A required member must be there; an optional one may be missing, and may be null unless
// its type admits null (then null is a value of its own, so "present and null" round trips).
template <class T, class Field>
bool readField(const JsonObject& object, const Field& field, T& out, Decoder& d) {
    using F = typename Field::Type;
    const Value* member = object.find(field.key);
    if constexpr (IsOptional<F>::value) {
        using Inner = typename F::value_type;
        auto& slot = out.*field.member;
        if (member == nullptr || (member->isNull() && !Codec<Inner>::admitsNull)) {
            slot.reset();
            return true;
        }
        json::Enter at(d, field.key);
        return Codec<Inner>::decode(*member, slot.emplace(), d);
    } else {
        if (member == nullptr) {
            std::string m = "key ";
            json::writeString(m, field.key);
            m += " not found";
            return d.fail(std::move(m));
        }
        json::Enter at(d, field.key);
        return Codec<F>::decode(*member, out.*field.member, d);
    }
}

template <class T>
bool recordDecode(const Value& v, T& out, Decoder& d) {
    if (!v.isObject()) return d.failMismatch(Meta<T>::name, "Object", v);
    const JsonObject& object = v.asObject();
    return std::apply([&](const auto&... field) { return (readField(object, field, out, d) && ...); }, Meta<T>::fields);
}

template <class T>
void recordRender(std::string& out, int prec, const T& x) {
    if constexpr (fieldCount<T> == 0) {
        out += Meta<T>::name;  // a record without fields is just its name, never parenthesised
    } else {
        parenthesised(out, prec >= 11, [&] {
            out += Meta<T>::name;
            out += " {";
            bool first = true;
            forEachField<T>([&](const auto& field) {
                using F = typename std::remove_cvref_t<decltype(field)>::Type;
                if (!first) out += ", ";
                first = false;
                out += field.label;
                out += " = ";
                Codec<F>::render(out, 0, x.*field.member);
            });
            out += '}';
        });
    }
}

template <class T>
bool recordEqual(const T& a, const T& b) {
    return std::apply(
        [&](const auto&... field) {
            return (Codec<typename std::remove_cvref_t<decltype(field)>::Type>::equal(a.*field.member, b.*field.member) && ...);
        },
        Meta<T>::fields);
}

template <class T>
std::strong_ordering recordOrder(const T& a, const T& b) {
    std::strong_ordering result = std::strong_ordering::equal;
    std::apply(
        [&](const auto&... field) {
            // Stops at the first field that differs.
            (void)(((result = Codec<typename std::remove_cvref_t<decltype(field)>::Type>::order(a.*field.member,
                                                                                                 b.*field.member)) == 0) &&
                   ...);
        },
        Meta<T>::fields);
    return result;
}

template <class T>
std::uint64_t recordHash(std::uint64_t s, const T& x) {
    if constexpr (fieldCount<T> == 0) {
        return hashing::mix(s, 0);
    } else {
        forEachField<T>([&](const auto& field) {
            s = Codec<typename std::remove_cvref_t<decltype(field)>::Type>::hash(s, x.*field.member);
        });
        return s;
    }
}

}  // namespace corvane::core
