// The common vocabulary used on its own: a union, Null, an address, a literal text, lists,
// optionals and maps of protocol values compare, hash, render and convert exactly as the
// record holding them does for that field; union access and construction; std::hash and
// operator<<; Result read like std::expected; what must and must not compile.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

namespace {

Range range(UInt l1, UInt c1, UInt l2, UInt c2) { return Range{Position{l1, c1}, Position{l2, c2}}; }

// ---- the free operations of a field's type agree with the record's ------------------------

// Text and numbers are no subject here; they are rendered and hashed through their codec.
template <class F>
std::string freeShow(const F& x) {
    if constexpr (core::isLeaf<F>) {
        std::string out;
        core::Codec<F>::render(out, 0, x);
        return out;
    } else {
        return show(x);
    }
}
template <class F>
std::uint64_t freeHash(std::uint64_t s, const F& x) {
    if constexpr (core::isLeaf<F>) return core::Codec<F>::hash(s, x);
    else return hashWithSalt(s, x);
}
template <class F>
Value freeJSON(const F& x) {
    if constexpr (core::isLeaf<F>) return core::Codec<F>::encode(x);
    else return toJSON(x);
}

template <class F>
inline constexpr bool isOptional = false;
template <class F>
inline constexpr bool isOptional<std::optional<F>> = true;

// The standard's three-way comparison of a field's values, written out for the standard
// containers and strings, to which libc++ 14 gives no <=>: lexicographic, an empty optional
// before any value, a map's entries by key then value.
template <class F>
std::strong_ordering threeWay(const F& a, const F& b);

template <class F>
inline constexpr bool isSequence = false;
template <class E>
inline constexpr bool isSequence<std::vector<E>> = true;
template <class K, class V>
inline constexpr bool isSequence<std::map<K, V>> = true;

template <class K, class V>
std::strong_ordering threeWay(const std::pair<const K, V>& a, const std::pair<const K, V>& b) {
    const std::strong_ordering key = threeWay(a.first, b.first);
    return key != 0 ? key : threeWay(a.second, b.second);
}

template <class F>
std::strong_ordering threeWay(const F& a, const F& b) {
    if constexpr (isOptional<F>) {
        return a && b ? threeWay(*a, *b) : a.has_value() <=> b.has_value();
    } else if constexpr (std::is_same_v<F, std::string>) {
        return a.compare(b) <=> 0;
    } else if constexpr (isSequence<F>) {
        auto i = a.begin(), j = b.begin();
        for (; i != a.end() && j != b.end(); ++i, ++j)
            if (const std::strong_ordering c = threeWay(*i, *j); c != 0) return c;
        return (i != a.end()) <=> (j != b.end());
    } else {
        return a <=> b;
    }
}

// For every pair of values: the record's equality is the conjunction of its fields' `==`,
// its order the first field `<=>` that is not equal; for each value, its hash at several
// salts is its fields' hashWithSalt one after another, its rendering is made of its fields'
// show, and each member of its JSON is the field's toJSON (an absent optional is missing).
template <class R>
void expectFieldsAgree(const std::vector<R>& values) {
    const std::uint64_t salts[] = {0, 1, hashing::defaultSalt, 0x9e3779b97f4a7c15ULL};
    for (const R& a : values) {
        SCOPED_TRACE(show(a));
        for (std::uint64_t salt : salts) {
            std::uint64_t h = salt;
            core::forEachField<R>([&](const auto& field) { h = freeHash(h, a.*field.member); });
            EXPECT_EQ(hashWithSalt(salt, a), h) << "salt " << salt;
        }
        std::string rendered = std::string(Meta<R>::name) + " {";
        bool first = true;
        core::forEachField<R>([&](const auto& field) {
            rendered += first ? "" : ", ";
            first = false;
            rendered += std::string(field.label) + " = " + freeShow(a.*field.member);
        });
        EXPECT_EQ(show(a), rendered + "}");

        const Value json = toJSON(a);
        core::forEachField<R>([&](const auto& field) {
            const auto& v = a.*field.member;
            const Value* member = json.asObject().find(field.key);
            if constexpr (isOptional<std::remove_cvref_t<decltype(v)>>) {
                if (!v) {
                    EXPECT_EQ(member, nullptr) << field.key;
                    EXPECT_EQ(toJSON(v), Value()) << field.key;  // standing alone, absent is null
                    return;
                }
            }
            ASSERT_NE(member, nullptr) << field.key;
            EXPECT_EQ(*member, freeJSON(v)) << field.key;
        });

        for (const R& b : values) {
            bool equal = true;
            std::strong_ordering order = std::strong_ordering::equal;
            core::forEachField<R>([&](const auto& field) {
                equal = equal && a.*field.member == b.*field.member;
                if (order == 0) order = threeWay(a.*field.member, b.*field.member);
            });
            EXPECT_EQ(a == b, equal) << show(b);
            EXPECT_EQ(a != b, !equal) << show(b);
            EXPECT_EQ(a <=> b, order) << show(b);
        }
    }
}

TEST(ApiFieldsAgree, UnionWithNullAndUri) {  // Or<Int32, Null>, Uri
    expectFieldsAgree<OptionalVersionedTextDocumentIdentifier>({
        {Uri("file:///a.c"), InL(Int32{3})},
        {Uri("file:///a.c"), InL(Int32{-3})},
        {Uri("file:///a.c"), InR(Null{})},
        {Uri("file:///b.c"), InL(Int32{3})},
        {Uri("file:///\xc3\xa9"), InR(Null{})},  // bytes above 0x7f order after ASCII
        {Uri(""), InL(Int32{0})},
    });
}

TEST(ApiFieldsAgree, LiteralTextAndOptionals) {  // Lit<"create">, optional wrapper, optional record
    expectFieldsAgree<CreateFile>({
        {std::nullopt, {}, Uri("file:///a"), std::nullopt},
        {ChangeAnnotationIdentifier{"x"}, {}, Uri("file:///a"), std::nullopt},
        {ChangeAnnotationIdentifier{""}, {}, Uri("file:///a"), CreateFileOptions{true, std::nullopt}},
        {std::nullopt, {}, Uri("file:///a"), CreateFileOptions{std::nullopt, false}},
    });
}

TEST(ApiFieldsAgree, ListOfUnions) {  // std::vector<Or<TextEdit, AnnotatedTextEdit>>
    const TextEdit plain{range(0, 0, 0, 3), "int"};
    const AnnotatedTextEdit annotated{range(0, 0, 0, 3), "int", ChangeAnnotationIdentifier{"a"}};
    const OptionalVersionedTextDocumentIdentifier doc{Uri("file:///a.c"), InL(Int32{1})};
    expectFieldsAgree<TextDocumentEdit>({
        {doc, {}},
        {doc, {plain}},
        {doc, {annotated}},
        {doc, {plain, annotated}},
        {doc, {plain, plain}},
        {doc, {TextEdit{range(1, 0, 1, 0), ""}}},
    });
}

TEST(ApiFieldsAgree, MapsAndNestedUnions) {  // map<Uri, vector<TextEdit>>, nested unions, map of wrappers
    const TextEdit edit{range(0, 0, 0, 3), "int"};
    const OptionalVersionedTextDocumentIdentifier doc{Uri("file:///a.c"), InR(Null{})};
    using Change = Or<TextDocumentEdit, Or<CreateFile, Or<RenameFile, DeleteFile>>>;
    expectFieldsAgree<WorkspaceEdit>({
        {},
        {std::map<Uri, std::vector<TextEdit>>{}, std::nullopt, std::nullopt},
        {std::map<Uri, std::vector<TextEdit>>{{Uri("file:///a.c"), {edit}}}, std::nullopt, std::nullopt},
        {std::map<Uri, std::vector<TextEdit>>{{Uri("file:///a.c"), {edit}}, {Uri("file:///b.c"), {}}}, std::nullopt,
         std::nullopt},
        {std::nullopt, std::vector<Change>{TextDocumentEdit{doc, {edit}}}, std::nullopt},
        {std::nullopt, std::vector<Change>{RenameFile{std::nullopt, {}, Uri("file:///o"), Uri("file:///n"), std::nullopt}},
         std::nullopt},
        {std::nullopt, std::vector<Change>{DeleteFile{std::nullopt, {}, Uri("file:///o"), std::nullopt}}, std::nullopt},
        {std::nullopt, std::nullopt,
         std::map<ChangeAnnotationIdentifier, ChangeAnnotation>{{ChangeAnnotationIdentifier{"a"}, ChangeAnnotation{"l", std::nullopt, std::nullopt}}}},
    });
}

TEST(ApiFieldsAgree, UnionOfRecordAndUri) {  // Or<WorkspaceFolder, Uri>
    expectFieldsAgree<RelativePattern>({
        {InL(WorkspaceFolder{Uri("file:///w"), "w"}), Pattern{"*.c"}},
        {InR(Uri("file:///w")), Pattern{"*.c"}},
        {InR(Uri("file:///w")), Pattern{"*.h"}},
        {InL(WorkspaceFolder{Uri("file:///w"), ""}), Pattern{"*.c"}},
    });
}

// ---- values worked out by hand ---------------------------------------------------------------

TEST(ApiVocabulary, RendersAndWritesByHand) {
    using U = Or<Int32, Null>;
    struct Case {
        std::string rendered, json;
        std::string got, gotJSON;
    };
    const Case cases[] = {
        {"InL 3", "3", show(U(InL(Int32{3}))), encode(U(Int32{3}))},
        {"InL (-3)", "-3", show(U(Int32{-3})), encode(U(Int32{-3}))},
        {"InR Null", "null", show(U(Null{})), encode(U(Null{}))},
        {"Null", "null", show(Null{}), encode(Null{})},
        {"\"file:///a b\"", "\"file:///a b\"", show(Uri("file:///a b")), encode(Uri("file:///a b"))},
        {"create", "\"create\"", show(Lit<"create">{}), encode(Lit<"create">{})},
        {"{}", "{}", show(Empty{}), encode(Empty{})},
        {"Nothing", "null", show(std::optional<Position>()), encode(std::optional<Position>())},
        {"Just (Position {_line = 1, _character = 2})", R"({"character":2,"line":1})",
         show(std::optional<Position>(Position{1, 2})), encode(std::optional<Position>(Position{1, 2}))},
        {"[Position {_line = 1, _character = 2}]", R"([{"character":2,"line":1}])",
         show(std::vector<Position>{{1, 2}}), encode(std::vector<Position>{{1, 2}})},
        {"fromList [(\"file:///a\",[])]", R"({"file:///a":[]})",
         show(std::map<Uri, std::vector<TextEdit>>{{Uri("file:///a"), {}}}),
         encode(std::map<Uri, std::vector<TextEdit>>{{Uri("file:///a"), {}}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.rendered);
        EXPECT_EQ(c.gotJSON, c.json);
    }
    // showsPrec at argument precedence parenthesises as a field inside a union would.
    std::string out;
    showsPrec(out, 11, Or<Int32, Null>(Null{}));
    EXPECT_EQ(out, "(InR Null)");
}

TEST(ApiVocabulary, HashesFromTheMixingStep) {
    // A union mixes its side (0 left, 1 right) before the alternative; Null is the word 0; an
    // absent optional is the word 0, a present one the present mark before its value.
    const std::uint64_t s = 42;
    EXPECT_EQ(hashWithSalt(s, Null{}), hashing::mix(s, 0));
    EXPECT_EQ(hashWithSalt(s, Or<Int32, Null>(Null{})), hashing::mix(hashing::mix(s, 1), 0));
    EXPECT_EQ(hashWithSalt(s, Or<Int32, Null>(Int32{-1})), hashing::mix(hashing::mix(s, 0), 0xFFFFFFFFFFFFFFFFULL));
    EXPECT_EQ(hash(Or<Int32, Null>(Null{})), hashing::mix(hashing::defaultSaltThen1, 0));
    EXPECT_EQ(hashWithSalt(s, std::optional<Or<Int32, Null>>()), hashing::mix(s, 0));
    EXPECT_EQ(hashWithSalt(s, std::optional<Or<Int32, Null>>(Null{})),
              hashing::mix(hashing::mix(hashing::mix(s, hashing::presentMark), 1), 0));
    // A literal text hashes its characters, then the list finaliser.
    EXPECT_EQ(hashWithSalt(s, Lit<"ab">{}), hashing::mix(hashing::mix(hashing::mix(s, 'a'), 'b'), 2));
}

TEST(ApiVocabulary, OrdersAndComparesUnions) {
    using U = Or<Int32, Null>;
    EXPECT_LT(U(Int32{5}), U(Null{}));  // the left alternative first
    EXPECT_LT(U(Int32{-5}), U(Int32{5}));
    EXPECT_EQ(U(Null{}), U(Null{}));
    EXPECT_NE(U(Int32{0}), U(Null{}));
    std::vector<U> a{Int32{1}, Null{}}, b{Int32{1}, Null{}}, c{Int32{1}};
    EXPECT_EQ(a, b);
    EXPECT_GT(a, c);  // a longer list with an equal start is greater
    EXPECT_LT(Uri("file:///a"), Uri("file:///\xc3\xa9"));
}

// ---- decode and encode of optionals, lists and unions on their own --------------------------

TEST(ApiVocabulary, DecodesOnItsOwn) {
    {
        auto r = decode<std::optional<Position>>("null");
        ASSERT_TRUE(r.has_value()) << r.failure().describe();
        EXPECT_EQ(*r, std::nullopt);
    }
    {
        auto r = decode<std::optional<Position>>(R"({"line":1,"character":2})");
        ASSERT_TRUE(r) << r.failure().describe();
        EXPECT_EQ(*r, std::optional<Position>(Position{1, 2}));
    }
    {
        auto r = decode<std::optional<Position>>(R"({"line":1})");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.failure().path, "$");
        EXPECT_EQ(r.failure().message, "key \"character\" not found");
    }
    {
        // A null the alternative reads itself is a present value, not an absent one.
        auto r = decode<std::optional<Or<Int32, Null>>>("null");
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->has_value());
        EXPECT_TRUE((*r)->is<Null>());
        EXPECT_EQ(encode(*r), "null");
    }
    {
        auto r = decode<Or<Int32, Null>>("7");
        ASSERT_TRUE(r);
        ASSERT_NE(r->get_if<Int32>(), nullptr);
        EXPECT_EQ(*r->get_if<Int32>(), 7);
    }
    {
        auto r = parseJSON<std::map<Uri, std::vector<TextEdit>>>(Value(JsonObject()));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->empty());
    }
}

// ---- union access and construction --------------------------------------------------------

using Change = Or<TextDocumentEdit, Or<CreateFile, Or<RenameFile, DeleteFile>>>;

TEST(ApiUnion, BuildsFromAnyAlternativeAndReadsIt) {
    const RenameFile rename{std::nullopt, {}, Uri("file:///o"), Uri("file:///n"), std::nullopt};
    const Change byTags = InR(InR(InL(rename)));
    const Change direct = rename;
    EXPECT_EQ(direct, byTags);
    EXPECT_TRUE(direct.is<RenameFile>());
    EXPECT_FALSE(direct.is<CreateFile>());
    EXPECT_FALSE(direct.is<TextDocumentEdit>());
    EXPECT_TRUE((direct.is<Or<RenameFile, DeleteFile>>()));  // a nested union is an alternative too
    ASSERT_NE(direct.get_if<RenameFile>(), nullptr);
    EXPECT_EQ(direct.get_if<RenameFile>()->_newUri, Uri("file:///n"));
    EXPECT_EQ(direct.get_if<DeleteFile>(), nullptr);
    EXPECT_EQ(direct.get_if<TextDocumentEdit>(), nullptr);

    Change changed = DeleteFile{std::nullopt, {}, Uri("file:///d"), std::nullopt};
    changed.get_if<DeleteFile>()->_uri = Uri("file:///e");
    EXPECT_EQ(encode(changed), R"({"kind":"delete","uri":"file:///e"})");

    // visit sees the flattened alternatives.
    const std::vector<Change> changes{
        TextDocumentEdit{},
        CreateFile{std::nullopt, {}, Uri("file:///c"), std::nullopt},
        rename,
        DeleteFile{std::nullopt, {}, Uri("file:///d"), std::nullopt},
    };
    std::vector<std::string> names;
    for (const Change& c : changes)
        names.push_back(c.visit([](const auto& x) { return std::string(Meta<std::remove_cvref_t<decltype(x)>>::name); }));
    EXPECT_EQ(names, (std::vector<std::string>{"TextDocumentEdit", "CreateFile", "RenameFile", "DeleteFile"}));
    Change edited = TextDocumentEdit{};
    edited.visit([](auto& x) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(x)>, TextDocumentEdit>) x._edits.push_back(TextEdit{});
    });
    EXPECT_EQ(edited.get_if<TextDocumentEdit>()->_edits.size(), 1u);
}

// ---- std::hash and operator<< -----------------------------------------------------------------

TEST(ApiStd, HashAndStream) {
    const TextEdit a{range(0, 0, 0, 1), "a"}, b{range(0, 0, 0, 1), "b"};
    std::unordered_set<TextEdit> edits{a, b, a};
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(std::hash<TextEdit>{}(a), static_cast<std::size_t>(hash(a)));
    std::unordered_map<Uri, int> byUri{{Uri("file:///a"), 1}};
    EXPECT_EQ(byUri.at(Uri("file:///a")), 1);
    EXPECT_EQ(std::hash<Uri>{}(Uri("x")), static_cast<std::size_t>(hashWithSalt(hashing::defaultSalt, Uri("x"))));
    std::unordered_set<Or<Int32, Text>> ids{Int32{1}, Text("1"), Int32{1}};
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(std::hash<MessageType>{}(MessageType_Error), static_cast<std::size_t>(hash(MessageType_Error)));

    std::ostringstream os;
    os << Position{1, 2} << ' ' << Or<Int32, Null>(Null{}) << ' ' << std::vector<Position>{} << ' '
       << std::optional<Uri>(Uri("u"));
    EXPECT_EQ(os.str(), "Position {_line = 1, _character = 2} InR Null [] Just \"u\"");
}

// ---- Result ----------------------------------------------------------------------------------

TEST(ApiResult, ReadsLikeExpected) {
    Result<Position> ok = decode<Position>(R"({"line":1,"character":2})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok->_line, 1u);
    EXPECT_EQ((*ok)._character, 2u);
    ok.value()._line = 5;  // changed in place
    ok->_character = 6;
    EXPECT_EQ(ok.value(), (Position{5, 6}));

    Result<std::vector<TextEdit>> list = decode<std::vector<TextEdit>>(R"([{"newText":"x","range":)"
                                                                       R"({"start":{"line":0,"character":0},)"
                                                                       R"("end":{"line":0,"character":0}}}])");
    ASSERT_TRUE(list);
    const TextEdit* before = list->data();
    std::vector<TextEdit> taken = std::move(list).value();  // moved out, not copied
    EXPECT_EQ(taken.data(), before);

    const Result<Position> bad = decode<Position>(R"({"line":1,"character":"x"})");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.failure().path, "$.character");
    auto expectThrows = [&](auto&& access) {
        try {
            access();
            ADD_FAILURE() << "no exception";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.failure(), bad.failure());
            EXPECT_EQ(e.path(), "$.character");
            EXPECT_EQ(e.message(), bad.failure().message);
            EXPECT_EQ(std::string(e.what()), bad.failure().describe());
        }
    };
    expectThrows([&] { (void)bad.value(); });
    expectThrows([&] { (void)*bad; });
    expectThrows([&] { (void)bad->_line; });
    expectThrows([&] { (void)Result<Position>(bad).value(); });
    expectThrows([&] { Result<Position> copy = bad; (void)std::move(copy).value(); });
    EXPECT_THROW((void)bad.value(), std::exception);  // a standard exception
}

// ---- what compiles, and what does not ----------------------------------------------------------

template <class T>
concept ParsesText = requires { parseJSON<T>("{\"line\":1,\"character\":2}"); };
template <class T>
concept ParsesString = requires(std::string s) { parseJSON<T>(s); };
template <class T>
concept ParsesValue = requires(Value v) { parseJSON<T>(v); };
static_assert(!ParsesText<Position> && !ParsesString<Position>, "text goes through decode");
static_assert(ParsesValue<Position> && ParsesValue<std::optional<Position>>);

template <class T>
concept Decodes = requires { decode<T>(""); };
template <class T>
concept Encodes = requires(T x) { encode(x); };
static_assert(Decodes<std::optional<Position>> && Encodes<std::optional<Position>>);
static_assert(Decodes<Or<Int32, Null>> && Encodes<std::map<Uri, std::vector<TextEdit>>>);
// An enumeration's known values are a std::set, which show and encode do not take (a call names
// what to write instead, tests/misuse); asking whether they do is a plain false. A std::vector of
// them they take.
using KnownWatchKinds = std::remove_cvref_t<decltype(knownValues<WatchKind>())>;
template <class T>
concept Shows = requires(T x) { show(x); };
static_assert(!Shows<KnownWatchKinds> && !Encodes<KnownWatchKinds>);
static_assert(Shows<std::vector<WatchKind>> && Encodes<std::vector<WatchKind>>);

template <class T>
concept Equatable = requires(T a, T b) {
    { a == b } -> std::same_as<bool>;
};
template <class T>
concept Comparable = Equatable<T> && requires(T a, T b) {
    { a <=> b } -> std::same_as<std::strong_ordering>;
};
static_assert(Comparable<Change> && Comparable<Or<Int32, Null>> && Comparable<Uri> && Comparable<Lit<"create">>);
// The standard containers compare as what they hold does, with <=> only where the standard
// library gives them one (libc++ 14 does not).
#ifdef __cpp_lib_three_way_comparison
static_assert(Comparable<std::vector<Or<TextEdit, AnnotatedTextEdit>>>);  // a._edits == b._edits
static_assert(Comparable<std::optional<std::vector<Change>>> && Comparable<std::map<Uri, std::vector<TextEdit>>>);
#else
static_assert(Equatable<std::vector<Or<TextEdit, AnnotatedTextEdit>>>);  // a._edits == b._edits
static_assert(Equatable<std::optional<std::vector<Change>>> && Equatable<std::map<Uri, std::vector<TextEdit>>>);
#endif

template <class T>
concept FreeOperations = requires(T x, std::string out) {
    { show(x) } -> std::same_as<std::string>;
    showsPrec(out, 11, x);
    { hash(x) } -> std::same_as<std::uint64_t>;
    { hashWithSalt(std::uint64_t{1}, x) } -> std::same_as<std::uint64_t>;
    { toJSON(x) } -> std::same_as<Value>;
    { encode(x) } -> std::same_as<std::string>;
};
static_assert(FreeOperations<Change> && FreeOperations<Null> && FreeOperations<Uri> && FreeOperations<Lit<"x">> &&
              FreeOperations<Empty> && FreeOperations<std::vector<Position>> &&
              FreeOperations<std::optional<Position>> && FreeOperations<std::map<Uri, std::vector<TextEdit>>>);
// The generated types keep their own operations: the generic ones never make them ambiguous.
static_assert(FreeOperations<Position> && FreeOperations<WorkspaceEdit> && FreeOperations<MessageType>);

template <class T>
concept StdHashed = requires(T x) { { std::hash<T>{}(x) } -> std::same_as<std::size_t>; };
template <class T>
concept Streams = requires(std::ostream& os, T x) { os << x; };
static_assert(StdHashed<TextEdit> && StdHashed<Uri> && StdHashed<Change> && StdHashed<Null> && StdHashed<MessageType>);
static_assert(Streams<Position> && Streams<Change> && Streams<std::vector<Position>> && Streams<MessageType>);
// A Value has none of them: each is declared deleted so that a call names what to use
// (tests/misuse), which a requires-expression sees as no operation at all.
template <class T>
concept Pretty = requires(T x) { pretty(x); };
static_assert(!FreeOperations<Value> && !Pretty<Value> && !StdHashed<Value> && !Streams<Value>);
static_assert(!std::is_default_constructible_v<std::hash<Value>> && !std::is_copy_constructible_v<std::hash<Value>>);

// A union is built from an alternative only when its type occurs once (and is exactly it).
static_assert(std::is_convertible_v<RenameFile, Change> && std::is_convertible_v<Or<RenameFile, DeleteFile>, Change>);
static_assert(!std::is_constructible_v<Or<Int32, Int32>, Int32>);
static_assert(!std::is_constructible_v<Or<Int32, Text>, const char*>);
static_assert(!std::is_constructible_v<Change, TextEdit>);
static_assert(std::is_constructible_v<Or<Int32, Int32>, InR_<Int32>>);  // the tags still say which side
template <class U, class T>
concept Reads = requires(const U& u) {
    u.template get_if<T>();
    u.template is<T>();
};
static_assert(Reads<Change, DeleteFile> && !Reads<Change, TextEdit> && !Reads<Or<Int32, Int32>, Int32>);

template <class R>
concept ResultLike = requires(R r, const R& c) {
    { r.has_value() } -> std::same_as<bool>;
    { *c } -> std::same_as<const Position&>;
    { *r } -> std::same_as<Position&>;
    { *std::move(r) } -> std::same_as<Position&&>;
    { r.value() } -> std::same_as<Position&>;
    { std::move(r).value() } -> std::same_as<Position&&>;
    { c->_line } -> std::same_as<const UInt&>;
    { c.failure() } -> std::same_as<const Failure&>;
};
static_assert(ResultLike<Result<Position>>);
static_assert(!std::is_convertible_v<Result<Position>, bool> && std::is_constructible_v<bool, Result<Position>>);

}  // namespace
