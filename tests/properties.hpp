// Properties every generated type must have, checked on random values built from the
// types' own field tables: JSON round trips, toEncoding agrees with toJSON, equality,
// order and hash agree, max/min pick the documented argument, the generic view round trips.
// The checks are instantiated for every type, which is heavy: each property_test_<n>.cpp
// takes one part of the types (checkPart<n, parts>), so the parts compile in parallel and
// none needs much memory.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "Language/LSP/Protocol/Types.hpp"
#include "likeness.hpp"

using namespace corvane;

namespace {

struct Rng {
    std::mt19937_64 engine;
    std::uint64_t below(std::uint64_t n) { return engine() % n; }
    bool coin() { return engine() & 1; }
};

// Texts that stress escaping and byte order: quotes, control characters, non-ASCII.
const char* const texts[] = {"", "a", "ab", "file:///home/dev/a.c", "quote\"back\\slash", "tab\tnew\nline",
                             "\x01", "é", "日本語", "\xf0\x9f\x98\x80", "z"};

template <class T>
struct Gen;

template <class T>
T arbitrary(Rng& r, int depth) { return Gen<T>::make(r, depth); }

template <>
struct Gen<Text> {
    static Text make(Rng& r, int) { return texts[r.below(std::size(texts))]; }
};
template <>
struct Gen<Uri> {
    static Uri make(Rng& r, int d) { return Uri(arbitrary<Text>(r, d)); }
};
template <>
struct Gen<Bool> {
    static Bool make(Rng& r, int) { return r.coin(); }
};
template <>
struct Gen<Int32> {
    static Int32 make(Rng& r, int) {
        static const Int32 edge[] = {0, 1, -1, 2147483647, -2147483647 - 1, 42};
        return r.coin() ? edge[r.below(std::size(edge))] : static_cast<Int32>(r.engine());
    }
};
template <>
struct Gen<UInt> {
    static UInt make(Rng& r, int) {
        static const UInt edge[] = {0, 1, 2, 4294967297u, 18446744073709551615u};
        return r.coin() ? edge[r.below(std::size(edge))] : r.below(1000);
    }
};
template <>
struct Gen<Float> {
    static Float make(Rng& r, int) {
        static const Float edge[] = {0.0f, 1.0f, 0.5f, 0.1f, 0.333f, 1e-7f};
        return edge[r.below(std::size(edge))];
    }
};
template <>
struct Gen<Null> {
    static Null make(Rng&, int) { return {}; }
};
template <>
struct Gen<Empty> {
    static Empty make(Rng&, int) { return {}; }
};
template <FixedText S>
struct Gen<Lit<S>> {
    static Lit<S> make(Rng&, int) { return {}; }
};
template <>
struct Gen<JsonObject> {
    static JsonObject make(Rng& r, int d);
};
template <>
struct Gen<Value> {
    static Value make(Rng& r, int d) {
        switch (d > 2 ? r.below(4) : r.below(6)) {
        case 0: return Value();
        case 1: return Value(r.coin());
        case 2: return r.coin() ? Value(std::int64_t(r.engine())) : Value(0.25);
        case 3: return Value(arbitrary<Text>(r, d));
        case 4: {
            json::Array a;
            for (auto n = r.below(3); n > 0; --n) a.push_back(make(r, d + 1));
            return Value(std::move(a));
        }
        default: return Value(Gen<JsonObject>::make(r, d + 1));
        }
    }
};
JsonObject Gen<JsonObject>::make(Rng& r, int d) {
    std::vector<json::Member> m;
    for (auto n = r.below(3); n > 0; --n) m.emplace_back(arbitrary<Text>(r, d), Gen<Value>::make(r, d + 1));
    return JsonObject::fromMembers(std::move(m));
}
template <class T>
struct Gen<std::optional<T>> {
    static std::optional<T> make(Rng& r, int d) {
        if (r.coin()) return std::nullopt;
        return arbitrary<T>(r, d);
    }
};
template <class T>
struct Gen<std::vector<T>> {
    static std::vector<T> make(Rng& r, int d) {
        std::vector<T> xs;
        for (auto n = d > 3 ? 0 : r.below(4); n > 0; --n) xs.push_back(arbitrary<T>(r, d + 1));
        return xs;
    }
};
template <class K, class V>
struct Gen<std::map<K, V>> {
    static std::map<K, V> make(Rng& r, int d) {
        std::map<K, V> m;
        for (auto n = d > 3 ? 0 : r.below(3); n > 0; --n) m.emplace(arbitrary<K>(r, d + 1), arbitrary<V>(r, d + 1));
        return m;
    }
};
template <class A, class B>
struct Gen<std::pair<A, B>> {
    static std::pair<A, B> make(Rng& r, int d) { return {arbitrary<A>(r, d), arbitrary<B>(r, d)}; }
};
template <class A, class B>
struct Gen<Or<A, B>> {
    static Or<A, B> make(Rng& r, int d) {
        if (r.coin()) return InL(arbitrary<A>(r, d));
        return InR(arbitrary<B>(r, d));
    }
};

// A record's link to another of its type (a selection range's parent).
template <class T>
struct Gen<Indirect<T>> {
    static Indirect<T> make(Rng& r, int d) { return Indirect<T>(arbitrary<T>(r, d + 1)); }
};

// Generated types, from their descriptions.
template <class T>
struct Gen {
    static T make(Rng& r, int d) {
        if constexpr (core::isRecord<T>) {
            T x{};
            core::forEachField<T>([&](const auto& field) {
                using F = typename std::remove_cvref_t<decltype(field)>::Type;
                x.*field.member = arbitrary<F>(r, d + 1);
            });
            return x;
        } else if constexpr (core::isWrapper<T>) {
            return T{arbitrary<typename Meta<T>::Inner>(r, d + 1)};
        } else {
            const auto n = Meta<T>::members.size();
            if constexpr (core::isOpen<T>) {
                if (r.below(4) == 0) {
                    // Sometimes a custom member holding a listed value: still its own member.
                    if (r.coin()) return T::custom(core::toBase(core::named<T>(r.below(n))));
                    return T::custom(arbitrary<typename Meta<T>::Base>(r, d));
                }
            }
            return core::named<T>(r.below(n));
        }
    }
};

constexpr int rounds = 150;

template <class T>
void checkType() {
    SCOPED_TRACE(std::string(Meta<T>::name));
    Rng r{std::mt19937_64(std::hash<std::string_view>{}(Meta<T>::name))};
    std::vector<T> seen;
    for (int i = 0; i < rounds; ++i) {
        const T x = arbitrary<T>(r, 0);
        const Value j = toJSON(x);

        // JSON both ways: decoding the JSON gives a value with the same JSON (unions whose
        // alternatives write the same JSON may come back as the other alternative).
        Result<T> back = parseJSON<T>(j);
        ASSERT_TRUE(back.ok()) << back.failure().describe() << " for " << json::write(j);
        EXPECT_EQ(toJSON(back.value()), j) << show(x);
        EXPECT_EQ(toEncoding(x), json::write(j));
        auto reparsed = json::parse(toEncoding(x));
        ASSERT_TRUE(std::holds_alternative<Value>(reparsed));
        EXPECT_EQ(std::get<Value>(reparsed), j);
        // Decoding the text reads the parser's document, not a Value: same result.
        Result<T> fromText = decode<T>(toEncoding(x));
        ASSERT_TRUE(fromText.ok()) << fromText.failure().describe();
        EXPECT_TRUE(fromText.value() == back.value()) << show(x);

        // Equality, order and hash agree; a copy is equal and hashes the same.
        const T copy = x;
        EXPECT_TRUE(copy == x);
        EXPECT_EQ(compare(copy, x), std::strong_ordering::equal);
        EXPECT_EQ(hash(copy), hash(x));
        EXPECT_EQ(hash(x), hashWithSalt(hashing::defaultSalt, x));
        EXPECT_FALSE(omitField(x));
        for (const T& y : seen) {
            const auto c = compare(x, y);
            EXPECT_EQ(c == 0, x == y) << show(x) << " vs " << show(y);
            EXPECT_EQ(compare(y, x), 0 <=> c);
            if (x == y) EXPECT_EQ(hash(x), hash(y));
            EXPECT_EQ(&corvane::max(x, y), c == 0 ? &y : (c > 0 ? &x : &y));
            EXPECT_EQ(&corvane::min(x, y), c == 0 ? &x : (c < 0 ? &x : &y));
        }
        if (seen.size() < 12) seen.push_back(x);

        // Rendering names the type; the generic view rebuilds the value.
        if constexpr (!core::isEnum<T>) EXPECT_EQ(show(x).rfind(Meta<T>::name, 0), 0u) << show(x);
        EXPECT_TRUE(to<T>(from(x)) == x) << show(x);
    }
    // Lists: encoding agrees with the element encoding, decoding gives the same JSON back.
    const Value list = toJSONList(seen);
    EXPECT_EQ(toEncodingList(seen), json::write(list));
    auto decodedList = parseJSONList<T>(list);
    ASSERT_TRUE(decodedList.ok()) << decodedList.failure().describe();
    EXPECT_EQ(toJSONList(decodedList.value()), list);
    auto listFromText = decode<std::vector<T>>(toEncodingList(seen));
    ASSERT_TRUE(listFromText.ok()) << listFromText.failure().describe();
    EXPECT_TRUE(listFromText.value() == decodedList.value());
}

}  // namespace

// ---- the union decoder's choice -------------------------------------------------------------
//
// A union decodes as the alternative whose JSON gives the input back; failing that, the one
// that gives back more of the input's members at any depth, the left one on a tie; and it
// fails when one alternative fails under a member that the other one has no place for. The
// decoder tells this from what it dropped and kept while decoding; here each alternative is
// decoded on its own and re-encoded, and the choice is worked out from the JSON and the
// field tables (tests/likeness.hpp), for inputs made from random values with members added,
// nulled and removed at some depth.

namespace {

// Adds an unknown member, nulls or removes a member, here or in a nested object.
Value mutate(const Value& v, Rng& r, int depth = 0) {
    if (!v.isObject() || v.asObject().empty()) return v;
    std::vector<json::Member> members = v.asObject().members();
    json::Member& some = members[r.below(members.size())];
    switch (r.below(depth == 0 ? 5 : 4)) {
    case 0: members.emplace_back("unknownMember", Value(1)); break;
    case 1: some.second = Value(); break;
    case 2: members.erase(members.begin() + static_cast<std::ptrdiff_t>(&some - members.data())); break;
    case 3: some.second = mutate(some.second, r, depth + 1); break;
    default: break;
    }
    return Value(json::Object::fromMembers(std::move(members)));
}

template <class A, class B>
void checkUnionChoice() {
    using U = Or<A, B>;
    using reference::Choice;
    SCOPED_TRACE(core::typeName<U>());
    Rng r{std::mt19937_64(std::hash<std::string>{}(core::typeName<U>()))};
    for (int i = 0; i < rounds; ++i) {
        const Value input = mutate(core::Codec<U>::encode(arbitrary<U>(r, 0)), r);
        Result<A> a = parseJSON<A>(input);
        Result<B> b = parseJSON<B>(input);
        Result<U> u = parseJSON<U>(input);
        const Choice expected = reference::choice(input, reference::alone(a), reference::alone(b));
        Result<U> fromText = decode<U>(json::write(input));
        ASSERT_EQ(fromText.ok(), u.ok()) << json::write(input);
        if (!u.ok()) {
            EXPECT_EQ(fromText.failure(), u.failure());
            ASSERT_TRUE(expected == Choice::Neither || expected == Choice::LeftsFailure || expected == Choice::RightsFailure)
                << json::write(input) << " failed: " << u.failure().describe();
            // Failing because of one alternative's member, the union fails as that alternative.
            if (expected == Choice::LeftsFailure) EXPECT_EQ(u.failure(), a.failure()) << json::write(input);
            if (expected == Choice::RightsFailure) EXPECT_EQ(u.failure(), b.failure()) << json::write(input);
            continue;
        }
        ASSERT_TRUE(expected == Choice::Left || expected == Choice::Right)
            << json::write(input) << " decoded as " << json::write(core::Codec<U>::encode(u.value()));
        const bool left = expected == Choice::Left;
        ASSERT_EQ(u.value().isLeft(), left) << json::write(input);
        if (left) EXPECT_TRUE(core::Codec<A>::equal(u.value().left(), a.value()));
        else EXPECT_TRUE(core::Codec<B>::equal(u.value().right(), b.value()));
        EXPECT_TRUE(core::Codec<U>::equal(fromText.value(), u.value()));
    }
}

// Every union that a field of a generated type holds, directly or in a list, map or optional.
template <class F>
void checkUnionsIn() {
    if constexpr (core::IsOptional<F>::value) checkUnionsIn<typename F::value_type>();
    else if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, Text>) {
        if constexpr (requires { typename F::mapped_type; }) checkUnionsIn<typename F::mapped_type>();
        else checkUnionsIn<typename F::value_type>();
    } else if constexpr (IsOr<F>::value) {
        checkUnionChoice<typename F::Left, typename F::Right>();
        checkUnionsIn<typename F::Left>();
        checkUnionsIn<typename F::Right>();
    }
}

template <class T>
void checkUnionsOf() {
    if constexpr (core::isRecord<T>) {
        core::forEachField<T>([](const auto& field) { checkUnionsIn<typename std::remove_cvref_t<decltype(field)>::Type>(); });
    } else if constexpr (core::isWrapper<T>) {
        checkUnionsIn<typename Meta<T>::Inner>();
    }
}

// Both checks for the types whose place in AllTypes is Part modulo Parts.
template <std::size_t Part, std::size_t Parts, std::size_t I, class T>
void checkIfInPart() {
    if constexpr (I % Parts == Part) {
        checkType<T>();
        checkUnionsOf<T>();
    }
}

template <std::size_t Part, std::size_t Parts, class... T, std::size_t... I>
void checkPart(TypeList<T...>, std::index_sequence<I...>) {
    (checkIfInPart<Part, Parts, I, T>(), ...);
}

template <std::size_t Part, std::size_t Parts, class... T>
void checkPart(TypeList<T...> types) {
    checkPart<Part, Parts>(types, std::index_sequence_for<T...>{});
}

}  // namespace
