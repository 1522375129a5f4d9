// Every operation of a record, derived from its field table Meta<T>::fields (declaration
// order) and Meta<T>::keyOrder (the same fields sorted by JSON member name, the order in
// which the JSON facility writes an object's members).
#pragma once

#include <cstring>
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

// The fields' JSON member names in declaration order.
template <class T>
inline constexpr auto fieldKeys = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, fieldCount<T>>{std::get<I>(Meta<T>::fields).key...};
}(std::make_index_sequence<fieldCount<T>>{});

// A member name as written, with the comma before it: ,"name": (plain identifiers, so no
// escaping). It is padded to a fixed size so that writing it is one fixed-size copy.
struct QuotedKey {
    static constexpr std::size_t room = 48;
    char text[room + 1]{};
    std::size_t length = 0;
};

// Fails to compile (a throw in a constant expression) for a name that does not fit.
constexpr QuotedKey quoted(std::string_view key) {
    QuotedKey q;
    if (key.size() + 4 > QuotedKey::room) throw "a member name too long to write in one copy";
    q.text[0] = ',';
    q.text[1] = '"';
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '"' || key[i] == '\\' || static_cast<unsigned char>(key[i]) < 0x20)
            throw "a member name that needs escaping";
        q.text[2 + i] = key[i];
    }
    q.text[2 + key.size()] = '"';
    q.text[3 + key.size()] = ':';
    q.length = key.size() + 4;
    return q;
}

template <class T, std::size_t F>
inline constexpr QuotedKey quotedKey = quoted(std::get<F>(Meta<T>::fields).key);

// Writes field F of x, if it is there, as a member of the object being written.
template <class T, std::size_t F>
void writeMember(Writer& out, const T& x, bool& first) {
    constexpr auto& field = std::get<F>(Meta<T>::fields);
    using Type = typename std::remove_cvref_t<decltype(field)>::Type;
    const Type& v = x.*field.member;
    auto member = [&](const auto& codec, const auto& value) {
        const QuotedKey& key = quotedKey<T, F>;
        out.reserve(QuotedKey::room);
        std::memcpy(out.cursor(), key.text + first, QuotedKey::room);  // the first member has no comma
        out.advance(key.length - first);
        first = false;
        codec.write(out, value);
    };
    if constexpr (IsOptional<Type>::value) {
        if (v) member(Codec<typename Type::value_type>{}, *v);
    } else {
        member(Codec<Type>{}, v);
    }
}

// Writes the same text as writing recordToJSON, without building the object.
template <class T>
void recordWrite(Writer& out, const T& x) {
    out.put('{');
    bool first = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (writeMember<T, Meta<T>::keyOrder[I]>(out, x, first), ...);
    }(std::make_index_sequence<fieldCount<T>>{});
    out.put('}');
}

// Whether two member names are the same: lengths first, then bytes (names are short).
inline bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The position of the field whose member name is key, or fieldCount<T> if there is none.
// Senders write an object's members in one order (ours in member-name order), so the scan
// starts after the field found last (`next`, a place in member-name order): one comparison
// per member in the common case.
template <class T>
std::size_t fieldIndex(std::string_view key, std::size_t& next) {
    constexpr std::size_t count = fieldCount<T>;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t place = next + n < count ? next + n : next + n - count;
        const std::size_t field = Meta<T>::keyOrder[place];
        if (sameKey(fieldKeys<T>[field], key)) {
            next = place + 1 < count ? place + 1 : 0;
            return field;
        }
    }
    return count;
}

// Decodes one field from its member (if the object has one). A required member must be
// there; an optional one may be missing, and may be null unless its type admits null (then
// null is a value of its own, so "present and null" round trips). Counts the field in
// `unchanged` when it decoded without loss.
template <class T, class Field, class N>
bool readField(const Field& field, const std::optional<N>& member, T& out, Decoder& d, std::size_t& unchanged) {
    using F = typename Field::Type;
    auto decodeMember = [&](auto& slot) {
        json::Enter at(d, field.key);
        const std::size_t losses = d.losses;
        if (!Codec<std::remove_cvref_t<decltype(slot)>>::decode(*member, slot, d)) return false;
        unchanged += d.losses == losses;
        return true;
    };
    if constexpr (IsOptional<F>::value) {
        auto& slot = out.*field.member;
        if (!member) {
            slot.reset();
            return true;
        }
        if (member->isNull() && !Codec<typename F::value_type>::admitsNull) {
            slot.reset();
            d.lose();  // the member is not written back
            return true;
        }
        return decodeMember(slot.emplace());
    } else {
        if (!member) {
            if (d.quiet) return d.fail({});
            std::string m = "key ";
            json::writeString(m, field.key);
            m += " not found";
            return d.fail(std::move(m));
        }
        return decodeMember(out.*field.member);
    }
}

// The plain reading: takes the object's members in one pass (of repeated keys the last one
// counts, as in a JSON object), then decodes the fields in declaration order, so the first
// failure reported is that of the first field that fails.
template <class T, class N>
bool readFieldsInDeclarationOrder(N v, T& out, Decoder& d, std::size_t& unchanged) {
    std::array<std::optional<N>, fieldCount<T>> members{};
    std::size_t next = 0;
    v.forEachMember([&](std::string_view key, N member) {
        const std::size_t i = fieldIndex<T>(key, next);
        if (i < fieldCount<T>) members[i] = member;
        else d.lose();
        return true;
    });
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (readField(std::get<I>(Meta<T>::fields), members[I], out, d, unchanged) && ...);
    }(std::make_index_sequence<fieldCount<T>>{});
}

// The fast reading: each member is decoded into its field as it comes, then the fields no
// member named are read as missing (in declaration order). It gives what the plain reading
// gives unless a key repeats or a member fails to decode; then it stops and says so (retry),
// and the plain reading decides.
template <class T, class N>
bool readFieldsInMemberOrder(N v, T& out, Decoder& d, std::size_t& unchanged, bool& retry) {
    std::array<bool, fieldCount<T>> seen{};
    std::size_t next = 0;
    const bool ok = v.forEachMember([&](std::string_view key, N member) {
        const std::size_t i = fieldIndex<T>(key, next);
        if (i == fieldCount<T>) {
            d.lose();
            return true;
        }
        if (seen[i]) {
            retry = true;
            return false;
        }
        seen[i] = true;
        const bool read = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return ((i != I || readField(std::get<I>(Meta<T>::fields), std::optional<N>(member), out, d, unchanged)) && ...);
        }(std::make_index_sequence<fieldCount<T>>{});
        if (!read) retry = true;
        return read;
    });
    return ok && [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((seen[I] || readField(std::get<I>(Meta<T>::fields), std::optional<N>(), out, d, unchanged)) && ...);
    }(std::make_index_sequence<fieldCount<T>>{});
}

// Members no field takes are dropped, a loss.
template <class T, class N>
bool recordDecode(N v, T& out, Decoder& d) {
    if (!v.isObject()) return d.failMismatch(Meta<T>::name, "Object", v.kind());
    const std::size_t losses = d.losses;
    std::size_t unchanged = 0;
    bool retry = false;
    bool ok = readFieldsInMemberOrder(v, out, d, unchanged, retry);
    if (retry) {
        d.losses = losses;
        unchanged = 0;
        ok = readFieldsInDeclarationOrder(v, out, d, unchanged);
    }
    d.kept = unchanged;
    return ok;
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
