// Union choice and optional members, on JSON objects built from fuzz bytes in the shape of
// the protocol types that have unions or optional members (fuzz/shapes.hpp):
//  - decoding, encoding and decoding again is a fixed point;
//  - the JSON of a value decodes to a value with that same JSON, so when one alternative of
//    a union reproduces every member of the input, the decoded union keeps all of them;
//  - a union keeps at least as many of the input's members (at any depth) as either
//    alternative alone;
//  - a union chooses, or fails, as the rule worked out from JSON says (tests/likeness.hpp):
//    one alternative failing under a member that the other has no place for makes it fail;
//  - an optional member given null is absent, unless its type admits null, where it is
//    present and holds null.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "../tests/likeness.hpp"
#include "check.hpp"
#include "shapes.hpp"

using namespace corvane;
using corvane_fuzz::Source;

namespace {

template <class T>
std::string rendered(const T& x) {
    std::string out;
    core::Codec<T>::render(out, 0, x);
    return out;
}

template <class T>
std::string context(const Value& input, const T& decoded) {
    return "input:   " + json::write(input) + "\ndecoded: " + rendered(decoded);
}

template <class T>
void keepsTheBestAlternative(const Value& input, const Value& encoded) {
    if constexpr (IsOr<T>::value) {
        auto noWorseThan = [&]<class X>(X*) {
            const Result<X> alone = parseJSON<X>(input);
            if (!alone) return;
            const std::size_t kept = reference::likeness(core::Codec<X>::encode(alone.value()), input);
            FUZZ_REQUIRE(reference::likeness(encoded, input) >= kept,
                         "input:   " + json::write(input) + "\nunion:   " + json::write(encoded) +
                             "\nalone:   " + json::write(core::Codec<X>::encode(alone.value())));
        };
        noWorseThan(static_cast<typename T::Left*>(nullptr));
        noWorseThan(static_cast<typename T::Right*>(nullptr));
    } else if constexpr (core::isWrapper<T>) {
        keepsTheBestAlternative<typename Meta<T>::Inner>(input, encoded);
    }
}

// The union's outcome (of T, or of the union a wrapper T holds) is the reference's.
template <class T>
void followsTheRule(const Value& input) {
    if constexpr (IsOr<T>::value) {
        using A = typename T::Left;
        using B = typename T::Right;
        using reference::Choice;
        const Result<A> a = parseJSON<A>(input);
        const Result<B> b = parseJSON<B>(input);
        const Result<T> u = parseJSON<T>(input);
        const Choice expected = reference::choice(input, reference::alone(a), reference::alone(b));
        const std::string detail = "input:   " + json::write(input) + "\nexpected choice " +
                                   std::to_string(static_cast<int>(expected)) + ", got " +
                                   (u ? json::write(core::Codec<T>::encode(u.value())) : u.failure().describe());
        switch (expected) {
        case Choice::Left: FUZZ_REQUIRE(u && u.value().isLeft(), detail); break;
        case Choice::Right: FUZZ_REQUIRE(u && u.value().isRight(), detail); break;
        case Choice::Neither: FUZZ_REQUIRE(!u, detail); break;
        case Choice::LeftsFailure: FUZZ_REQUIRE(!u && u.failure() == a.failure(), detail); break;
        case Choice::RightsFailure: FUZZ_REQUIRE(!u && u.failure() == b.failure(), detail); break;
        }
    } else if constexpr (core::isWrapper<T>) {
        followsTheRule<typename Meta<T>::Inner>(input);
    }
}

template <class T>
void nullOptionals(const Value& input, const T& decoded) {
    if constexpr (core::isRecord<T>) {
        core::forEachField<T>([&](const auto& field) {
            using F = typename std::remove_cvref_t<decltype(field)>::Type;
            if constexpr (core::IsOptional<F>::value) {
                using Inner = typename F::value_type;
                const Value* member = input.asObject().find(field.key);
                if (member == nullptr || !member->isNull()) return;
                const F& slot = decoded.*field.member;
                if constexpr (core::Codec<Inner>::admitsNull)
                    FUZZ_REQUIRE(slot && core::Codec<Inner>::encode(*slot).isNull(), context(input, decoded));
                else
                    FUZZ_REQUIRE(!slot, context(input, decoded));
            }
        });
    }
}

template <class T>
void check(Source& s) {
    const Value input = corvane_fuzz::shape<T>(s, 0);
    const Result<T> first = parseJSON<T>(input);
    followsTheRule<T>(input);
    if (s.clean) FUZZ_REQUIRE(first.ok(), first.failure().describe() + "\ninput: " + json::write(input));
    if (!first) return;
    const T& x = first.value();
    const Value encoded = core::Codec<T>::encode(x);
    if (s.clean) FUZZ_REQUIRE(encoded == input, context(input, x) + "\nencoded: " + json::write(encoded));

    const Result<T> second = parseJSON<T>(encoded);
    FUZZ_REQUIRE(second.ok(), second.failure().describe() + "\n" + context(input, x));
    FUZZ_REQUIRE(core::Codec<T>::equal(second.value(), x), context(input, x) + "\nthen:    " + rendered(second.value()));
    FUZZ_REQUIRE(core::Codec<T>::encode(second.value()) == encoded, context(input, x));

    keepsTheBestAlternative<T>(input, encoded);
    nullOptionals<T>(input, x);
}

// The types worth this target: records with an optional or union member (directly, or in a
// list or map), and wrappers around a union.
template <class F>
constexpr bool isChoice() {
    if constexpr (core::IsOptional<F>::value || IsOr<F>::value) return true;
    else if constexpr (corvane_fuzz::IsList<F>::value) return isChoice<typename F::value_type>();
    else if constexpr (corvane_fuzz::IsMap<F>::value) return isChoice<typename F::mapped_type>();
    else return false;
}

template <class Fields>
struct AnyChoice;
template <class I, class... F>
struct AnyChoice<const core::FieldTableOf<I, F...>> : std::bool_constant<(isChoice<typename F::Type>() || ...)> {};

template <class T>
constexpr bool hasChoices() {
    if constexpr (core::isRecord<T>) return AnyChoice<decltype(Meta<T>::fields)>::value;
    else if constexpr (core::isWrapper<T>) return isChoice<typename Meta<T>::Inner>();
    else return IsOr<T>::value;
}

using Check = void (*)(Source&);

template <class... T>
void addChecks(std::vector<Check>& out, TypeList<T...>) {
    auto add = [&]<class X>(X*) {
        if constexpr (hasChoices<X>()) out.push_back(&check<X>);
    };
    (add(static_cast<T*>(nullptr)), ...);
}

// Unions that appear only inside records, checked on their own as well.
using DocumentChange = std::remove_cvref_t<decltype(*WorkspaceEdit{}._documentChanges)>::value_type;
using Extra = TypeList<Or<TextEdit, AnnotatedTextEdit>, DocumentChange, Or<std::vector<WorkspaceFolder>, Null>>;

const std::vector<Check> checks = [] {
    std::vector<Check> out;
    addChecks(out, AllTypes{});
    addChecks(out, Extra{});
    return out;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Source s(in);
    checks[s.pick(checks.size())](s);
    return 0;
}
