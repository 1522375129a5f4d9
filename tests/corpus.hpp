// What the corpus test checks of one sample of a type: it decodes, and re-encodes to its
// input less the members its types do not declare, at any depth (see corpus_test.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Language/LSP/Protocol/Types.hpp"

namespace corpus {

using namespace corvane;

struct Check {
    bool decoded;
    std::string failure;       // when not decoded
    Value reencoded;           // toJSON of the decoded value
    Value declared;            // the input less what the decoded types do not declare
    bool encodingAgrees;       // toEncoding writes the text of toJSON
    bool textAgrees;           // decoding the sample's text gives the same value
};

using Checker = std::function<Check(const Value&)>;

// The part of a sample that a decoded value can give back: the input less every member its
// types do not declare, and less every null member that an optional field reads as absent, at
// any depth. It follows the decoded value, so a union's members are those of the alternative
// it holds.
template <class T>
Value declaredPart(const T& decoded, const Value& input);

template <class T>
struct Declared {
    static Value of(const T& x, const Value& input) {
        if constexpr (core::isRecord<T>) {
            if (!input.isObject()) return input;
            std::vector<json::Member> kept;
            core::forEachField<T>([&](const auto& field) {
                const Value* member = input.asObject().find(field.key);
                if (!member) return;
                const auto& v = x.*field.member;
                if constexpr (core::IsOptional<std::remove_cvref_t<decltype(v)>>::value) {
                    if (v) kept.emplace_back(field.key, declaredPart(*v, *member));
                } else {
                    kept.emplace_back(field.key, declaredPart(v, *member));
                }
            });
            std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            return Value(json::Object::fromSorted(std::move(kept)));
        } else if constexpr (core::isWrapper<T>) {
            return declaredPart(x.value, input);
        } else {
            return input;  // leaves, enumerations and untyped values keep what they were given
        }
    }
};

// A single-precision float keeps a number to float precision: a component sent with more
// digits comes back as the nearest float, which is the type's and not a loss of the decoder.
template <>
struct Declared<Float> {
    static Value of(Float x, const Value& input) {
        if (input.isNumber() && static_cast<Float>(input.asNumber().approx()) == x) return core::encodeFloat(x);
        return input;
    }
};

template <class A, class B>
struct Declared<Or<A, B>> {
    static Value of(const Or<A, B>& x, const Value& input) {
        return x.isLeft() ? declaredPart(x.left(), input) : declaredPart(x.right(), input);
    }
};

template <class E>
struct Declared<std::vector<E>> {
    static Value of(const std::vector<E>& xs, const Value& input) {
        if (!input.isArray() || input.asArray().size() != xs.size()) return input;
        json::Array a;
        for (std::size_t i = 0; i < xs.size(); ++i) a.push_back(declaredPart(xs[i], input.asArray()[i]));
        return Value(std::move(a));
    }
};

template <class K, class V>
struct Declared<std::map<K, V>> {
    static Value of(const std::map<K, V>& m, const Value& input) {
        if (!input.isObject()) return input;
        std::vector<json::Member> kept;
        for (const auto& [k, v] : m)
            if (const Value* member = input.asObject().find(core::Key<K>::text(k)))
                kept.emplace_back(core::Key<K>::text(k), declaredPart(v, *member));
        return Value(json::Object::fromSorted(std::move(kept)));
    }
};

template <class T>
Value declaredPart(const T& decoded, const Value& input) { return Declared<T>::of(decoded, input); }

template <class T>
Check checkAs(const Value& v) {
    Result<T> r = parseJSON<T>(v);
    Result<T> fromText = decode<T>(json::write(v));
    if (!r) return {false, r.failure().describe(), {}, {}, false, !fromText && fromText.failure() == r.failure()};
    Value back = toJSON(r.value());
    return {true, {}, back, declaredPart(r.value(), v), toEncoding(r.value()) == json::write(back),
            fromText && fromText.value() == r.value()};
}

using Checkers = std::map<std::string, Checker>;

// The checkers are instantiated for every type, which is heavy: each corpus_checkers_<n>.cpp
// adds those of one part of the types (the types whose place in AllTypes is Part modulo
// Parts), so the parts compile in parallel and none needs much memory.
inline constexpr std::size_t checkerParts = 6;

template <std::size_t Part, std::size_t Parts, std::size_t I, class T>
void addIfInPart(Checkers& m) {
    if constexpr (I % Parts == Part) m.emplace(std::string(Meta<T>::name), &checkAs<T>);
}

template <std::size_t Part, class... T, std::size_t... I>
void addPart(Checkers& m, TypeList<T...>, std::index_sequence<I...>) {
    (addIfInPart<Part, checkerParts, I, T>(m), ...);
}

template <std::size_t Part, class... T>
void addPart(Checkers& m, TypeList<T...> types) {
    addPart<Part>(m, types, std::index_sequence_for<T...>{});
}

// Defined one in each corpus_checkers_<n>.cpp.
void addCheckersPart1(Checkers& m);
void addCheckersPart2(Checkers& m);
void addCheckersPart3(Checkers& m);
void addCheckersPart4(Checkers& m);
void addCheckersPart5(Checkers& m);
void addCheckersPart6(Checkers& m);

}  // namespace corpus
