// What closed enumerations do with a value they do not list and all that is particular to the
// custom member of open ones, run over each table (see enums.hpp); the interface's compile-time
// facts; and vectors that only make sense for one enumeration, as plain tables. The checks that
// hold for every enumeration are in enum_every_test.cpp.
#include <gtest/gtest.h>

#include "enums.hpp"

using namespace corvane;
using namespace enums;

namespace {

// The fixture holds no state. It exists so that GoogleTest can instantiate each test of the suite
// once per listed enumeration, which the test body sees as TypeParam.
template <class E>
class EnumClosed : public ::testing::Test {};
// Kept apart from the closed fixture because these tests use isCustom, customValue and the table's
// custom constructor, which would not compile or would be null for a closed enumeration.
template <class E>
class EnumOpen : public ::testing::Test {};

// The third argument names each instance after its enumeration, so a failure is reported under
// EnumClosed/MessageType rather than EnumClosed/5.
TYPED_TEST_SUITE(EnumClosed, ClosedEnums, EnumName);
TYPED_TEST_SUITE(EnumOpen, OpenEnums, EnumName);

// ---- closed enumerations ----

TYPED_TEST(EnumClosed, UnlistedValuesFailWithTheirRendering) {
    using E = TypeParam;
    // A table without probes makes this loop pass without checking anything, so a new closed
    // enumeration needs its unknown list filled in.
    for (const Probe<E>& u : table<E>().unknown) {
        SCOPED_TRACE(u.rendering);
        // The plain conversion reports a miss as an empty optional; only the JSON decoders below
        // have to explain it.
        EXPECT_FALSE(fromEnumBaseType<E>(u.value).has_value());
        // The path is a bare "$" because the value is the root of what is decoded; inside a list
        // the same failure carries an index. A text rendering brings its own quotes, so the probe
        // html expects: unrecognized enum value "html".
        const Failure want{"unrecognized enum value " + u.rendering, "$"};
        Result<E> r = parseJSON<E>(Value(u.value));
        // The failure is read on the next line, so an unexpected success must end the test here;
        // the probes that follow are then skipped.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.failure(), want);
        // The AsLspEnum codec is a second way into the same decoding and must give the same
        // message and path, not just fail as well.
        Result<E> viaCodec = AsLspEnum<E>::parseJSON(Value(u.value));
        ASSERT_FALSE(viaCodec);
        EXPECT_EQ(viaCodec.failure(), want);
    }
}

// ---- open enumerations ----

TYPED_TEST(EnumOpen, UnlistedValuesGiveTheCustomMemberHoldingThem) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Probe<E>& c : s.customs) {
        SCOPED_TRACE(c.rendering);
        // Built directly with the constructor, this member is the reference that each conversion
        // below is compared with.
        const E want = s.custom(c.value);
        ASSERT_TRUE(want.isCustom());
        EXPECT_EQ(want.customValue(), c.value);

        // The open conversion returns a plain E, since every base value has a result: a named
        // member or the custom one.
        const E opened = fromOpenEnumBaseType<E>(c.value);
        EXPECT_TRUE(opened.isCustom());
        EXPECT_EQ(opened, want);
        // The optional form is shared with closed enumerations; here it must hold the custom
        // member where a closed one would be empty.
        EXPECT_EQ(fromEnumBaseType<E>(c.value), std::optional<E>(want));
        Result<E> decoded = parseJSON<E>(Value(c.value));
        ASSERT_TRUE(decoded) << decoded.failure().describe();
        EXPECT_EQ(decoded.value(), want);

        // On the way out only the payload is written. WatchKind_Custom(7) becomes 7, with nothing
        // in the JSON that marks it as custom.
        EXPECT_EQ(toEnumBaseType(want), c.value);
        EXPECT_EQ(toJSON(want), Value(c.value));
        EXPECT_EQ(toEncoding(want), json::write(Value(c.value)));
        // An unlisted value is still data, so a field holding it must be written and not left out.
        EXPECT_FALSE(omitField(want));
        // The round trip gives back an equal member only because no probe is a listed wire value;
        // a listed one would be read as the named member.
        Result<E> fromText = decode<E>(toEncoding(want));
        ASSERT_TRUE(fromText) << fromText.failure().describe();
        EXPECT_EQ(fromText.value(), want);

        const auto rep = corvane::from(want);
        // The custom member is the last choice of the generic view, so its path depends on how
        // many members are named: RR after three, RRR after four.
        EXPECT_EQ(choices(rep), s.customPath);
        // leafPayload gives an empty optional when the leaf has another type, so this line checks
        // the leaf's type as well as its value.
        EXPECT_EQ(leafPayload<B<E>>(rep), std::optional<B<E>>(c.value));
        EXPECT_EQ(corvane::to<E>(rep), want);
    }
}

// A custom member renders like a constructor applied to one argument, so it needs parentheses only
// where it is itself an argument, which is precedence 11 and above.
TYPED_TEST(EnumOpen, CustomMemberIsParenthesisedFromPrecedence11) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Probe<E>& c : s.customs) {
        const E m = s.custom(c.value);
        // The probe's rendering is already in argument form, so a negative payload has its own
        // parentheses here whatever the outer precedence is.
        const std::string bare = std::string(Meta<E>::name) + "_Custom " + c.rendering;
        EXPECT_EQ(show(m), bare);
        // 10 and 11 are the two sides of the boundary; -1, 0 and 12 show that nothing else changes
        // further away.
        for (int prec : {-1, 0, 10, 11, 12}) {
            // The leading "<" shows that showsPrec appends to the string and keeps what is there.
            // For payload 7 of WatchKind, precedence 11 gives "<(WatchKind_Custom 7)" and 10 gives
            // "<WatchKind_Custom 7".
            std::string out = "<";
            showsPrec(out, prec, m);
            EXPECT_EQ(out, "<" + (prec >= 11 ? "(" + bare + ")" : bare)) << "precedence " << prec;
        }
    }
}

// A custom member mixes its position (the number of named members), then hashes its
// payload as the base type does, with no 0 after it.
TYPED_TEST(EnumOpen, CustomMemberHashesPositionThenPayload) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    // Positions count from 0, so the custom member comes right after the last named one: 3 for
    // WatchKind, 4 for LSPErrorCodes. Adding a named member therefore changes the hash of every
    // custom value.
    const std::uint64_t position = s.rows.size();
    for (const Probe<E>& c : s.customs) {
        SCOPED_TRACE(c.rendering);
        const E m = s.custom(c.value);
        // Several salts are tried so that an implementation that ignores the salt, or always
        // starts from the default, cannot pass.
        for (std::uint64_t salt : {hashing::defaultSalt, std::uint64_t{0}, std::uint64_t{42}})
            EXPECT_EQ(hashWithSalt(salt, m), payloadHash(corvane_test::mix(salt, position), c.value)) << salt;
        EXPECT_EQ(hash(m), hashWithSalt(hashing::defaultSalt, m));
    }
}

// Only the constructor (or `to`) builds a custom member holding a listed wire value: it is
// not the named member and orders after all of them, yet writes the same JSON, which reads
// back as the named member.
TYPED_TEST(EnumOpen, CustomHoldingAListedValueIsNotTheNamedMember) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    for (const Row<E>& r : s.rows) {
        SCOPED_TRACE(std::string(r.name));
        // The constructor does no lookup, so it accepts a listed wire value that the decoding
        // functions would turn into the named member.
        const E c = s.custom(r.wire);
        EXPECT_FALSE(c == r.member);
        EXPECT_TRUE(c != r.member);
        // Comparing with the last row is enough only while the rows are in ascending order; the
        // ordering test below compares with each row.
        EXPECT_EQ(ord(compare(c, s.rows.back().member)), "greater");
        EXPECT_EQ(toJSON(c), toJSON(r.member));
        EXPECT_EQ(toEncoding(c), toEncoding(r.member));
        EXPECT_NE(hash(c), hash(r.member));

        // The JSON keeps only the payload, so decoding looks it up again. WatchKind_Custom(1)
        // writes 1 and comes back as WatchKind_Create.
        Result<E> back = parseJSON<E>(toJSON(c));
        ASSERT_TRUE(back) << back.failure().describe();
        EXPECT_EQ(back.value(), r.member);
        EXPECT_FALSE(fromOpenEnumBaseType<E>(r.wire).isCustom());

        // `to` rebuilds it with the constructor: still custom.
        const E rebuilt = corvane::to<E>(corvane::from(c));
        EXPECT_TRUE(rebuilt.isCustom());
        EXPECT_EQ(rebuilt, c);
    }
}

TYPED_TEST(EnumOpen, CustomMembersOrderAfterNamedOnesThenByPayload) {
    using E = TypeParam;
    const EnumTable<E>& s = table<E>();
    // The payloads include listed wire values on purpose, such as 1 for WatchKind and -32803 for
    // LSPErrorCodes: a custom member holding one still sorts after the named members.
    const std::vector<B<E>> payloads = ascendingPayloads<B<E>>();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        const E a = s.custom(payloads[i]);
        for (const Row<E>& r : s.rows) {
            EXPECT_EQ(ord(compare(r.member, a)), "less") << r.name << " vs payload #" << i;
            EXPECT_EQ(ord(compare(a, r.member)), "greater") << r.name << " vs payload #" << i;
        }
        // The inner loop also covers i == j, where a and b are separate objects with the same
        // payload and must compare equal.
        for (std::size_t j = 0; j < payloads.size(); ++j) {
            const E b = s.custom(payloads[j]);
            SCOPED_TRACE("payload #" + std::to_string(i) + " vs #" + std::to_string(j));
            // The payloads ascend strictly, so comparing the two indices gives the expected order
            // of the members.
            EXPECT_EQ(ord(compare(a, b)), ord(i, j));
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a < b, i < j);
            // Addresses are compared because equal members cannot show which argument was
            // returned. On a tie max returns the second one, unlike std::max, which returns the
            // first.
            EXPECT_EQ(&corvane::max(a, b), i > j ? &a : &b);
        }
    }
}
// ---- compile-time facts of the interface ----

template <class E>
concept HasFromString = requires(std::string_view s) { corvane::fromString<E>(s); };

// fromString is offered when the enumeration is open and its base is Text, because only then does
// every string have a result.
static_assert(HasFromString<CodeActionKind> && HasFromString<FoldingRangeKind> &&
              HasFromString<SemanticTokenTypes> && HasFromString<SemanticTokenModifiers>);
// Each kind of exclusion appears: WatchKind and LSPErrorCodes are open but numeric, MonikerKind is
// textual but closed, and MessageType is neither open nor textual.
static_assert(!HasFromString<WatchKind> && !HasFromString<LSPErrorCodes> && !HasFromString<MonikerKind> &&
              !HasFromString<MessageType>);

static_assert(LspOpenEnum<WatchKind> && LspOpenEnum<CodeActionKind> && LspOpenEnum<FoldingRangeKind> &&
              LspOpenEnum<SemanticTokenTypes> && LspOpenEnum<SemanticTokenModifiers> && LspOpenEnum<LSPErrorCodes>);
// MessageType is tested for both concepts, which shows that a closed enumeration is still an
// LspEnum. The code above relies on such concepts to keep calls to isCustom away from closed
// types.
static_assert(LspEnum<MessageType> && !LspOpenEnum<MessageType> && !LspOpenEnum<MarkupKind> &&
              !LspOpenEnum<PrepareSupportDefaultBehavior>);

// The base type decides which JSON values are accepted and how a payload is compared, hashed and
// rendered, so a change here would alter far more than a signature.
static_assert(std::is_same_v<EnumBaseType<TextDocumentSyncKind>, UInt> && std::is_same_v<EnumBaseType<WatchKind>, UInt>);
static_assert(std::is_same_v<EnumBaseType<MonikerKind>, Text> && std::is_same_v<EnumBaseType<CodeActionKind>, Text>);
static_assert(std::is_same_v<EnumBaseType<LSPErrorCodes>, Int32>);

// A single member is one leaf with no choice above it.
static_assert(std::is_same_v<core::Rep<SymbolTag>, std::monostate>);
static_assert(std::is_same_v<core::Rep<PrepareSupportDefaultBehavior>, std::monostate>);

// ---- vectors for single enumerations ----

template <class E>
Failure listFailure(const Value& v) {
    // A list that decodes without error is turned into a failure no case expects, so the vectors
    // stay plain data and an unexpected success shows up as an ordinary mismatch.
    Result<std::vector<E>> r = parseJSONList<E>(v);
    return r ? Failure{"<decoded>", ""} : r.failure();
}

TEST(EnumLists, DecodingStopsAtTheFirstBadElement) {
    // The wording for a value of the wrong JSON type belongs to the base decoder, so it is taken
    // from there and not spelled out.
    const std::string textMismatch = parseJSON<Text>(Value(1)).failure().message;
    struct Case {
        const char* what;
        Failure got;
        Failure want;
    };
    // The index in the path counts from 0 and names the first bad element. In 1, 9, "x" the 1
    // decodes and 9 fails at $[1], so the string is never reported. In 1, 1, 4 the repeated member
    // is accepted and the failure is at $[2].
    const Case cases[] = {
        {"MessageType 1, 9, a string", listFailure<MessageType>(arr({1, 9, "x"})),
         {"unrecognized enum value 9", "$[1]"}},
        {"MessageType 1, 5", listFailure<MessageType>(arr({1, 5})), {"unrecognized enum value 5", "$[1]"}},
        {"PrepareSupportDefaultBehavior 1, 1, 4", listFailure<PrepareSupportDefaultBehavior>(arr({1, 1, 4})),
         {"unrecognized enum value 4", "$[2]"}},
        {"TextDocumentSyncKind 0, 3", listFailure<TextDocumentSyncKind>(arr({0, 3})),
         {"unrecognized enum value 3", "$[1]"}},
        {"SymbolKind 1, 27", listFailure<SymbolKind>(arr({1, 27})), {"unrecognized enum value 27", "$[1]"}},
        {"CompletionItemKind 1, 26", listFailure<CompletionItemKind>(arr({1, 26})),
         {"unrecognized enum value 26", "$[1]"}},
        {"FailureHandlingKind undo, Undo", listFailure<FailureHandlingKind>(arr({"undo", "Undo"})),
         {R"(unrecognized enum value "Undo")", "$[1]"}},
        {"MonikerKind export, global", listFailure<MonikerKind>(arr({"export", "global"})),
         {R"(unrecognized enum value "global")", "$[1]"}},
        {"MarkupKind markdown, html", listFailure<MarkupKind>(arr({"markdown", "html"})),
         {R"(unrecognized enum value "html")", "$[1]"}},
        {"UniquenessLevel scheme, workspace", listFailure<UniquenessLevel>(arr({"scheme", "workspace"})),
         {R"(unrecognized enum value "workspace")", "$[1]"}},
        {"SemanticTokenTypes type, 1", listFailure<SemanticTokenTypes>(arr({"type", 1})), {textMismatch, "$[1]"}},
        {"LSPErrorCodes -32800, \"5\"", listFailure<LSPErrorCodes>(arr({-32800, "5"})),
         {parseJSON<Int32>(Value("5")).failure().message, "$[1]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumLists, EncodingVectors) {
    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    // Order and repeats are kept and no spaces are written. A custom member appears as its bare
    // payload, and CodeActionKind_Empty as an empty string rather than as nothing.
    const Case cases[] = {
        {"MessageType Error, Log, Error",
         toEncodingList(std::vector{MessageType_Error, MessageType_Log, MessageType_Error}), "[1,4,1]"},
        {"SymbolTag twice", toEncodingList(std::vector{SymbolTag_Deprecated, SymbolTag_Deprecated}), "[1,1]"},
        {"InsertTextFormat Snippet, PlainText, Snippet",
         toEncodingList(std::vector{InsertTextFormat_Snippet, InsertTextFormat_PlainText, InsertTextFormat_Snippet}),
         "[2,1,2]"},
        {"TextDocumentSyncKind None", toEncoding(TextDocumentSyncKind_None), "0"},
        {"MonikerKind Local", toEncoding(MonikerKind_Local), R"("local")"},
        {"MarkupKind Markdown", toEncoding(MarkupKind_Markdown), R"("markdown")"},
        {"CodeActionKind Empty", toEncoding(CodeActionKind_Empty), R"("")"},
        {"WatchKind Create, Custom 7, Delete",
         toEncodingList(std::vector{WatchKind_Create, WatchKind_Custom(7), WatchKind_Delete}), "[1,7,4]"},
        {"LSPErrorCodes RequestFailed, Custom 7",
         toEncodingList(std::vector{LSPErrorCodes_RequestFailed, LSPErrorCodes_Custom(7)}), "[-32803,7]"},
        {"LSPErrorCodes empty", toEncodingList(std::vector<LSPErrorCodes>{}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumLists, OpenListsDecodeToCustomMembers) {
    // 3 lies between listed values 2 and 4. A closed enumeration would fail at $[1]; an open one
    // keeps the value and goes on with the list.
    Result<std::vector<WatchKind>> watch = parseJSONList<WatchKind>(arr({1, 3}));
    ASSERT_TRUE(watch) << watch.failure().describe();
    // The outer parentheses are needed: without them the preprocessor would take the comma inside
    // the braces as a separator between macro arguments.
    EXPECT_EQ(watch.value(), (std::vector{WatchKind_Create, WatchKind_Custom(3)}));

    Result<std::vector<LSPErrorCodes>> codes = parseJSONList<LSPErrorCodes>(arr({-32800, 5}));
    ASSERT_TRUE(codes) << codes.failure().describe();
    EXPECT_EQ(codes.value(), (std::vector{LSPErrorCodes_RequestCancelled, LSPErrorCodes_Custom(5)}));
}

TEST(EnumShow, RenderingVectors) {
    // Renders into a fresh string at a given precedence, so that each vector below fits on one
    // line.
    auto at = [](int prec, const auto& x) {
        std::string out;
        showsPrec(out, prec, x);
        return out;
    };
    struct Case {
        const char* what;
        std::string got;
        std::string want;
    };
    // List elements are not rendered as arguments: Custom -1 has no outer parentheses inside a
    // list but gets them at precedence 11, while the payload's own pair stays in both.
    const Case cases[] = {
        // The Int32 payload renders as an argument, so a negative one has its own parentheses.
        {"show LSPErrorCodes Custom 5", show(LSPErrorCodes_Custom(5)), "LSPErrorCodes_Custom 5"},
        {"show LSPErrorCodes Custom -1", show(LSPErrorCodes_Custom(-1)), "LSPErrorCodes_Custom (-1)"},
        {"showsPrec 11 LSPErrorCodes Custom -1", at(11, LSPErrorCodes_Custom(-1)), "(LSPErrorCodes_Custom (-1))"},
        {"showsPrec 10 LSPErrorCodes Custom 5", at(10, LSPErrorCodes_Custom(5)), "LSPErrorCodes_Custom 5"},
        {"showList LSPErrorCodes", showList(std::vector{LSPErrorCodes_RequestFailed, LSPErrorCodes_Custom(-1)}),
         "[LSPErrorCodes_RequestFailed,LSPErrorCodes_Custom (-1)]"},
        {"showsPrec 11 WatchKind Custom 7", at(11, WatchKind_Custom(7)), "(WatchKind_Custom 7)"},
        {"showsPrec 10 WatchKind Custom 7", at(10, WatchKind_Custom(7)), "WatchKind_Custom 7"},
        {"showsPrec 11 CodeActionKind Custom empty", at(11, CodeActionKind_Custom("")), R"((CodeActionKind_Custom ""))"},
        {"showList CodeActionKind custom", showList(std::vector{CodeActionKind_Custom("x")}),
         R"([CodeActionKind_Custom "x"])"},
        {"showList UniquenessLevel", showList(std::vector{UniquenessLevel_Document, UniquenessLevel_Global}),
         "[UniquenessLevel_Document,UniquenessLevel_Global]"},
        {"showList FailureHandlingKind", showList(std::vector{FailureHandlingKind_Abort, FailureHandlingKind_Undo}),
         "[FailureHandlingKind_Abort,FailureHandlingKind_Undo]"},
        {"showList empty", showList(std::vector<MessageType>{}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumHash, QuotedVectors) {
    using corvane_test::mix;
    const std::uint64_t defaultSalt = corvane_test::D;
    struct Case {
        const char* what;
        std::uint64_t got;
        std::uint64_t want;
    };
    // A hash depends on position and not on type: SymbolKind_Property and CompletionItemKind_Class
    // are both seventh and share a value. The custom vectors are built with mix from the number of
    // named members, 4, 23 and 10, and the Int32 payload -1 enters as 64 set bits.
    const Case cases[] = {
        {"hash PrepareSupportDefaultBehavior_Identifier", hash(PrepareSupportDefaultBehavior_Identifier), singleMemberHash},
        {"hashWithSalt 0 PrepareSupportDefaultBehavior_Identifier",
         hashWithSalt(0, PrepareSupportDefaultBehavior_Identifier), 0},
        {"hash SymbolTag_Deprecated", hash(SymbolTag_Deprecated), singleMemberHash},
        {"hashWithSalt default SymbolTag_Deprecated", hashWithSalt(0xcbf29ce484222325ULL, SymbolTag_Deprecated),
         0xefd01f60ba992926ULL},
        {"hash SymbolKind_Module", hash(SymbolKind_Module), 0x6d979832135505d9ULL},
        {"hashWithSalt 0 SymbolKind_Module", hashWithSalt(0, SymbolKind_Module), 0x3f8115acdbef5464ULL},
        {"hash SymbolKind_Property", hash(SymbolKind_Property), 0xc92a3706bd1bf157ULL},
        {"hash SymbolKind_TypeParameter", hash(SymbolKind_TypeParameter), 0x13e9d5ca122dc901ULL},
        {"hash CompletionItemKind_Class", hash(CompletionItemKind_Class), 0xc92a3706bd1bf157ULL},
        {"hash CompletionItemKind_TypeParameter", hash(CompletionItemKind_TypeParameter), 0x91fecbf133181fe2ULL},
        {"hashWithSalt 0 CompletionItemKind_TypeParameter", hashWithSalt(0, CompletionItemKind_TypeParameter),
         0xae5e58ad5be2c8dfULL},
        {"hash WatchKind_Custom 1", hash(WatchKind_Custom(1)), 0x87e22c40e7f9fda4ULL},
        {"hash WatchKind_Custom 3", hash(WatchKind_Custom(3)), 0x79064796a1f687c2ULL},
        {"hash LSPErrorCodes_Custom -1", hash(LSPErrorCodes_Custom(-1)), mix(mix(defaultSalt, 4), ~std::uint64_t{0})},
        {"hash SemanticTokenTypes_Custom macro", hash(SemanticTokenTypes_Custom("macro")),
         corvane_test::th(mix(defaultSalt, 23), "macro")},
        {"hash CodeActionKind_Custom empty", hash(CodeActionKind_Custom("")), corvane_test::th(mix(defaultSalt, 10), "")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // A custom member never collides with the named member it resembles.
    EXPECT_NE(hash(LSPErrorCodes_Custom(0)), hash(LSPErrorCodes_RequestFailed));
    // Both write the JSON text "type", yet one is hashed as position 23 with a payload and the
    // other as a named member.
    EXPECT_NE(hash(SemanticTokenTypes_Custom("type")), hash(SemanticTokenTypes_Type));
    // Both are the first member and have wire value 1, but a single member has no choice above it
    // and so hashes differently from the first of two.
    EXPECT_NE(hash(SymbolTag_Deprecated), hash(InsertTextFormat_PlainText));
}

// The split puts the first n/2 (rounded down) choices on the left, the custom member
// counted as the last choice.
TEST(EnumGeneric, SplitSizes) {
    // The type_identity argument only carries the type, so E can be deduced without constructing
    // an enumeration value.
    auto split = []<class E>(std::type_identity<E>) {
        std::pair<int, int> lr{0, 0};
        // The first letter tells which half a member falls in. It needs a path of at least one
        // letter, so an enumeration with a single member cannot be counted here.
        auto count = [&](const E& e) { (choices(corvane::from(e)).front() == 'L' ? lr.first : lr.second)++; };
        for (const Row<E>& r : table<E>().rows) count(r.member);
        // The custom member's place does not depend on its payload, so a default one is enough.
        if constexpr (LspOpenEnum<E>) count(table<E>().custom(B<E>{}));
        return lr;
    };
    struct Case {
        const char* what;
        std::pair<int, int> got;
        std::pair<int, int> want;
    };
    // With 25 choices the left half gets 12 and the right 13. CodeActionKind has 10 named members
    // and the custom one, and 11 choices split into 5 and 6.
    const Case cases[] = {
        {"CompletionItemKind (25)", split(std::type_identity<CompletionItemKind>{}), {12, 13}},
        {"SymbolKind (26)", split(std::type_identity<SymbolKind>{}), {13, 13}},
        {"SemanticTokenTypes (23 + custom)", split(std::type_identity<SemanticTokenTypes>{}), {12, 12}},
        {"CodeActionKind (10 + custom)", split(std::type_identity<CodeActionKind>{}), {5, 6}},
        {"SemanticTokenModifiers (10 + custom)", split(std::type_identity<SemanticTokenModifiers>{}), {5, 6}},
        {"UniquenessLevel (5)", split(std::type_identity<UniquenessLevel>{}), {2, 3}},
        {"LSPErrorCodes (4 + custom)", split(std::type_identity<LSPErrorCodes>{}), {2, 3}},
        {"MonikerKind (3)", split(std::type_identity<MonikerKind>{}), {1, 2}},
        {"WatchKind (3 + custom)", split(std::type_identity<WatchKind>{}), {2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(EnumString, FromStringMatchesWholeTextsElseCustom) {
    struct Case {
        std::string input;
        std::string got;
        std::string viaCodec;
        std::string want;
    };
    // The results are kept as rendered text so that one Case type serves several enumerations. The
    // rendering still separates CodeActionKind_Empty from a custom member holding the empty text.
    auto row = []<class E>(std::string input, const E& want) {
        return Case{input, show(fromString<E>(input)), show(AsLspEnum<E>::fromString(input)), show(want)};
    };
    // The same input may be named in one enumeration and custom in another, as the empty text is.
    // Case differences (Region) and a listed text with a letter added (keywords) do not match.
    const Case cases[] = {
        row("source.organizeImports", CodeActionKind_SourceOrganizeImports),
        row("", CodeActionKind_Empty),
        row("refactor.extract.foo", CodeActionKind_Custom("refactor.extract.foo")),
        row("imports", FoldingRangeKind_Imports),
        row("", FoldingRangeKind_Custom("")),
        row("Region", FoldingRangeKind_Custom("Region")),
        row("keyword", SemanticTokenTypes_Keyword),
        row("keywords", SemanticTokenTypes_Custom("keywords")),
        row("label", SemanticTokenTypes_Custom("label")),
        row("readonly", SemanticTokenModifiers_Readonly),
        row("defaultlibrary", SemanticTokenModifiers_Custom("defaultlibrary")),
    };
    for (const Case& c : cases) {
        // The quotes around the input keep the empty text visible in a failure message.
        EXPECT_EQ(c.got, c.want) << '"' << c.input << '"';
        EXPECT_EQ(c.viaCodec, c.want) << '"' << c.input << '"';
    }
}

// A JSON escape is undone by the parser before the text is matched.
TEST(EnumDecode, EscapedWireTextsMatch) {
    // The raw string keeps the backslash, so the decoder receives the six characters of the escape
    // for g and has to produce global before the lookup.
    Result<UniquenessLevel> global = decode<UniquenessLevel>(R"("\u0067lobal")");
    ASSERT_TRUE(global) << global.failure().describe();
    EXPECT_EQ(global.value(), UniquenessLevel_Global);
    Result<CodeActionKind> quickFix = decode<CodeActionKind>(R"("quick\u0066ix")");
    ASSERT_TRUE(quickFix) << quickFix.failure().describe();
    EXPECT_EQ(quickFix.value(), CodeActionKind_QuickFix);
}

}  // namespace
