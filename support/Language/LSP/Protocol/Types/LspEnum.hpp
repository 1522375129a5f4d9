// The enumeration interface. Every enumeration E lists its known values and converts
// between members and base values (the values on the wire, of type EnumBaseType<E>: UInt,
// Int32 or Text); an open enumeration also turns any base value into a member, keeping
// values it does not list in its custom member. AsLspEnum<E> is the generic codec that
// encodes and decodes members through their base values.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Language/LSP/Protocol/Core/Api.hpp"
#include "Language/LSP/Protocol/Core/Enum.hpp"
#include "Language/LSP/Protocol/Core/Unavailable.hpp"

namespace corvane {

template <class E>
concept LspEnum = core::isEnum<E>;

template <class E>
concept LspOpenEnum = LspEnum<E> && core::isOpen<E>;

template <LspEnum E>
using EnumBaseType = core::Base<E>;

// Orders members by declaration position, custom members last and by payload.
template <LspEnum E>
struct EnumLess {
    bool operator()(const E& a, const E& b) const { return core::enumOrder(a, b) < 0; }
};

// The named members, in declaration order; never a custom member. Built once.
template <LspEnum E>
const std::set<E, EnumLess<E>>& knownValues() {
    static const std::set<E, EnumLess<E>> values = [] {
        std::set<E, EnumLess<E>> s;
        for (std::size_t i = 0; i < Meta<E>::members.size(); ++i) s.insert(core::named<E>(i));
        return s;
    }();
    return values;
}

// The set of known values is a standard container, not a protocol value: show and encode do
// not take it, and say so with what to write instead (without these, g++ lists every type's
// show, some 3000 lines, and encode fails deep inside the codec).
CORVANE_UNAVAILABLE(("knownValues<E>() is a std::set, not a protocol value: show each member, show(e), or a std::vector "
                     "of them, show(std::vector<E>(s.begin(), s.end()))", LspEnum E),
                    std::string show(const std::set<E, EnumLess<E>>&));
CORVANE_UNAVAILABLE(("knownValues<E>() is a std::set, not a protocol value: encode a std::vector of its members, "
                     "encode(std::vector<E>(s.begin(), s.end()))", LspEnum E),
                    std::string encode(const std::set<E, EnumLess<E>>&));

template <LspEnum E>
EnumBaseType<E> toEnumBaseType(const E& e) { return core::toBase(e); }

// The member with this wire value; for an open enumeration always present.
template <LspEnum E>
std::optional<E> fromEnumBaseType(const EnumBaseType<E>& b) { return core::fromBase<E>(b); }

template <LspOpenEnum E>
E fromOpenEnumBaseType(const EnumBaseType<E>& b) { return *core::fromBase<E>(b); }

// A member from a string literal: the named member with that text, or the custom member.
template <LspOpenEnum E>
    requires std::is_same_v<EnumBaseType<E>, Text>
E fromString(std::string_view s) { return fromOpenEnumBaseType<E>(Text(s)); }

// The generic enumeration codec: a member's JSON is its base value's JSON.
template <LspEnum E>
struct AsLspEnum {
    E value;

    friend Value toJSON(const AsLspEnum& x) { return core::enumToJSON(x.value); }
    friend void toEncoding(std::string& out, const AsLspEnum& x) { json::write(out, core::enumToJSON(x.value)); }
    friend bool omitField(const AsLspEnum&) { return false; }

    static Value toJSONList(const std::vector<E>& xs) {
        json::Array a;
        a.reserve(xs.size());
        for (const E& x : xs) a.push_back(core::enumToJSON(x));
        return Value(std::move(a));
    }
    static void toEncodingList(std::string& out, const std::vector<E>& xs) {
        out += '[';
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (i) out += ',';
            json::write(out, core::enumToJSON(xs[i]));
        }
        out += ']';
    }
    static Result<E> parseJSON(const Value& v) { return corvane::parseJSON<E>(v); }
    static Result<std::vector<E>> parseJSONList(const Value& v) { return corvane::parseJSON<std::vector<E>>(v); }
    static E fromString(std::string_view s)
        requires LspOpenEnum<E> && std::is_same_v<EnumBaseType<E>, Text>
    {
        return corvane::fromString<E>(s);
    }
};

}  // namespace corvane
