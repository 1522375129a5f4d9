// Completion, signature help and hover types: CompletionParams, CompletionContext,
// CompletionItemLabelDetails, InsertReplaceEdit, EditRangeWithInsertReplace, the completion
// options and capabilities, SignatureHelp with its information, context, options and
// registration, and the signature help, hover and markdown client capabilities; with the
// parameter label given as a pair of offsets.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

// Folds the words into the running state strictly from left to right, so the expected hash depends
// on their order as well as their values. An empty list returns s unchanged. Because the result is
// itself a state, calls can be nested: a row can fold some words, hash a text on top of them, and
// then fold the words of the fields that follow.
std::uint64_t words(std::uint64_t s, std::initializer_list<std::uint64_t> ws) {
    for (std::uint64_t w : ws) s = referenceMix(s, w);
    return s;
}

// Takes start line, start character, end line, end character, in that order. Nothing requires the
// start to come before the end, so the order tests can pass values such as R(1, 0, 0, 0) to vary a
// single word.
Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// The absent list. It must stay distinct from texts({}), which is a list that is present but has
// no elements: the two differ in hash, JSON, rendering and order.
const std::optional<std::vector<Text>> noTexts;
// Wraps a list so that it is always present, even when empty. Writing a bare {} for an optional
// field would give nullopt instead, so rows that need an empty list have to go through this
// helper.
std::optional<std::vector<Text>> texts(std::vector<Text> t) { return t; }

// Builds a parameter whose label is the right alternative, a pair of offsets, with no
// documentation. Both arguments are UInt, so std::pair deduces the pair type that the label holds.
// The offsets are stored as given with no ordering check, which lets the hash rows use (5,3) as
// well as (3,5).
ParameterInformation offsets(UInt a, UInt b) { return {InR(std::pair{a, b}), std::nullopt}; }
// The counterpart of offsets: the label is the left alternative, a text. Hashing, rendering and
// ordering all show which side is held, so a text label can never equal an offset label.
ParameterInformation named(Text t) { return {InL(std::move(t)), std::nullopt}; }
// Leaves documentation and the signature's own active parameter absent. A row that needs either of
// them spells out the whole SignatureInformation. Omitting ps means no parameter list at all,
// which is not the same as passing an empty vector.
SignatureInformation sig(Text label, std::optional<std::vector<ParameterInformation>> ps = std::nullopt) {
    return {std::move(label), std::nullopt, std::move(ps), std::nullopt};
}
// The active parameter has three states, so it is an optional around an alternative: nullopt for
// an absent key, InR(Null{}) for an explicit null, and InL(n) for a number. Callers have to name
// the Or type explicitly to pick between the last two.
SignatureHelp help(std::vector<SignatureInformation> s, std::optional<UInt> as = std::nullopt,
                   std::optional<Or<UInt, Null>> ap = std::nullopt) {
    return {std::move(s), as, ap};
}
// Both character lists are fixed as absent here, and they sit between wdp and resolve in the
// record, so the argument order of this helper is not the field order of the struct. Rows that
// test a trigger list build CompletionRegistrationOptions directly.
CompletionRegistrationOptions cro(Or<DocumentSelector, Null> sel, std::optional<Bool> wdp = std::nullopt,
                                  std::optional<Bool> resolve = std::nullopt,
                                  std::optional<ServerCompletionItemOptions> item = std::nullopt) {
    return {std::move(sel), wdp, noTexts, noTexts, resolve, item};
}
// The right alternative, an explicit null. The field itself is not optional, so a null selector is
// still a value: it hashes as side 1 followed by 0, and it is written out in JSON.
const Or<DocumentSelector, Null> nullSelector = InR(Null{});
// The left alternative holding no filters. It hashes as side 0 and then an empty list, and it
// orders before nullSelector because the side is compared before any content.
const Or<DocumentSelector, Null> emptySelector = InL(DocumentSelector{});

// ---- hashing ------------------------------------------------------------------------------

TEST(CompletionHash, Vectors) {
    // The mark expected in front of a present optional value, while an absent one contributes a
    // single 0. A present false is therefore P then 0 and an absent flag is just 0, which keeps
    // the two apart. Required fields, such as isRetrigger or the list of signatures, carry no
    // mark.
    const std::uint64_t P = 0x5555555555555555ULL;
    // Expected values are either fixed constants or are rebuilt field by field in declaration
    // order; the all-absent registration appears in both forms, which ties the two together. Its
    // seven words come from six fields: 1, 0 for the null selector, then one 0 for each of the
    // five absent optionals. An alternative contributes its side, 0 or 1, before its value, and a
    // list contributes its elements first and its count last. For example, active parameter 2
    // gives P, 0, 2, and a present null gives P, 1, 0.
    const std::vector<HashCase> cases = {
        // Label details: each field absent (0) or marked and hashed as text.
        {"label details empty", hash(CompletionItemLabelDetails{}), 0xc70b7d317e33bf45ULL},
        {"label details empty, salt 0", hashWithSalt(0, CompletionItemLabelDetails{}), 0},
        {"label details description only", hashWithSalt(S, CompletionItemLabelDetails{std::nullopt, Text("d")}),
         th(words(S, {0, P}), "d")},
        {"label details detail only", hashWithSalt(S, CompletionItemLabelDetails{Text(""), std::nullopt}),
         words(th(words(S, {P}), ""), {0})},

        // Registration options: the null selector is 1 then 0.
        {"registration, all absent", hash(cro(nullSelector)), 0xe800be401e485818ULL},
        {"registration, all absent (words)", hash(cro(nullSelector)), words(D, {1, 0, 0, 0, 0, 0, 0})},
        {"registration, flags and item", hash(cro(nullSelector, true, false, ServerCompletionItemOptions{true})),
         0x6a1f47ab8e0b344fULL},
        {"registration, false progress", hash(cro(nullSelector, false)), 0x9938da37879bb114ULL},
        {"registration, item without field", hash(cro(nullSelector, std::nullopt, std::nullopt, ServerCompletionItemOptions{})),
         0x7edc7eeeba5de8beULL},
        {"registration, empty selector", hashWithSalt(S, cro(emptySelector)), words(fin(words(S, {0}), 0), {0, 0, 0, 0, 0})},
        {"registration, empty trigger list",
         hashWithSalt(S, CompletionRegistrationOptions{nullSelector, std::nullopt, texts({}), noTexts, std::nullopt, std::nullopt}),
         words(fin(words(S, {1, 0, 0, P}), 0), {0, 0, 0})},
        {"registration, non-ASCII trigger mixes its byte length",
         hashWithSalt(S, CompletionRegistrationOptions{nullSelector, std::nullopt, texts({"\u00e9"}), noTexts, std::nullopt,
                                                       std::nullopt}),
         words(fin(th(words(S, {1, 0, 0, P}), "\u00e9"), 1), {0, 0, 0})},
        {"completion options, all absent", hashWithSalt(S, CompletionOptions{}), words(S, {0, 0, 0, 0, 0})},

        // Contexts: the trigger kind's position, then 0.
        {"context invoked", hashWithSalt(S, CompletionContext{CompletionTriggerKind_Invoked, std::nullopt}), words(S, {0, 0, 0})},
        {"context third kind",
         hashWithSalt(S, CompletionContext{CompletionTriggerKind_TriggerForIncompleteCompletions, std::nullopt}),
         words(S, {2, 0, 0})},
        {"signature context",
         hashWithSalt(S, SignatureHelpContext{SignatureHelpTriggerKind_ContentChange, Text("("), true, std::nullopt}),
         words(th(words(S, {2, 0, P}), "("), {1, 0})},

        // Completion params: the URI's text, the position, then the optional fields.
        {"params, optionals absent",
         hashWithSalt(S, CompletionParams{TextDocumentIdentifier{Uri("u")}, Position{3, 4}, std::nullopt, std::nullopt,
                                          std::nullopt}),
         words(th(S, "u"), {3, 4, 0, 0, 0})},
        {"params, token -1 sign-extended",
         hashWithSalt(S, CompletionParams{TextDocumentIdentifier{Uri("\u00e9")}, Position{0, 0}, ProgressToken{InL(-1)},
                                          std::nullopt, std::nullopt}),
         words(th(S, "\u00e9"), {0, 0, P, 0, ~0ULL, 0, 0})},
        {"params, empty text token and context",
         hashWithSalt(S, CompletionParams{TextDocumentIdentifier{Uri("u")}, Position{0, 0}, std::nullopt,
                                          ProgressToken{InR(Text(""))},
                                          CompletionContext{CompletionTriggerKind_Invoked, std::nullopt}}),
         words(th(words(th(S, "u"), {0, 0, 0, P, 1}), ""), {P, 0, 0, 0})},

        // Insert-replace edits: the text, then eight plain words.
        {"insert-replace edit", hashWithSalt(S, InsertReplaceEdit{"x", R(1, 2, 3, 4), R(5, 6, 7, 8)}),
         words(th(S, "x"), {1, 2, 3, 4, 5, 6, 7, 8})},
        {"edit range", hashWithSalt(S, EditRangeWithInsertReplace{R(1, 2, 3, 4), R(5, 6, 7, 8)}),
         words(S, {1, 2, 3, 4, 5, 6, 7, 8})},

        // A parameter label of offsets: side 1, then the two plain words; no tag or count.
        {"parameter offsets (3,5)", hashWithSalt(S, offsets(3, 5)), words(S, {1, 3, 5, 0})},
        {"parameter offsets (5,3)", hashWithSalt(S, offsets(5, 3)), words(S, {1, 5, 3, 0})},
        {"parameter text label", hashWithSalt(S, named("a")), words(th(words(S, {0}), "a"), {0})},
        {"parameter markdown documentation",
         hashWithSalt(S, ParameterInformation{InR(std::pair{UInt{1}, UInt{2}}),
                                              Or<Text, MarkupContent>(InR(MarkupContent{MarkupKind_Markdown, "m"}))}),
         th(words(S, {1, 1, 2, P, 1, 1, 0}), "m")},
        {"signature, only a label", hashWithSalt(S, sig("f")), words(th(S, "f"), {0, 0, 0})},
        {"signature, offsets and null active parameter",
         hashWithSalt(S, SignatureInformation{"f", std::nullopt, std::vector{offsets(3, 5)}, Or<UInt, Null>(InR(Null{}))}),
         words(fin(words(th(S, "f"), {0, P, 1, 3, 5, 0}), 1), {P, 1, 0})},

        // Signature help: the signatures list has no presence mark.
        {"help, empty", hashWithSalt(S, help({})), words(fin(S, 0), {0, 0})},
        {"help, active signature 2", hashWithSalt(S, help({}, 2)), words(fin(S, 0), {P, 2, 0})},
        {"help, active parameter 2", hashWithSalt(S, help({}, std::nullopt, Or<UInt, Null>(InL(UInt{2})))),
         words(fin(S, 0), {0, P, 0, 2})},
        {"help, one signature", hashWithSalt(S, help({sig("f")})), words(fin(words(th(S, "f"), {0, 0, 0}), 1), {0, 0})},

        {"signature options, empty trigger list",
         hashWithSalt(S, SignatureHelpOptions{std::nullopt, texts({}), std::nullopt}), words(fin(words(S, {0, P}), 0), {0})},
        {"signature registration, null selector",
         hashWithSalt(S, SignatureHelpRegistrationOptions{nullSelector, true, noTexts, noTexts}), words(S, {1, 0, P, 1, 0, 0})},

        // Capabilities.
        {"signature capabilities, all absent", hash(SignatureHelpClientCapabilities{}), 0x25e8787123a65baeULL},
        {"signature capabilities, information",
         hashWithSalt(S, SignatureHelpClientCapabilities{
                             std::nullopt,
                             ClientSignatureInformationOptions{std::vector{MarkupKind_Markdown},
                                                               ClientSignatureParameterInformationOptions{true}, false},
                             std::nullopt}),
         words(fin(words(S, {0, P, P, 1, 0}), 1), {P, P, 1, P, 0, 0})},
        {"hover, plaintext then markdown",
         hashWithSalt(S, HoverClientCapabilities{std::nullopt, std::vector{MarkupKind_PlainText, MarkupKind_Markdown}}),
         fin(words(S, {0, P, 0, 0, 1, 0}), 2)},
        {"hover, markdown then plaintext",
         hashWithSalt(S, HoverClientCapabilities{std::nullopt, std::vector{MarkupKind_Markdown, MarkupKind_PlainText}}),
         fin(words(S, {0, P, 1, 0, 0, 0}), 2)},
        {"markdown, empty tags", hashWithSalt(S, MarkdownClientCapabilities{"marked", std::nullopt, texts({})}),
         fin(words(th(S, "marked"), {0, P}), 0)},
        {"completion list, absent", hashWithSalt(S, CompletionListCapabilities{}), words(S, {0})},
        {"item kinds, Text and TypeParameter",
         hashWithSalt(S, ClientCompletionItemOptionsKind{
                             std::vector{CompletionItemKind_Text, CompletionItemKind_TypeParameter}}),
         fin(words(S, {P, 0, 0, 24, 0}), 2)},
    };
    // A non-fatal check, so one wrong hash does not hide the rows after it. The label is the only
    // thing that tells a reader which row failed, since the values are bare 64-bit numbers.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(CompletionJson, DecodeThenEncode) {
    // Keys are in alphabetical order at both levels, end before start and character before line,
    // because this text is also part of the expected output, and the encoder's output is compared
    // as text. Reordering the keys would break the rows that embed it.
    const std::string range = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    // A row with one JSON text expects that exact text back after decoding and encoding, so it
    // must already be in the encoder's form: sorted keys and no spaces. A row with two texts gives
    // the output separately, because the input has an unknown key that is dropped, such as "other"
    // or "x". The rows also fix what must survive the trip: false flags, empty lists, empty texts,
    // a null selector, repeated entries as in [25,1,1], and the largest 64-bit offset,
    // 18446744073709551615.
    const std::vector<JsonCase> cases = {
        jc<CompletionParams>(R"({"position":{"character":2,"line":1},"textDocument":{"uri":"file:///a.c"}})"),
        jc<CompletionParams>(
            R"({"context":{"triggerCharacter":".","triggerKind":2},"partialResultToken":"p","position":{"character":0,"line":0},"textDocument":{"uri":"u"},"workDoneToken":-1})"),
        jc<CompletionContext>(R"({"triggerKind":1})"),
        jc<CompletionContext>(R"({"triggerCharacter":"","triggerKind":3,"other":1})", R"({"triggerCharacter":"","triggerKind":3})"),
        jc<CompletionItemLabelDetails>("{}"),
        jc<CompletionItemLabelDetails>(R"({"description":""})"),
        jc<CompletionItemLabelDetails>(R"j({"description":"d","detail":"(int)","x":[]})j",
                                       R"j({"description":"d","detail":"(int)"})j"),
        jc<InsertReplaceEdit>(R"({"insert":)" + range + R"(,"newText":"","replace":)" + range + "}"),
        jc<EditRangeWithInsertReplace>(R"({"insert":)" + range + R"(,"replace":)" + range + R"(,"newText":"x"})",
                                       R"({"insert":)" + range + R"(,"replace":)" + range + "}"),
        jc<CompletionOptions>("{}"),
        jc<CompletionOptions>(
            R"({"allCommitCharacters":[],"completionItem":{"labelDetailsSupport":false},"resolveProvider":false,"triggerCharacters":[".",""],"workDoneProgress":false})"),
        // The selector is required and written as null; an empty selector stays a selector.
        jc<CompletionRegistrationOptions>(R"({"documentSelector":null})"),
        jc<CompletionRegistrationOptions>(R"({"documentSelector":null,"unknown":1})", R"({"documentSelector":null})"),
        jc<CompletionRegistrationOptions>(R"({"completionItem":{},"documentSelector":[]})"),
        jc<CompletionRegistrationOptions>(R"({"documentSelector":[{"language":"c"},{"notebook":"*"}],"triggerCharacters":[]})"),
        jc<CompletionListCapabilities>(R"({"itemDefaults":[]})"),
        jc<ClientCompletionItemOptionsKind>(R"({"valueSet":[25,1,1]})"),
        jc<SignatureHelp>(R"({"signatures":[]})"),
        jc<SignatureHelp>(R"({"activeParameter":null,"activeSignature":0,"signatures":[{"label":""}]})"),
        jc<SignatureHelp>(
            R"j({"activeParameter":3,"signatures":[{"activeParameter":7,"documentation":{"kind":"markdown","value":"**f**"},"label":"f(a, b)","parameters":[{"label":[2,3]},{"documentation":"b","label":"b"}]}]})j"),
        jc<SignatureInformation>(R"({"label":"f","parameters":[]})"),
        jc<SignatureInformation>(R"({"documentation":"plain","label":"f","parameters":[{"label":[0,18446744073709551615]}]})"),
        jc<SignatureHelpContext>(R"({"isRetrigger":false,"triggerKind":1})"),
        jc<SignatureHelpContext>(
            R"({"activeSignatureHelp":{"signatures":[]},"isRetrigger":true,"triggerCharacter":",","triggerKind":3})"),
        jc<SignatureHelpOptions>(R"({"retriggerCharacters":[],"triggerCharacters":["(",","]})"),
        jc<SignatureHelpRegistrationOptions>(R"({"documentSelector":null,"workDoneProgress":true})"),
        jc<SignatureHelpRegistrationOptions>(R"j({"documentSelector":[],"retriggerCharacters":[")"]})j"),
        jc<SignatureHelpClientCapabilities>("{}"),
        jc<SignatureHelpClientCapabilities>(
            R"({"contextSupport":false,"signatureInformation":{"activeParameterSupport":true,"documentationFormat":[],"parameterInformation":{"labelOffsetSupport":true}}})"),
        jc<HoverClientCapabilities>(R"({"contentFormat":["markdown","markdown","plaintext"],"dynamicRegistration":true})"),
        jc<HoverClientCapabilities>(R"({"contentFormat":[]})"),
        jc<MarkdownClientCapabilities>(R"({"parser":""})"),
        jc<MarkdownClientCapabilities>(R"({"allowedTags":["details",""],"parser":"marked","version":""})"),
    };
    // The whole table is handed over at once, so a new row needs no further code in this test.
    expectJsonCases(cases);
}

TEST(CompletionJson, Values) {
    // An offset label decodes to the pair, a text label to the text, each written back alike.
    Result<SignatureInformation> s = decode<SignatureInformation>(R"j({"label":"f(x)","parameters":[{"label":[2,3]},{"label":"x"}]})j");
    // Fatal on purpose: the next check reads the decoded value, which exists only on success. The
    // streamed description shows why decoding failed.
    ASSERT_TRUE(s.ok()) << s.failure().describe();
    // Equality here also checks the side of each label: [2,3] has to arrive as the right
    // alternative and "x" as the left one, in the same order as in the input. The fields that the
    // JSON leaves out must come back absent.
    EXPECT_EQ(s.value(), sig("f(x)", std::vector{offsets(2, 3), named("x")}));

    // Present null, absent and present number are three states of the active parameter.
    EXPECT_EQ(decode<SignatureHelp>(R"({"signatures":[],"activeParameter":null})").value(),
              help({}, std::nullopt, Or<UInt, Null>(InR(Null{}))));
    // A missing key gives nullopt, so the result equals a help built with no optional arguments at
    // all.
    EXPECT_EQ(decode<SignatureHelp>(R"({"signatures":[]})").value(), help({}));
    // Zero is a real parameter index. This would fail if the decoder treated a zero value as
    // though the key were missing.
    EXPECT_EQ(decode<SignatureHelp>(R"({"signatures":[],"activeParameter":0})").value(),
              help({}, std::nullopt, Or<UInt, Null>(InL(UInt{0}))));

    // An empty selector is a selector, not the null alternative.
    EXPECT_EQ(decode<CompletionRegistrationOptions>(R"({"documentSelector":[]})").value(), cro(emptySelector));
    // Two rules meet in this text. The selector is written even when it is null, while absent
    // optional fields leave no key behind, so only the flag that was set appears. Its value,
    // false, must not be mistaken for absence.
    EXPECT_EQ(toEncoding(cro(nullSelector, false)), R"({"documentSelector":null,"workDoneProgress":false})");

    // Trigger kinds are written as their wire numbers.
    EXPECT_EQ(toEncoding(CompletionContext{CompletionTriggerKind_TriggerCharacter, Text(".")}),
              R"({"triggerCharacter":".","triggerKind":2})");
    // isRetrigger is a plain Bool, so it is written even when false, whereas the absent trigger
    // character and active help produce no key. The output is in key order, not field order:
    // triggerKind is the first field but comes last in the text.
    EXPECT_EQ(toEncoding(SignatureHelpContext{SignatureHelpTriggerKind_Invoked, std::nullopt, false, std::nullopt}),
              R"({"isRetrigger":false,"triggerKind":1})");
}

// The types are listed by hand as template arguments, so a newly added record gets this check only
// once it is added to the list. No sample values are needed, as the check works from the type
// alone.
TEST(CompletionJson, EveryRecordWantsAnObject) {
    expectObjectRequired<CompletionParams, CompletionContext, CompletionItemLabelDetails, InsertReplaceEdit,
                         EditRangeWithInsertReplace, CompletionOptions, CompletionRegistrationOptions,
                         CompletionListCapabilities, ClientCompletionItemOptionsKind, SignatureHelpContext, SignatureHelp,
                         SignatureInformation, SignatureHelpOptions, SignatureHelpRegistrationOptions,
                         SignatureHelpClientCapabilities, HoverClientCapabilities, MarkdownClientCapabilities>();
}

// Each row gives an input, the expected message and, where the failure lies below the top level,
// the path to it. Inputs with several mistakes are deliberate: they pin down which field is read
// first.
TEST(CompletionJson, Failures) {
    // Unlike the range in the round-trip test, this one has start before end and line before
    // character. It is only ever decoded here, so key order does not matter.
    const std::string range = R"({"start":{"line":1,"character":2},"end":{"line":3,"character":4}})";
    // Ends with a space because each row appends the kind of value that was actually met, for
    // instance notArray + "String" for a text given where a list is expected.
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    // A complete message, unlike notArray: every row using it puts a number where a text belongs,
    // so nothing needs appending.
    const std::string notText = "parsing Text failed, expected String, but encountered Number";
    // Reading stops at the first failure in field order. With "triggerKind":0 and
    // "triggerCharacter":1 both wrong, only the enum value 0 is reported; once the kind is valid,
    // the same character is reported instead. A missing key is reported at the object that lacks
    // it, so an empty textDocument gives $.textDocument rather than $.textDocument.uri, while a
    // value of the wrong type is reported at the value itself. List positions in paths count from
    // zero: in [1,26] the bad entry is at [1]. Enum names are case-sensitive, so "Markdown" is
    // rejected where "markdown" is accepted.
    const std::vector<FailCase> cases = {
        fc<CompletionParams>(R"({"position":{"line":0,"character":0}})", "key \"textDocument\" not found"),
        // The document is read first: its failure wins over a missing position.
        fc<CompletionParams>(R"({"textDocument":{}})", "key \"uri\" not found", "$.textDocument"),
        fc<CompletionParams>(R"({"textDocument":{"uri":"u"},"position":{"line":0,"character":0},"context":{}})",
                             "key \"triggerKind\" not found", "$.context"),
        fc<CompletionContext>("{}", "key \"triggerKind\" not found"),
        fc<CompletionContext>(R"({"triggerKind":4})", "unrecognized enum value 4", "$.triggerKind"),
        fc<CompletionContext>(R"({"triggerKind":0,"triggerCharacter":1})", "unrecognized enum value 0", "$.triggerKind"),
        fc<CompletionContext>(R"({"triggerKind":1,"triggerCharacter":1})", notText, "$.triggerCharacter"),
        fc<CompletionItemLabelDetails>(R"({"detail":1,"description":2})", notText, "$.detail"),
        fc<CompletionItemLabelDetails>(R"({"detail":"d","description":2})", notText, "$.description"),
        fc<InsertReplaceEdit>("{}", "key \"newText\" not found"),
        fc<InsertReplaceEdit>(R"({"newText":1,"insert":1,"replace":1})", notText, "$.newText"),
        fc<InsertReplaceEdit>(R"({"newText":"x","replace":1})", "key \"insert\" not found"),
        fc<InsertReplaceEdit>(R"({"newText":"x","insert":)" + range + "}", "key \"replace\" not found"),
        fc<EditRangeWithInsertReplace>("{}", "key \"insert\" not found"),
        fc<EditRangeWithInsertReplace>(R"({"insert":1,"replace":2})", "parsing Range failed, expected Object, but encountered Number",
                                       "$.insert"),
        fc<EditRangeWithInsertReplace>(R"({"insert":)" + range + "}", "key \"replace\" not found"),
        fc<CompletionOptions>(R"({"triggerCharacters":".","resolveProvider":1})", notArray + "String", "$.triggerCharacters"),
        fc<CompletionOptions>(R"({"allCommitCharacters":["a",1]})", notText, "$.allCommitCharacters[1]"),
        fc<CompletionOptions>(R"({"completionItem":{"labelDetailsSupport":"yes"}})",
                              "parsing Bool failed, expected Boolean, but encountered String", "$.completionItem.labelDetailsSupport"),
        // The selector may not be left out to mean null.
        fc<CompletionRegistrationOptions>(R"({"workDoneProgress":true,"triggerCharacters":[],"resolveProvider":false})",
                                          "key \"documentSelector\" not found"),
        fc<CompletionRegistrationOptions>(R"({"documentSelector":null,"triggerCharacters":".","allCommitCharacters":5})",
                                          notArray + "String", "$.triggerCharacters"),
        fc<CompletionListCapabilities>(R"({"itemDefaults":{}})", notArray + "Object", "$.itemDefaults"),
        fc<CompletionListCapabilities>(R"({"itemDefaults":[1]})", notText, "$.itemDefaults[0]"),
        fc<ClientCompletionItemOptionsKind>(R"({"valueSet":1})", notArray + "Number", "$.valueSet"),
        fc<ClientCompletionItemOptionsKind>(R"({"valueSet":[1,26]})", "unrecognized enum value 26", "$.valueSet[1]"),
        fc<ClientCompletionItemOptionsKind>(R"({"valueSet":[0]})", "unrecognized enum value 0", "$.valueSet[0]"),
        fc<SignatureHelp>(R"({"activeSignature":0,"activeParameter":0})", "key \"signatures\" not found"),
        fc<SignatureHelp>(R"({"signatures":{},"activeSignature":"x"})", notArray + "Object", "$.signatures"),
        fc<SignatureHelp>(R"({"signatures":[{"label":"f"},{}]})", "key \"label\" not found", "$.signatures[1]"),
        fc<SignatureHelp>(R"({"signatures":[],"activeSignature":-1})", "", "$.activeSignature"),
        fc<SignatureInformation>(R"({"documentation":"d"})", "key \"label\" not found"),
        fc<SignatureInformation>(R"({"label":1})", notText, "$.label"),
        fc<SignatureHelpContext>(R"({"triggerKind":1})", "key \"isRetrigger\" not found"),
        fc<SignatureHelpContext>(R"({"triggerKind":1,"isRetrigger":false,"activeSignatureHelp":{}})",
                                 "key \"signatures\" not found", "$.activeSignatureHelp"),
        fc<SignatureHelpOptions>(R"({"retriggerCharacters":[1]})", notText, "$.retriggerCharacters[0]"),
        fc<SignatureHelpRegistrationOptions>("{}", "key \"documentSelector\" not found"),
        fc<SignatureHelpClientCapabilities>(R"({"signatureInformation":{"documentationFormat":["html"]}})",
                                            "unrecognized enum value \"html\"", "$.signatureInformation.documentationFormat[0]"),
        fc<HoverClientCapabilities>(R"({"contentFormat":"markdown"})", notArray + "String", "$.contentFormat"),
        fc<HoverClientCapabilities>(R"({"contentFormat":["plaintext","Markdown"]})", "unrecognized enum value \"Markdown\"",
                                    "$.contentFormat[1]"),
        fc<HoverClientCapabilities>(R"({"contentFormat":[1]})", notText, "$.contentFormat[0]"),
        fc<MarkdownClientCapabilities>(R"({"version":"1"})", "key \"parser\" not found"),
        fc<MarkdownClientCapabilities>(R"({"parser":"p","allowedTags":"b"})", notArray + "String", "$.allowedTags"),
    };
    // Changing the order in which a record's fields are decoded alters the results of the rows
    // with several mistakes, even though valid input would still decode to the same value.
    expectFailures(cases);
}

// A pair of offsets is an array of exactly two unsigned integers.
TEST(CompletionJson, OffsetPairs) {
    using Pair = std::pair<UInt, UInt>;
    // All three members are plain texts. An empty message means that only the path is checked for
    // that input, which the loop below relies on.
    struct Case {
        std::string input, message, path;
    };
    // A prefix that each row completes with the actual element count. Despite its name it also
    // serves for arrays that are too long: [1,2,3] yields the same wording ending in 3.
    const std::string tooShort = "parsing (,) failed, expected an Array of 2 elements, but encountered one of ";
    // The rows move from the wrong container, through the wrong length, to a wrong element. A
    // container or length failure belongs to the array and has path $, while an element failure
    // carries its index: the text in [1,"2"] is at $[1], and the negative number in [-1,2] is at
    // $[0].
    const std::vector<Case> cases = {
        {"{}", "parsing (,) failed, expected Array, but encountered Object", "$"},
        {"[]", tooShort + "0", "$"},
        {"[1]", tooShort + "1", "$"},
        {"[1,2,3]", tooShort + "3", "$"},
        {"[1,\"2\"]", "parsing UInt failed, expected Number, but encountered String", "$[1]"},
        {"[-1,2]", "", "$[0]"},
        {"[1.5,2]", "", "$[0]"},
    };
    // The inputs are independent of one another, and each one is expected to be refused. Streaming
    // the input into every check identifies the row.
    for (const auto& c : cases) {
        Result<Pair> r = parseJSON<Pair>(J(c.input));
        // Fatal because the checks below read the failure, which exists only if decoding was
        // refused. An input that decodes unexpectedly therefore ends the whole test, and the
        // remaining inputs are not tried.
        ASSERT_FALSE(r.ok()) << c.input;
        // The negative and the fractional number leave the message empty, so their wording may
        // change without touching this test. Their path is still checked on the next line.
        if (!c.message.empty()) EXPECT_EQ(r.failure().message, c.message) << c.input;
        // The path is compared for every input, including those whose message is left open, so a
        // number refused at the wrong element would still be noticed.
        EXPECT_EQ(r.failure().path, c.path) << c.input;
    }
    // The second number is the largest unsigned 64-bit value. A double cannot hold it exactly and
    // would round it up to 18446744073709551616, so this passes only if the digits are kept as an
    // integer all the way through.
    Result<Pair> big = decode<Pair>("[0,18446744073709551615]");
    // Stops here on failure, since there would be no pair to compare on the next line.
    ASSERT_TRUE(big.ok()) << big.failure().describe();
    // The parentheses around the braced pair are required: the preprocessor does not treat braces
    // as grouping, so without them the comma would split the macro argument in two.
    EXPECT_EQ(big.value(), (Pair{0, 18446744073709551615ULL}));

    // Inside a label (decoded from the parser's document), neither a text nor a pair: both
    // alternatives' failures are reported.
    Result<ParameterInformation> p = decode<ParameterInformation>(R"({"label":[1]})");
    // Fatal for the same reason as in the loop above: the three checks that follow all read the
    // failure.
    ASSERT_FALSE(p.ok());
    // The failure is reported at the label as a whole. With neither alternative matching, there is
    // no single element inside it to point at.
    EXPECT_EQ(p.failure().path, "$.label");
    // Searches for a fragment instead of comparing the whole message, because the message combines
    // the reports of both alternatives. This fragment shows that the pair alternative is named in
    // it.
    EXPECT_NE(p.failure().message.find("(UInt, UInt)"), std::string::npos) << p.failure().message;
    // The pair decoder's own explanation has to survive inside the combined message, including the
    // count: the label [1] has one element, so the text must contain the prefix followed by 1.
    EXPECT_NE(p.failure().message.find(tooShort + "1"), std::string::npos) << p.failure().message;
}

// ---- rendering ----------------------------------------------------------------------------

TEST(CompletionRender, Texts) {
    // Every field is rendered, with absent ones shown as Nothing, whereas the JSON form leaves
    // them out. The text is kept in a variable because it is expected both bare and inside
    // parentheses.
    const std::string registration =
        "CompletionRegistrationOptions {_documentSelector = InR Null, _workDoneProgress = Nothing, _triggerCharacters = "
        "Nothing, _allCommitCharacters = Nothing, _resolveProvider = Nothing, _completionItem = Nothing}";
    // Used on its own and also nested in the signature help context row, where it appears in
    // parentheses after Just. A change to the record's fields must be made in this one text for
    // both to match.
    const std::string emptyHelp = "SignatureHelp {_signatures = [], _activeSignature = Nothing, _activeParameter = Nothing}";
    // Expected for precedence 0 and for -5 alike, showing that a negative precedence behaves like
    // any other low one.
    const std::string details = "CompletionItemLabelDetails {_detail = Nothing, _description = Nothing}";
    // The first number in each row is the surrounding precedence. A record is bare up to 10 and
    // wrapped in parentheses from 11, which is why the same registration is tried at both. The
    // same rule applies to nested values: a record after Just is wrapped, but the elements of a
    // list and the fields of a record are not. Negative numbers are wrapped as an argument, giving
    // InL (-1), while a pair brings its own parentheses, giving InR (2,3). Quotes inside a text
    // are escaped, and list elements are separated by a comma without a space.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {at(0, cro(nullSelector)), registration},
        {at(11, cro(nullSelector)), "(" + registration + ")"},
        {at(10, cro(nullSelector)), registration},
        {at(0, cro(emptySelector, true)),
         "CompletionRegistrationOptions {_documentSelector = InL (DocumentSelector []), _workDoneProgress = Just True, "
         "_triggerCharacters = Nothing, _allCommitCharacters = Nothing, _resolveProvider = Nothing, _completionItem = Nothing}"},
        {at(0, help({})), emptyHelp},
        {at(11, help({})), "(" + emptyHelp + ")"},
        {at(0, help({}, 7, Or<UInt, Null>(InR(Null{})))),
         "SignatureHelp {_signatures = [], _activeSignature = Just 7, _activeParameter = Just (InR Null)}"},
        {at(0, CompletionItemLabelDetails{}), details},
        {at(11, CompletionItemLabelDetails{}), "(" + details + ")"},
        {at(-5, CompletionItemLabelDetails{}), details},
        {at(0, CompletionContext{CompletionTriggerKind_TriggerCharacter, std::nullopt}),
         "CompletionContext {_triggerKind = CompletionTriggerKind_TriggerCharacter, _triggerCharacter = Nothing}"},
        {at(0, CompletionContext{CompletionTriggerKind_Invoked, Text("\"")}),
         "CompletionContext {_triggerKind = CompletionTriggerKind_Invoked, _triggerCharacter = Just \"\\\"\"}"},
        {at(0, CompletionParams{TextDocumentIdentifier{Uri("u")}, Position{1, 2}, ProgressToken{InL(-1)}, std::nullopt,
                                CompletionContext{CompletionTriggerKind_Invoked, std::nullopt}}),
         "CompletionParams {_textDocument = TextDocumentIdentifier {_uri = \"u\"}, _position = Position {_line = 1, "
         "_character = 2}, _workDoneToken = Just (ProgressToken (InL (-1))), _partialResultToken = Nothing, _context = Just "
         "(CompletionContext {_triggerKind = CompletionTriggerKind_Invoked, _triggerCharacter = Nothing})}"},
        {at(0, InsertReplaceEdit{"x", R(0, 0, 0, 1), R(0, 0, 0, 2)}),
         "InsertReplaceEdit {_newText = \"x\", _insert = Range {_start = Position {_line = 0, _character = 0}, _end = Position "
         "{_line = 0, _character = 1}}, _replace = Range {_start = Position {_line = 0, _character = 0}, _end = Position "
         "{_line = 0, _character = 2}}}"},
        {at(0, sig("f(a)", std::vector{offsets(2, 3), named("a")})),
         "SignatureInformation {_label = \"f(a)\", _documentation = Nothing, _parameters = Just [ParameterInformation {_label "
         "= InR (2,3), _documentation = Nothing},ParameterInformation {_label = InL \"a\", _documentation = Nothing}], "
         "_activeParameter = Nothing}"},
        {at(0, HoverClientCapabilities{std::nullopt, std::vector{MarkupKind_Markdown, MarkupKind_PlainText}}),
         "HoverClientCapabilities {_dynamicRegistration = Nothing, _contentFormat = Just [MarkupKind_Markdown,MarkupKind_PlainText]}"},
        {at(0, MarkdownClientCapabilities{"marked", Text(""), texts({})}),
         "MarkdownClientCapabilities {_parser = \"marked\", _version = Just \"\", _allowedTags = Just []}"},
        {at(0, SignatureHelpContext{SignatureHelpTriggerKind_Invoked, std::nullopt, true, help({})}),
         "SignatureHelpContext {_triggerKind = SignatureHelpTriggerKind_Invoked, _triggerCharacter = Nothing, _isRetrigger = "
         "True, _activeSignatureHelp = Just (" + emptyHelp + ")}"},
    };
    // The rows have no label, so the zero-based index is printed to locate a failing one. Both
    // sides are already finished strings, so the loop only has to compare them.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "row " << i;
}

// ---- order --------------------------------------------------------------------------------

// Each row: the first value orders strictly before the second.
template <class T>
std::pair<std::string, std::strong_ordering> ordersBefore(std::string label, const T& a, const T& b) {
    // Equality must agree with the ordering: two values that order differently may not compare
    // equal. This has to be a non-fatal check, because GoogleTest's fatal assertions work only in
    // functions that return void.
    EXPECT_FALSE(a == b) << label;
    // Checks the swapped direction here, so that a comparison which answers "less" both ways is
    // caught. Only the forward direction is left to the caller.
    EXPECT_EQ(compare(b, a), std::strong_ordering::greater) << label;
    // Returns the forward result without judging it; the loop in the test requires it to be less.
    // The label is moved only now, after both checks above have finished using it.
    return {std::move(label), compare(a, b)};
}

// A row puts the smaller value first. Swapping its two values makes both the check inside
// ordersBefore and the final loop fail.
TEST(CompletionOrder, StrictlyBefore) {
    using LD = CompletionItemLabelDetails;
    // Fields are compared in declaration order, and the first difference decides. Many rows make a
    // later field point the other way to prove this: detail "ab" with description "z" still
    // precedes "abc" with none. Absent comes before present, the left alternative before the
    // right, and a prefix before anything longer, so even the number ~0 precedes null. Numbers
    // compare unsigned: as a signed value ~0 would be -1 and sort before 1. Texts compare by
    // unsigned bytes: "z" is 0x7A and U+00E9 starts with 0xC3 in UTF-8, so "z" comes first.
    const std::vector<std::pair<std::string, std::strong_ordering>> cases = {
        ordersBefore("selector before null", cro(emptySelector, true, true), cro(nullSelector)),
        ordersBefore("absent item options first", cro(nullSelector), cro(nullSelector, std::nullopt, std::nullopt, ServerCompletionItemOptions{})),
        ordersBefore("absent flag before false", cro(nullSelector), cro(nullSelector, false)),
        ordersBefore("kind by position, whatever the character",
               CompletionContext{CompletionTriggerKind_Invoked, Text("z")}, CompletionContext{CompletionTriggerKind_TriggerCharacter, std::nullopt}),
        ordersBefore("absent character before empty", CompletionContext{CompletionTriggerKind_Invoked, std::nullopt},
               CompletionContext{CompletionTriggerKind_Invoked, Text("")}),
        ordersBefore("absent detail before empty, whatever the description", LD{std::nullopt, Text("z")}, LD{Text(""), std::nullopt}),
        ordersBefore("detail prefix first", LD{Text("ab"), Text("z")}, LD{Text("abc"), std::nullopt}),
        ordersBefore("bytes, not locale: ASCII before U+00E9", LD{Text("z"), std::nullopt}, LD{Text("\u00e9"), std::nullopt}),
        ordersBefore("upper case before lower case", InsertReplaceEdit{"Z", R(9, 9, 9, 9), R(9, 9, 9, 9)},
               InsertReplaceEdit{"a", R(0, 0, 0, 0), R(0, 0, 0, 0)}),
        ordersBefore("insert decides before replace", InsertReplaceEdit{"a", R(0, 0, 0, 1), R(9, 9, 9, 9)},
               InsertReplaceEdit{"a", R(0, 0, 0, 2), R(0, 0, 0, 0)}),
        ordersBefore("swapped ranges order as insert", EditRangeWithInsertReplace{R(0, 0, 0, 1), R(0, 0, 0, 2)},
               EditRangeWithInsertReplace{R(0, 0, 0, 2), R(0, 0, 0, 1)}),
        ordersBefore("unsigned range words", EditRangeWithInsertReplace{R(1, 0, 0, 0), R(0, 0, 0, 0)},
               EditRangeWithInsertReplace{R(~0ULL, 0, 0, 0), R(0, 0, 0, 0)}),
        ordersBefore("text label before offsets", named("z"), offsets(0, 0)),
        ordersBefore("offsets: first decides", offsets(3, 9), offsets(4, 0)),
        ordersBefore("offsets: then second", offsets(3, 5), offsets(3, 6)),
        ordersBefore("signature list prefix first", help({sig("a")}, 9), help({sig("a"), sig("a")})),
        ordersBefore("active signature 1 before 2", help({}, 1, Or<UInt, Null>(InR(Null{}))), help({}, 2)),
        ordersBefore("absent before null", help({}), help({}, std::nullopt, Or<UInt, Null>(InR(Null{})))),
        ordersBefore("number before null", help({}, std::nullopt, Or<UInt, Null>(InL(~0ULL))),
               help({}, std::nullopt, Or<UInt, Null>(InR(Null{})))),
        ordersBefore("params: no work-done token first",
               CompletionParams{TextDocumentIdentifier{Uri("u")}, Position{0, 0}, std::nullopt, ProgressToken{InL(1)},
                                CompletionContext{CompletionTriggerKind_Invoked, std::nullopt}},
               CompletionParams{TextDocumentIdentifier{Uri("u")}, Position{0, 0}, ProgressToken{InL(1)}, std::nullopt,
                                std::nullopt}),
        ordersBefore("params: URI prefix first",
               CompletionParams{TextDocumentIdentifier{Uri("a")}, Position{9, 9}, std::nullopt, std::nullopt, std::nullopt},
               CompletionParams{TextDocumentIdentifier{Uri("ab")}, Position{0, 0}, std::nullopt, std::nullopt, std::nullopt}),
        ordersBefore("hover: plaintext first",
               HoverClientCapabilities{std::nullopt, std::vector{MarkupKind_PlainText, MarkupKind_Markdown}},
               HoverClientCapabilities{std::nullopt, std::vector{MarkupKind_Markdown, MarkupKind_PlainText}}),
        ordersBefore("markdown: absent tags before empty", MarkdownClientCapabilities{"p", std::nullopt, std::nullopt},
               MarkdownClientCapabilities{"p", std::nullopt, texts({})}),
        ordersBefore("item kinds by position", ClientCompletionItemOptionsKind{std::vector{CompletionItemKind_Method}},
               ClientCompletionItemOptionsKind{std::vector{CompletionItemKind_Function}}),
    };
    // Completes the check begun in ordersBefore: equality and the reverse direction were tested
    // while the table was being built, and the forward result is tested here.
    for (const auto& [label, c] : cases) EXPECT_EQ(c, std::strong_ordering::less) << label;
}

// ---- generic view -------------------------------------------------------------------------

TEST(CompletionGeneric, BalancedTrees) {
    // Five fields: ((document, position), (work-done token, (partial token, context))).
    const CompletionParams p{TextDocumentIdentifier{Uri("u")}, Position{1, 2}, ProgressToken{InL(7)}, std::nullopt,
                             CompletionContext{CompletionTriggerKind_Invoked, std::nullopt}};
    // Turns the record into nested pairs by splitting the field list in half, with the smaller
    // half on the left when the count is odd. Five fields become two and three, and the three on
    // the right become one and two. Adding a field would move the splits and change the access
    // paths used below.
    const auto tree = from(p);
    // The left half holds the first two fields, so one more step reaches the document.
    EXPECT_EQ(tree.first.first, TextDocumentIdentifier{Uri("u")});
    // The position is a single leaf even though it is a record of its own: the split covers only
    // the fields of the outer record. The parentheses keep the comma inside the braces from
    // splitting the macro argument.
    EXPECT_EQ(tree.first.second, (Position{1, 2}));
    // The right half starts with the third field. The leaf is still the optional from the record,
    // compared here directly with the token it contains.
    EXPECT_EQ(tree.second.first, ProgressToken{InL(7)});
    // An absent field keeps its place in the tree as an empty optional; it is not left out, so the
    // shape is the same for every value of the type.
    EXPECT_FALSE(tree.second.second.first.has_value());
    EXPECT_TRUE(tree.second.second.second.has_value());
    // Going back must restore the original exactly, including the absent partial token. The target
    // type has to be named, because the tree is made of plain pairs and does not say which record
    // it came from.
    EXPECT_EQ(to<CompletionParams>(tree), p);

    // Three fields: (new text, (insert, replace)).
    const InsertReplaceEdit e{"x", R(0, 0, 0, 1), R(0, 0, 0, 2)};
    // With three fields the odd one again falls on the left, so the text stands alone there and
    // both ranges are on the right.
    EXPECT_EQ(from(e).first, "x");
    // The two ranges have the same type, so a swap would still compile. They differ only in their
    // end character, 1 for insert and 2 for replace, and this check notices if they trade places.
    EXPECT_EQ(from(e).second.second, R(0, 0, 0, 2));
    // The offsets of a label stay one leaf.
    using Label = Or<Text, std::pair<UInt, UInt>>;
    // ParameterInformation has two fields, so first is the complete label, with the pair of
    // offsets still inside its alternative and not split further. The literals are written as
    // UInt{3} and UInt{5} so that std::pair deduces unsigned members; plain 3 and 5 would make a
    // pair of int.
    EXPECT_TRUE(core::Codec<Label>::equal(from(offsets(3, 5)).first, Label(InR(std::pair{UInt{3}, UInt{5}}))));
}

}  // namespace
