// Every check that holds for every enumeration, run over each table (see enums.hpp). The checks
// are instantiated for every enumeration, which is heavy: enum_every_closed_test.cpp runs them
// over the closed enumerations and enum_every_open_test.cpp over the open ones, so that the two
// compile in parallel.
#pragma once

#include <gtest/gtest.h>

#include "enums.hpp"

using namespace corvane;
using namespace enums;

namespace {

// Pins down what the enumeration operations must agree on: JSON encoding and decoding, the generic
// codec, show, ordering, hashing, the generic view and list handling. The expected answers come
// from table<E>().rows, where a row holds a member with its wire value, name and generic path, and
// the row's index is its declaration position. The fixture holds no state, so the tests are
// independent of one another. The bodies are templates that run only once a source file
// instantiates the suite with a list of types.
template <class E>
class EnumAll : public ::testing::Test {};

TYPED_TEST_SUITE_P(EnumAll);

// ---- every enumeration ----

TYPED_TEST_P(EnumAll, EveryMemberGoesToItsWireValueAndBack) {
    using E = TypeParam;
    for (const Row<E>& r : table<E>().rows) {
        SCOPED_TRACE(std::string(r.name));
        const Value wire(r.wire);

        EXPECT_EQ(toEnumBaseType(r.member), r.wire);
        EXPECT_EQ(fromEnumBaseType<E>(r.wire), std::optional<E>(r.member));
        EXPECT_EQ(toJSON(r.member), wire);
        EXPECT_EQ(toEncoding(r.member), json::write(wire));
        EXPECT_FALSE(omitField(r.member));

        // ASSERT_TRUE leaves the test body when decoding fails, so value() is reached only on
        // success; the remaining rows then go unchecked for this type.
        Result<E> decoded = parseJSON<E>(wire);
        ASSERT_TRUE(decoded) << decoded.failure().describe();
        EXPECT_EQ(decoded.value(), r.member);
        // A listed wire value has to come back as the named member, not as a custom one carrying
        // the same value.
        EXPECT_FALSE(isCustomMember(decoded.value()));
        Result<E> fromText = decode<E>(toEncoding(r.member));
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(fromText.value(), r.member);

        // The generic codec agrees with the type's own operations.
        const AsLspEnum<E> wrapped{r.member};
        EXPECT_EQ(toJSON(wrapped), wire);
        std::string text;
        toEncoding(text, wrapped);
        EXPECT_EQ(text, json::write(wire));
        EXPECT_FALSE(omitField(wrapped));
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(wire);
        ASSERT_TRUE(viaCodec) << viaCodec.failure().describe();
        EXPECT_EQ(viaCodec.value(), r.member);

        // A named member renders as its bare name at every precedence, after what is there.
        EXPECT_EQ(show(r.member), r.name);
        // 10 and 11 lie on either side of the point where Haskell-style showing begins to
        // parenthesize a constructor with an argument. A bare name has no argument, so it gains no
        // parentheses on either side.
        for (int prec : {-1, 0, 10, 11, 12}) {
            std::string out = "<";
            showsPrec(out, prec, r.member);
            EXPECT_EQ(out, "<" + std::string(r.name)) << "precedence " << prec;
        }
    }
}

TYPED_TEST_P(EnumAll, KnownValuesAreTheNamedMembersInDeclarationOrder) {
    using E = TypeParam;
    const auto& known = knownValues<E>();
    // Comparing as vectors checks length and order together, so a missing, extra, repeated or
    // misplaced member fails.
    const std::vector<E> got(known.begin(), known.end());
    std::vector<E> want;
    for (const Row<E>& r : table<E>().rows) want.push_back(r.member);
    EXPECT_EQ(got, want);
}

// Declaration position decides, never the wire value or its text ("export" < "import" as
// text, yet MonikerKind_Import < MonikerKind_Export).
TYPED_TEST_P(EnumAll, OrderAndEqualityFollowDeclarationPosition) {
    using E = TypeParam;
    const auto& rows = table<E>().rows;
    // The full square is walked, so a pair is tried both ways round and a member is also compared
    // with itself.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            // These must be separate copies: with i == j they are equal in value but differ in
            // address, which lets the checks below tell which argument was returned.
            const E a = rows[i].member;
            const E b = rows[j].member;
            SCOPED_TRACE(std::string(rows[i].name) + " vs " + std::string(rows[j].name));
            EXPECT_EQ(ord(compare(a, b)), ord(i, j));
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            // max of two equal values is the second, min the first
            const E& hi = corvane::max(a, b);
            const E& lo = corvane::min(a, b);
            // Addresses are compared because values cannot settle a tie. For i = j = 1, max must
            // give b and min a; for i = 2, j = 0, max gives a and min b. A result returned by
            // value would match neither address.
            EXPECT_EQ(&hi, i > j ? &a : &b);
            EXPECT_EQ(&lo, i > j ? &b : &a);
        }
    }
}

// A named member hashes by its position alone, whatever the enumeration: mix the position,
// then 0. A closed enumeration with a single member mixes 0 only.
TYPED_TEST_P(EnumAll, NamedMembersHashByPosition) {
    using E = TypeParam;
    // Positions not listed here, such as 5, are held only to the salt and distinctness checks.
    static const std::map<std::size_t, std::uint64_t> byPosition{
        {0, 0xc70b7d317e33bf45ULL}, {1, 0x6d979832135505d9ULL}, {2, 0x028dd6b2e3a197b4ULL},
        {3, 0x0a573c07c9fbd94fULL}, {4, 0x0dbc96efce27504fULL}, {6, 0xc92a3706bd1bf157ULL},
        {24, 0x91fecbf133181fe2ULL}, {25, 0x13e9d5ca122dc901ULL},
    };
    const auto& rows = table<E>().rows;
    std::set<std::uint64_t> seen;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const E& m = rows[p].member;
        SCOPED_TRACE(std::string(rows[p].name));
        EXPECT_EQ(hash(m), hashWithSalt(hashing::defaultSalt, m));
        // This has to be tested before the map lookup: position 0 is in the map, so a lone closed
        // member would otherwise be held to the hash that mixes in its position too. An open
        // enumeration with one row does use the map.
        if (rows.size() == 1 && !LspOpenEnum<E>) {
            EXPECT_EQ(hash(m), singleMemberHash);
        } else if (auto it = byPosition.find(p); it != byPosition.end()) {
            EXPECT_EQ(hash(m), it->second);
        }
        seen.insert(hash(m));
    }
    // A collision between two members would leave the set smaller than the table.
    EXPECT_EQ(seen.size(), rows.size());
    // The first member mixes in nothing but zeros, which must leave a zero salt at zero.
    EXPECT_EQ(hashWithSalt(0, rows.front().member), 0u);
}

TYPED_TEST_P(EnumAll, GenericViewFollowsTheSplitAndRoundTrips) {
    using E = TypeParam;
    for (const Row<E>& r : table<E>().rows) {
        SCOPED_TRACE(std::string(r.name));
        const auto rep = corvane::from(r.member);
        // The path is checked as well as the round trip, since a wrong split that to() undoes
        // consistently would still return the right member.
        EXPECT_EQ(choices(rep), r.path);
        EXPECT_EQ(corvane::to<E>(rep), r.member);
    }
}

TYPED_TEST_P(EnumAll, BaseDecoderFailurePassesThroughUnchanged) {
    using E = TypeParam;
    const Value good(table<E>().rows.front().wire);
    for (const Value& v : baseRejects<B<E>>()) {
        SCOPED_TRACE(json::write(v));
        Result<B<E>> base = parseJSON<B<E>>(v);
        ASSERT_FALSE(base);
        Result<E> r = parseJSON<E>(v);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.failure(), base.failure());
        // rfind with position 0 can match only at the start, so a result other than 0 means the
        // message does not begin with that prefix. A value of the wrong base type must not be
        // reported as an unknown member.
        EXPECT_NE(r.failure().message.rfind("unrecognized enum value", 0), 0u);
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(v);
        ASSERT_FALSE(viaCodec);
        EXPECT_EQ(viaCodec.failure(), base.failure());

        // In a list the same failure, under the element's index.
        Result<std::vector<E>> list = parseJSONList<E>(arr({good, v, good}));
        // Valid elements on both sides make the index telling: the failure must name 1, neither
        // the first element nor the last.
        ASSERT_FALSE(list);
        EXPECT_EQ(list.failure(), (Failure{base.failure().message, "$[1]"}));
    }
}

TYPED_TEST_P(EnumAll, ListsKeepOrderAndRepeats) {
    using E = TypeParam;
    const auto& rows = table<E>().rows;
    std::vector<E> xs;
    json::Array wires;
    // Going backwards makes the list differ from declaration order, so sorting it would show. Rows
    // a, b, c give c, b, a, and the repeat below makes it c, b, a, c, with the equal elements
    // apart.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        xs.push_back(r->member);
        wires.emplace_back(r->wire);
    }
    xs.push_back(rows.back().member);  // a repeat stays
    wires.emplace_back(rows.back().wire);
    const Value want(wires);

    EXPECT_EQ(toJSONList(xs), want);
    EXPECT_EQ(toEncodingList(xs), json::write(want));
    EXPECT_EQ(AsLspEnum<E>::toJSONList(xs), want);
    std::string text;
    AsLspEnum<E>::toEncodingList(text, xs);
    EXPECT_EQ(text, json::write(want));

    Result<std::vector<E>> back = parseJSONList<E>(want);
    ASSERT_TRUE(back) << back.failure().describe();
    EXPECT_EQ(back.value(), xs);
    Result<std::vector<E>> viaCodec = AsLspEnum<E>::parseJSONList(want);
    ASSERT_TRUE(viaCodec) << viaCodec.failure().describe();
    EXPECT_EQ(viaCodec.value(), xs);

    // An empty list still encodes as an array, not as null, and decodes back to an empty list.
    EXPECT_EQ(toJSONList(std::vector<E>{}), Value(json::Array{}));
    EXPECT_EQ(toEncodingList(std::vector<E>{}), "[]");
    Result<std::vector<E>> empty = parseJSONList<E>(Value(json::Array{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.value().empty());
}

TYPED_TEST_P(EnumAll, ListDecodingNeedsAnArray) {
    using E = TypeParam;
    const std::pair<Value, std::string> cases[] = {
        {Value(json::Object{}), "Object"}, {Value("x"), "String"}, {Value(1), "Number"},
        {Value(), "Null"},                {Value(true), "Boolean"},
    };
    for (const auto& [v, kind] : cases) {
        Result<std::vector<E>> r = parseJSONList<E>(v);
        ASSERT_FALSE(r) << kind;
        // The path stays at the root because no element has been entered, and the message names no
        // enumeration, so one text serves for every E.
        EXPECT_EQ(r.failure(), (Failure{"parsing [] failed, expected Array, but encountered " + kind, "$"}));
    }
}

// GoogleTest requires each test of the suite to be listed here, after its definition; a new
// TYPED_TEST_P must be added to this list or the test program reports it as missing.
REGISTER_TYPED_TEST_SUITE_P(EnumAll,
                            EveryMemberGoesToItsWireValueAndBack,
                            KnownValuesAreTheNamedMembersInDeclarationOrder,
                            OrderAndEqualityFollowDeclarationPosition,
                            NamedMembersHashByPosition,
                            GenericViewFollowsTheSplitAndRoundTrips,
                            BaseDecoderFailurePassesThroughUnchanged,
                            ListsKeepOrderAndRepeats,
                            ListDecodingNeedsAnArray);

}  // namespace
