// JSON values shaped like a protocol type, built from fuzz bytes. Most of a value follows the
// type (every member of a record, alternatives of a union, listed enumeration values); some
// parts deviate the way real peers do: null or junk for optional members, required members
// left out, unknown members, members of two alternatives of a union in one object, values of
// the wrong kind. A value built without any deviation is the JSON of some value of the type,
// and Source::clean says so. Once the bytes run out every choice is the first one, which
// never deviates, so any input gives a finite value.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

namespace corvane_fuzz {

using namespace corvane;

class Source {
public:
    explicit Source(FuzzedDataProvider& in) : in_(in) {}

    // A number below n.
    std::size_t pick(std::size_t n) { return n < 2 ? 0 : in_.ConsumeIntegralInRange<std::size_t>(0, n - 1); }
    // Whether to deviate here, about one time in oneIn.
    bool deviate(std::size_t oneIn) {
        const bool d = pick(oneIn) == oneIn - 1;
        if (d) clean = false;
        return d;
    }
    std::string bytes(std::size_t most) { return in_.ConsumeRandomLengthString(most); }
    template <class I>
    I integral() { return in_.ConsumeIntegral<I>(); }
    float real() { return in_.ConsumeFloatingPoint<float>(); }

    bool clean = true;  // nothing deviated so far

private:
    FuzzedDataProvider& in_;
};

// Member names and enumeration texts of every type, and a few texts that stress escaping.
template <class T>
void addWords(std::vector<std::string>& out) {
    if constexpr (core::isRecord<T>) {
        core::forEachField<T>([&](const auto& field) { out.emplace_back(field.key); });
    } else if constexpr (core::isEnum<T>) {
        if constexpr (std::is_same_v<typename Meta<T>::Base, Text>)
            for (const auto& m : Meta<T>::members) out.emplace_back(m.wire);
    }
}

template <class... T>
std::vector<std::string> wordsOf(TypeList<T...>) {
    std::vector<std::string> out = {"", "a1", "file:///a.c", "x", "\"", "\\", "\xc3\xa9", "\xf0\x9f\x98\x80",
                                    std::string("\0", 1)};
    (addWords<T>(out), ...);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

inline std::string word(Source& s) {
    static const std::vector<std::string> words = wordsOf(AllTypes{});
    const std::size_t i = s.pick(words.size() + 1);
    return i < words.size() ? words[i] : s.bytes(12);
}

// Numbers at the edges of the protocol's integer and float types, and beyond them.
inline Value edgeNumber(Source& s) {
    static const Value edges[] = {
        Value(0), Value(1), Value(-1), Value(0.5), Value(std::int64_t{2147483647}), Value(std::int64_t{2147483648}),
        Value(std::int64_t{-2147483648}), Value(std::int64_t{-2147483649}),
        Value(std::numeric_limits<std::uint64_t>::max()), Value(json::Number::fromText("18446744073709551616")),
        Value(json::Number::fromText("1e400")), Value(1e39), Value(3.4028235e38), Value(1e-320), Value(-0.25),
    };
    const std::size_t i = s.pick(std::size(edges) + 1);
    return i < std::size(edges) ? edges[i] : Value(s.integral<std::int64_t>());
}

// Any JSON value: the content of an untyped member, or junk where a typed one belongs.
inline Value anyValue(Source& s, int depth);

inline JsonObject anyObject(Source& s, int depth) {
    JsonObject o;
    for (std::size_t n = depth > 4 ? 0 : s.pick(4); n > 0; --n) o.set(word(s), anyValue(s, depth + 1));
    return o;
}

inline Value anyValue(Source& s, int depth) {
    switch (s.pick(depth > 4 ? 4 : 6)) {
    case 0: return Value();
    case 1: return Value(s.pick(2) == 1);
    case 2: return edgeNumber(s);
    case 3: return Value(word(s));
    case 4: {
        json::Array a;
        for (std::size_t n = s.pick(4); n > 0; --n) a.push_back(anyValue(s, depth + 1));
        return Value(std::move(a));
    }
    default: return Value(anyObject(s, depth));
    }
}

template <class T>
struct IsLit : std::false_type {};
template <FixedText S>
struct IsLit<Lit<S>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

template <class T>
struct IsIndirect : std::false_type {};
template <class T>
struct IsIndirect<Indirect<T>> : std::true_type {
    using Held = T;
};

template <class T>
Value shape(Source& s, int depth);

template <class T>
Value recordShape(Source& s, int depth) {
    JsonObject o;
    core::forEachField<T>([&](const auto& field) {
        using F = typename std::remove_cvref_t<decltype(field)>::Type;
        const std::string key(field.key);
        if constexpr (core::IsOptional<F>::value) {
            using Inner = typename F::value_type;
            switch (s.pick(4)) {
            case 0: break;  // absent
            case 1:
            case 2: o.set(key, shape<Inner>(s, depth + 1)); break;
            default:
                // null: a value of its own where the type admits null, else the same as absent
                if (!core::Codec<Inner>::admitsNull) s.clean = false;
                o.set(key, Value());
            }
        } else if (!s.deviate(16)) {  // now and then a required member is left out
            o.set(key, shape<F>(s, depth + 1));
        }
    });
    if (s.deviate(8)) o.set(word(s), anyValue(s, depth + 1));  // an unknown member, or a known one replaced
    return Value(std::move(o));
}

template <class A, class B>
Value unionShape(Source& s, int depth) {
    if (s.deviate(8)) {
        // The members of both alternatives in one object (the right one's win on a clash).
        Value a = shape<A>(s, depth), b = shape<B>(s, depth);
        if (!a.isObject() || !b.isObject()) return b;
        JsonObject merged = a.asObject();
        for (const auto& [k, v] : b.asObject()) merged.set(k, v);
        return Value(std::move(merged));
    }
    return s.pick(2) == 0 ? shape<A>(s, depth) : shape<B>(s, depth);
}

template <class E>
Value enumShape(Source& s, int depth) {
    const std::size_t n = Meta<E>::members.size();
    if constexpr (core::isOpen<E>) {
        const std::size_t i = s.pick(n + 1);
        if (i == n) return shape<typename Meta<E>::Base>(s, depth);  // an unlisted value: the custom member
        return core::enumToJSON(core::named<E>(i));
    } else {
        return core::enumToJSON(core::named<E>(s.pick(n)));
    }
}

template <class T>
Value shape(Source& s, int depth) {
    if constexpr (std::is_same_v<T, Value>) return anyValue(s, depth);
    else if constexpr (std::is_same_v<T, JsonObject>) return Value(anyObject(s, depth));
    else {
        if (s.deviate(32)) return anyValue(s, depth);  // a value of the wrong kind (or shape)
        if constexpr (std::is_same_v<T, Text>) return Value(word(s));
        else if constexpr (std::is_same_v<T, Uri>) return Value(s.pick(2) == 0 ? std::string("file:///a.c") : word(s));
        else if constexpr (std::is_same_v<T, Bool>) return Value(s.pick(2) == 1);
        else if constexpr (std::is_same_v<T, Int32>) {
            static const Int32 edges[] = {0, 1, -1, std::numeric_limits<Int32>::max(), std::numeric_limits<Int32>::min()};
            const std::size_t i = s.pick(std::size(edges) + 1);
            return Value(std::int64_t{i < std::size(edges) ? edges[i] : s.integral<Int32>()});
        } else if constexpr (std::is_same_v<T, UInt>) {
            static const UInt edges[] = {0, 1, UInt{1} << 63, std::numeric_limits<UInt>::max()};
            const std::size_t i = s.pick(std::size(edges) + 1);
            return Value(i < std::size(edges) ? edges[i] : s.integral<UInt>());
        } else if constexpr (std::is_same_v<T, Float>) {
            static const Float edges[] = {0.0f, 0.5f, 0.1f, 1.0f, -0.0f, std::numeric_limits<Float>::max(),
                                          std::numeric_limits<Float>::denorm_min()};
            const std::size_t i = s.pick(std::size(edges) + 1);
            return core::Codec<Float>::encode(i < std::size(edges) ? edges[i] : s.real());
        } else if constexpr (std::is_same_v<T, Null>) return Value();
        else if constexpr (std::is_same_v<T, Empty>) return Value(JsonObject());
        else if constexpr (IsLit<T>::value) return Value(T::text);
        else if constexpr (core::IsOptional<T>::value) return s.pick(2) == 0 ? Value() : shape<typename T::value_type>(s, depth);
        else if constexpr (IsIndirect<T>::value) return shape<typename IsIndirect<T>::Held>(s, depth);
        else if constexpr (IsMap<T>::value) {
            JsonObject o;
            for (std::size_t n = depth > 6 ? 0 : s.pick(3); n > 0; --n)
                o.set(word(s), shape<typename T::mapped_type>(s, depth + 1));
            return Value(std::move(o));
        } else if constexpr (IsList<T>::value) {
            json::Array a;
            for (std::size_t n = depth > 6 ? 0 : s.pick(4); n > 0; --n) a.push_back(shape<typename T::value_type>(s, depth + 1));
            return Value(std::move(a));
        } else if constexpr (IsPair<T>::value) {
            json::Array a{shape<typename T::first_type>(s, depth + 1), shape<typename T::second_type>(s, depth + 1)};
            if (s.deviate(16)) a.push_back(shape<typename T::second_type>(s, depth + 1));  // one element too many
            return Value(std::move(a));
        } else if constexpr (IsOr<T>::value) return unionShape<typename T::Left, typename T::Right>(s, depth);
        else if constexpr (core::isRecord<T>) return recordShape<T>(s, depth);
        else if constexpr (core::isWrapper<T>) return shape<typename Meta<T>::Inner>(s, depth);
        else return enumShape<T>(s, depth);
    }
}

}  // namespace corvane_fuzz
