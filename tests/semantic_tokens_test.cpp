// Semantic tokens (results, deltas, edits, legend, partial results, request parameters,
// registration options, client request options with the empty anonymous record) and code
// actions and commands (CodeActionContext with its diagnostics, CodeActionOptions, the client
// code action kind options, ExecuteCommandOptions).
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// The four words of a range, mixed in order.
std::uint64_t rangeWords(std::uint64_t s, UInt a, UInt b, UInt c, UInt d) { return mix(mix(mix(mix(s, a), b), c), d); }

using RangeOpt = Or<Bool, Empty>;
using FullOpt = Or<Bool, ClientSemanticTokensRequestFullDelta>;
// Both parameters are optionals of a two-sided choice, so a call can tell three things apart: {}
// leaves the field absent, InL(false) sets the boolean, and InR(Empty{}) sets the empty record. An
// absent range and an empty-record range are different values in the hashing, JSON and ordering
// tests.
ClientSemanticTokensRequestOptions req(std::optional<RangeOpt> r, std::optional<FullOpt> f) { return {r, f}; }
// Wraps the inner flag in the right alternative, so fullDelta({}) means a present full option
// whose _delta is absent. That is not the same as passing {} to req for the whole option, and the
// two have different hashes and different places in the order.
FullOpt fullDelta(std::optional<Bool> b) { return InR(ClientSemanticTokensRequestFullDelta{b}); }

// Starting point for the registration tests: a null selector, an empty legend and no other field
// present. A test then sets just the fields it is about, and the expected values show the
// remaining ones as zeros.
SemanticTokensRegistrationOptions bareRegistration() {
    SemanticTokensRegistrationOptions o{};
    // The selector is a required choice between a filter list and null, not an optional, so null
    // has to be picked as the right alternative. It is then hashed as side word 1 and written to
    // JSON as an explicit null instead of being left out.
    o._documentSelector = InR(Null{});
    return o;
}

// Sets the range and the message; the other fields keep their value-initialised state, which the
// expected hash of a plain diagnostic counts as absent. Tests add optional fields to the result
// one by one.
Diagnostic diag(Range r, std::string message) {
    Diagnostic d{};
    d._range = r;
    d._message = std::move(message);
    return d;
}

// What the empty anonymous record mixes is the core's own choice.
std::uint64_t emptyHash(std::uint64_t s) { return core::Codec<Empty>::hash(s, Empty{}); }

// ---- hashing ------------------------------------------------------------------------------

// The published vectors of the client request options, for every shape that does not hold
// the empty anonymous record.
TEST(SemanticTokensHash, ClientRequestOptionsVectors) {
    // Except in the last row, the expected values are literals, so they do not depend on mix. The
    // last row is built step by step: M and 1 for a range present on its right side, the empty
    // record's own hash, then M, 0 and 0 for a full option that is present, on the left side and
    // false.
    expectHashes({
        {"absent, absent", hash(req({}, {})), 0xc70b7d317e33bf45ULL},
        {"false, absent", hash(req(InL(false), {})), 0x7513a93aa9f1cafbULL},
        {"true, absent", hash(req(InL(true), {})), 0x3e182533451af417ULL},
        {"absent, false", hash(req({}, InL(false))), 0x5d05e956d7a557b3ULL},
        {"absent, true", hash(req({}, InL(true))), 0x797c73c47a1ed765ULL},
        {"absent, delta absent", hash(req({}, fullDelta({}))), 0xcbf97b8a8f31736cULL},
        {"absent, delta false", hash(req({}, fullDelta(false))), 0xc51166faf4b5e420ULL},
        {"absent, delta true", hash(req({}, fullDelta(true))), 0x30803f2e84fe0378ULL},
        {"false, false", hash(req(InL(false), InL(false))), 0x595168e084c83ec0ULL},
        {"true, delta true", hash(req(InL(true), fullDelta(true))), 0x962c65ffd96dc640ULL},
        {"default salt", hashWithSalt(D, req(InL(true), fullDelta(true))), 0x962c65ffd96dc640ULL},
        // The empty record is mixed after its side word; _full follows from that salt.
        {"empty record, salt S", hashWithSalt(S, req(InR(Empty{}), InL(false))),
         mix(mix(mix(emptyHash(mix(mix(S, M), 1)), M), 0), 0)},
    });
}

TEST(SemanticTokensHash, TokenDataEditsAndLegend) {
    // The edits differ in how _data_ is filled: absent, present without numbers, and present with
    // two. After the start and delete count, an absent list mixes 0, whereas an empty one mixes M
    // and is closed with length 0, so the first two must not hash alike.
    const SemanticTokensEdit bare{4, 2, std::nullopt};
    const SemanticTokensEdit empty{4, 2, std::vector<UInt>{}};
    const SemanticTokensEdit full{0, 7, std::vector<UInt>{1, 2}};
    const std::uint64_t big = std::numeric_limits<UInt>::max();
    // A list hashes its elements in order and is closed by fin with their count. In the two-edit
    // delta, the first edit gives 4, 2, 0, the second gives 4, 2, M and its own closing 0, and the
    // outer list closes with 2. A record with a single list field adds nothing of its own, which
    // is why the partial token result equals the hash of its bare vector.
    expectHashes({
        {"tokens: nothing", hashWithSalt(S, SemanticTokens{}), fin(mix(S, 0), 0)},
        {"tokens: empty id, data", hashWithSalt(S, SemanticTokens{Text(""), {1, 2}}),
         fin(mix(mix(th(mix(S, M), ""), 1), 2), 2)},
        {"tokens: the largest word", hash(SemanticTokens{std::nullopt, {big}}), fin(mix(mix(D, 0), big), 1)},
        {"partial: nothing", hashWithSalt(S, SemanticTokensPartialResult{}), fin(S, 0)},
        {"partial: like its list", hashWithSalt(S, SemanticTokensPartialResult{{5, 0, 9}}),
         core::Codec<std::vector<UInt>>::hash(S, {5, 0, 9})},
        {"edit: data absent", hashWithSalt(S, bare), mix(mix(mix(S, 4), 2), 0)},
        {"edit: data empty", hashWithSalt(S, empty), fin(mix(mix(mix(S, 4), 2), M), 0)},
        {"edit: data", hashWithSalt(S, full), fin(mix(mix(mix(mix(mix(S, 0), 7), M), 1), 2), 2)},
        {"delta: nothing", hashWithSalt(S, SemanticTokensDelta{}), fin(mix(S, 0), 0)},
        {"delta: two edits", hashWithSalt(S, SemanticTokensDelta{Text("r"), {bare, empty}}),
         fin(fin(mix(mix(mix(mix(mix(mix(th(mix(S, M), "r"), 4), 2), 0), 4), 2), M), 0), 2)},
        {"delta partial: one edit", hashWithSalt(S, SemanticTokensDeltaPartialResult{{bare}}),
         fin(mix(mix(mix(S, 4), 2), 0), 1)},
        {"legend: empty", hashWithSalt(S, SemanticTokensLegend{}), fin(fin(S, 0), 0)},
        {"legend: a type", hashWithSalt(S, SemanticTokensLegend{{"a"}, {}}), fin(fin(th(S, "a"), 1), 0)},
        {"legend: a modifier", hashWithSalt(S, SemanticTokensLegend{{}, {"a"}}), fin(th(fin(S, 0), "a"), 1)},
    });
}

TEST(SemanticTokensHash, RequestParameters) {
    const Text uri = "file:///a.c";
    // The progress tokens stay unset, so the expected hash starts with two zeros before the
    // document's text and the four range words. A text document identifier adds nothing beyond its
    // uri.
    SemanticTokensRangeParams range{};
    range._textDocument = TextDocumentIdentifier{Uri(uri)};
    range._range = R(1, 2, 3, 4);
    SemanticTokensDeltaParams delta{};
    // The integer token is the left alternative and hashes as M, 0 and then ~0ULL, because the
    // 32-bit -1 is sign-extended to 64 bits. The text token below is the right alternative and
    // hashes as M, 1 and then its text.
    delta._workDoneToken = ProgressToken{InL(Int32(-1))};
    delta._partialResultToken = ProgressToken{InR(Text("p"))};
    delta._textDocument = TextDocumentIdentifier{Uri(uri)};
    delta._previousResultId = "7";
    expectHashes({
        {"range", hashWithSalt(S, range), rangeWords(th(mix(mix(S, 0), 0), uri), 1, 2, 3, 4)},
        {"delta", hashWithSalt(S, delta), th(th(th(mix(mix(mix(mix(mix(S, M), 0), ~0ULL), M), 1), "p"), uri), "7")},
    });
}

TEST(SemanticTokensHash, RegistrationOptions) {
    SemanticTokensRegistrationOptions withSelector = bareRegistration();
    // One language filter sits inside two nested choices, both on the left. With the selector's
    // own side word this gives three zeros before "c", then two zeros for the absent filter
    // fields, and the list closes with 1.
    withSelector._documentSelector = InL(DocumentSelector{{DocumentFilter{
        InL(TextDocumentFilter{InL(TextDocumentFilterLanguage{"c", std::nullopt, std::nullopt})})}}});
    SemanticTokensRegistrationOptions emptySelector = bareRegistration();
    // An empty filter list mixes side word 0 and closes with length 0, while null mixes side word
    // 1 followed by 0. A registration for no documents therefore stays distinct from one with a
    // null selector.
    emptySelector._documentSelector = InL(DocumentSelector{});
    SemanticTokensRegistrationOptions everything = bareRegistration();
    // These assignments make each optional field present while keeping several at values that are
    // easy to confuse with absence: a false flag, an empty record and an empty id. The false flag
    // must contribute M and 0 rather than a single 0, and the empty id must contribute M and the
    // empty text.
    everything._workDoneProgress = false;
    everything._legend = SemanticTokensLegend{{"type"}, {"mod"}};
    everything._range = InR(Empty{});
    everything._full = InR(SemanticTokensFullDelta{true});
    everything._id = "";
    SemanticTokensRegistrationOptions rangeTrue = bareRegistration();
    // Covers the opposite sides to the case above: range as a boolean on the left, giving M, 0, 1,
    // and full as a record without a delta, giving M, 1, 0. The last 0 in the expected value
    // belongs to the absent id.
    rangeTrue._range = InL(true);
    rangeTrue._full = InR(SemanticTokensFullDelta{});

    // Shared prefix of the rows with a null selector: 1 for the right side, then the 0 that null
    // itself mixes.
    const std::uint64_t afterNull = mix(mix(S, 1), 0);
    // Continues from the null selector through the present but false progress flag (M, 0) and the
    // two legend lists. Each list is closed with its own length before the next begins, so moving
    // a text from the token types to the modifiers changes the hash.
    const std::uint64_t afterLegend = fin(th(fin(th(mix(mix(afterNull, M), 0), "type"), 1), "mod"), 1);
    expectHashes({
        {"null selector, empty legend, nothing else", hashWithSalt(S, bareRegistration()),
         mix(mix(mix(fin(fin(mix(afterNull, 0), 0), 0), 0), 0), 0)},
        {"a selector without filters is not null", hashWithSalt(S, emptySelector),
         mix(mix(mix(fin(fin(mix(fin(mix(S, 0), 0), 0), 0), 0), 0), 0), 0)},
        {"a language filter", hashWithSalt(S, withSelector),
         mix(mix(mix(fin(fin(mix(fin(mix(mix(th(mix(mix(mix(S, 0), 0), 0), "c"), 0), 0), 1), 0), 0), 0), 0), 0),
             0)},
        {"every field", hashWithSalt(S, everything),
         th(mix(mix(mix(mix(mix(emptyHash(mix(mix(afterLegend, M), 1)), M), 1), M), 1), M), "")},
        {"range true, delta absent", hashWithSalt(S, rangeTrue),
         mix(mix(mix(mix(mix(mix(mix(fin(fin(mix(afterNull, 0), 0), 0), M), 0), 1), M), 1), 0), 0)},
        {"hash is the default salt", hash(everything), hashWithSalt(D, everything)},
    });
}

// A diagnostic hashes as a record everywhere: an absent field mixes 0 in its own place, so
// with the tags absent and the related information present, the 0 of the tags comes before
// the related information's mark.
TEST(CodeActionsHash, ContextAndDiagnostics) {
    // A diagnostic with nothing optional, used both alone and twice within a context, so its
    // expected steps are computed once and reused.
    Diagnostic plain = diag(R(1, 2, 3, 4), "abc");
    Diagnostic related = diag(R(0, 0, 0, 1), "m");
    // Related information is set while the tags before it stay absent. This is the combination
    // that shows whether the zero for the tags is mixed in its own place.
    related._relatedInformation = std::vector{DiagnosticRelatedInformation{Location{Uri("u"), R(5, 6, 7, 8)}, "here"}};
    Diagnostic rich = diag(R(0, 0, 0, 0), "");
    rich._severity = DiagnosticSeverity_Hint;
    rich._code = InL(Int32(-1));
    rich._codeDescription = CodeDescription{Uri("h")};
    rich._source = "s";
    rich._tags = std::vector{DiagnosticTag_Deprecated, DiagnosticTag_Unnecessary};
    // A default-constructed value still makes the field present, so the hash must mix M and the
    // value's own hash instead of a single 0.
    rich._data_ = Value();

    // Reads from the inside out: the range's words, zeros for the absent severity, code, code
    // description and source, then the message, then zeros for tags, related information and data.
    // The message stands in the middle, so the zeros cannot be gathered on one side.
    const std::uint64_t plainSteps = mix(mix(mix(th(mix(mix(mix(mix(rangeWords(S, 1, 2, 3, 4), 0), 0), 0), 0), "abc"), 0), 0), 0);
    // Follows the plain pattern up to the message and then mixes 0 for the tags and M for the
    // related information. Its one entry gives the uri, the location's range and the text, in that
    // order; the list closes with 1, and the final 0 is the absent data.
    const std::uint64_t relatedSteps =
        mix(fin(th(rangeWords(th(mix(mix(th(mix(mix(mix(mix(rangeWords(S, 0, 0, 0, 1), 0), 0), 0), 0), "m"), 0), M), "u"),
                              5, 6, 7, 8),
                   "here"),
                1),
            0);
    // Every field present, in declaration order: range, severity (Hint, position 3), code (left,
    // -1 sign-extended), code description, source, message, tags (Deprecated is position 1,
    // Unnecessary 0), related information absent, data.
    std::uint64_t richSteps = rangeWords(S, 0, 0, 0, 0);
    // An enumerated value without a payload contributes two words after M, its position and then
    // 0. Hint gives 3, 0; the tags below follow the same pattern.
    richSteps = mix(mix(mix(richSteps, M), 3), 0);
    richSteps = mix(mix(mix(richSteps, M), 0), ~0ULL);
    richSteps = th(mix(richSteps, M), "h");
    richSteps = th(mix(richSteps, M), "s");
    richSteps = th(richSteps, "");
    // Two tags give 1, 0 and 0, 0 in the order they were stored, and the list closes with 2.
    // Swapping the tags would give another hash.
    richSteps = fin(mix(mix(mix(mix(mix(richSteps, M), 1), 0), 0), 0), 2);
    richSteps = mix(richSteps, 0);
    // The hash so far, with M mixed in, becomes the salt of the value's hash. Hashes chain in this
    // way throughout: a nested value continues from the running state and is not hashed separately
    // and combined afterwards.
    richSteps = hashWithSalt(mix(richSteps, M), Value());

    CodeActionContext automatic{};
    automatic._triggerKind = CodeActionTriggerKind_Automatic;
    CodeActionContext kinds{};
    // Both entries correspond to the text "quickfix" but are different values. The named kind
    // mixes 1 and 0, while the custom kind mixes 10 and then its text, so they must not hash as
    // the same element.
    kinds._only = std::vector<CodeActionKind>{CodeActionKind_QuickFix, CodeActionKind_Custom("quickfix")};
    CodeActionContext emptyOnly{};
    // A present but empty filter must remain distinct from no filter: it mixes M and closes with
    // length 0, where an absent one mixes a single 0.
    emptyOnly._only = std::vector<CodeActionKind>{};
    // The row with two diagnostics feeds the result of the first into the second as its salt and
    // then closes the list with 2. The two zeros after that are the absent kinds and trigger.
    expectHashes({
        {"plain diagnostic", hashWithSalt(S, plain), plainSteps},
        {"tags absent, related information present", hashWithSalt(S, related), relatedSteps},
        {"every field", hashWithSalt(S, rich), richSteps},
        {"context: nothing", hashWithSalt(S, CodeActionContext{}), mix(mix(fin(S, 0), 0), 0)},
        {"context: automatic", hashWithSalt(S, automatic), mix(mix(mix(mix(fin(S, 0), 0), M), 1), 0)},
        {"context: only empty", hashWithSalt(S, emptyOnly), mix(fin(mix(fin(S, 0), M), 0), 0)},
        {"context: a named and a custom kind", hashWithSalt(S, kinds),
         mix(fin(th(mix(mix(mix(mix(fin(S, 0), M), 1), 0), 10), "quickfix"), 2), 0)},
        {"context: two diagnostics", hashWithSalt(S, CodeActionContext{{plain, plain}, std::nullopt, std::nullopt}),
         mix(mix(fin(hashWithSalt(plainSteps, plain), 2), 0), 0)},
    });
}

TEST(CodeActionsHash, OptionsAndKinds) {
    // The fields are hashed with the progress flag first, then the kinds, then the resolve flag.
    // The true flag gives M, 1 and the false one M, 0, so a present false differs from an absent
    // field.
    const CodeActionOptions options{true, std::vector<CodeActionKind>{CodeActionKind_QuickFix, CodeActionKind_Custom("abc")},
                                    false};
    const ClientCodeActionKindOptions kinds{{CodeActionKind_QuickFix, CodeActionKind_Refactor}};
    // Same kinds as above in the other order. The list is hashed as a sequence, 2, 0, 1, 0 against
    // 1, 0, 2, 0, so equal contents in a different order count as different options.
    const ClientCodeActionKindOptions swapped{{CodeActionKind_Refactor, CodeActionKind_QuickFix}};
    // Three near-empty cases are kept apart: no kinds closes with length 0, the named empty kind
    // mixes 0, 0 and closes with 1, and a custom kind with empty text mixes 10 and the text before
    // closing with 1. The literal options add no step around their single field, so they hash
    // exactly like the kinds they hold.
    expectHashes({
        {"options", hashWithSalt(S, options),
         mix(mix(fin(th(mix(mix(mix(mix(mix(mix(S, M), 1), M), 1), 0), 10), "abc"), 2), M), 0)},
        {"options: nothing", hashWithSalt(S, CodeActionOptions{}), mix(mix(mix(S, 0), 0), 0)},
        {"kinds", hashWithSalt(S, kinds), fin(mix(mix(mix(mix(S, 1), 0), 2), 0), 2)},
        {"kinds swapped", hashWithSalt(S, swapped), fin(mix(mix(mix(mix(S, 2), 0), 1), 0), 2)},
        {"kinds: the empty kind is not the empty list", hashWithSalt(S, ClientCodeActionKindOptions{{CodeActionKind_Empty}}),
         fin(mix(mix(S, 0), 0), 1)},
        {"kinds: custom empty text", hashWithSalt(S, ClientCodeActionKindOptions{{CodeActionKind_Custom("")}}),
         fin(th(mix(S, 10), ""), 1)},
        {"literal is its kinds", hashWithSalt(S, ClientCodeActionLiteralOptions{kinds}), hashWithSalt(S, kinds)},
        {"literal: empty", hash(ClientCodeActionLiteralOptions{}), fin(D, 0)},
        {"commands: nothing", hashWithSalt(S, ExecuteCommandOptions{}), fin(mix(S, 0), 0)},
        {"commands", hashWithSalt(S, ExecuteCommandOptions{false, {"b", "a"}}), fin(th(th(mix(mix(S, M), 0), "b"), "a"), 2)},
    });
}

// ---- rendering ----------------------------------------------------------------------------

TEST(SemanticTokensRender, Texts) {
    SemanticTokensRegistrationOptions selector = bareRegistration();
    // An empty list in the selector checks the parentheses of nested constructors: the text is InL
    // (DocumentSelector []), whereas the null case is InR Null, because Null takes no argument.
    selector._documentSelector = InL(DocumentSelector{});
    selector._workDoneProgress = true;
    selector._id = "";
    CodeActionContext context{};
    context._only = std::vector<CodeActionKind>{CodeActionKind_QuickFix, CodeActionKind_Custom("a.b")};
    context._triggerKind = CodeActionTriggerKind_Invoked;
    // The number given to at() decides the outer parentheses: the rows with 11 expect them, those
    // with 0 or 10 do not. Inside, a record standing directly in a field or list has none, but one
    // that is the argument of Just or InR does, and so does a negative number, as in InL (-1).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {at(0, SemanticTokens{std::nullopt, {1, 2, 3}}), "SemanticTokens {_resultId = Nothing, _data_ = [1,2,3]}"},
        {at(11, SemanticTokens{Text(""), {}}), "(SemanticTokens {_resultId = Just \"\", _data_ = []})"},
        {at(10, SemanticTokensPartialResult{}), "SemanticTokensPartialResult {_data_ = []}"},
        {at(0, SemanticTokensEdit{4, 2, std::nullopt}), "SemanticTokensEdit {_start = 4, _deleteCount = 2, _data_ = Nothing}"},
        {at(0, SemanticTokensEdit{0, 0, std::vector<UInt>{}}), "SemanticTokensEdit {_start = 0, _deleteCount = 0, _data_ = Just []}"},
        {at(0, SemanticTokensDelta{std::nullopt, {SemanticTokensEdit{1, 2, std::vector<UInt>{3}}, SemanticTokensEdit{}}}),
         "SemanticTokensDelta {_resultId = Nothing, _edits = [SemanticTokensEdit {_start = 1, _deleteCount = 2, _data_ = "
         "Just [3]},SemanticTokensEdit {_start = 0, _deleteCount = 0, _data_ = Nothing}]}"},
        {at(11, SemanticTokensDeltaPartialResult{}), "(SemanticTokensDeltaPartialResult {_edits = []})"},
        {at(0, SemanticTokensLegend{{"a", "b"}, {}}), "SemanticTokensLegend {_tokenTypes = [\"a\",\"b\"], _tokenModifiers = []}"},
        {at(0, bareRegistration()),
         "SemanticTokensRegistrationOptions {_documentSelector = InR Null, _workDoneProgress = Nothing, _legend = "
         "SemanticTokensLegend {_tokenTypes = [], _tokenModifiers = []}, _range = Nothing, _full = Nothing, _id = Nothing}"},
        {at(11, selector),
         "(SemanticTokensRegistrationOptions {_documentSelector = InL (DocumentSelector []), _workDoneProgress = Just True, "
         "_legend = SemanticTokensLegend {_tokenTypes = [], _tokenModifiers = []}, _range = Nothing, _full = Nothing, "
         "_id = Just \"\"})"},
        {at(0, req({}, {})), "ClientSemanticTokensRequestOptions {_range = Nothing, _full = Nothing}"},
        {at(0, req(InL(false), fullDelta(true))),
         "ClientSemanticTokensRequestOptions {_range = Just (InL False), _full = Just (InR "
         "(ClientSemanticTokensRequestFullDelta {_delta = Just True}))}"},
        {at(0, SemanticTokensRangeParams{ProgressToken{InL(Int32(-1))}, std::nullopt, TextDocumentIdentifier{Uri("u")},
                                         R(1, 2, 3, 4)}),
         "SemanticTokensRangeParams {_workDoneToken = Just (ProgressToken (InL (-1))), _partialResultToken = Nothing, "
         "_textDocument = TextDocumentIdentifier {_uri = \"u\"}, _range = Range {_start = Position {_line = 1, "
         "_character = 2}, _end = Position {_line = 3, _character = 4}}}"},
        {at(0, CodeActionContext{}), "CodeActionContext {_diagnostics = [], _only = Nothing, _triggerKind = Nothing}"},
        {at(11, context),
         "(CodeActionContext {_diagnostics = [], _only = Just [CodeActionKind_QuickFix,CodeActionKind_Custom \"a.b\"], "
         "_triggerKind = Just CodeActionTriggerKind_Invoked})"},
        {at(0, CodeActionOptions{true, std::vector<CodeActionKind>{}, std::nullopt}),
         "CodeActionOptions {_workDoneProgress = Just True, _codeActionKinds = Just [], _resolveProvider = Nothing}"},
        {at(11, ClientCodeActionLiteralOptions{}),
         "(ClientCodeActionLiteralOptions {_codeActionKind = ClientCodeActionKindOptions {_valueSet = []}})"},
        {at(10, ClientCodeActionKindOptions{{CodeActionKind_QuickFix, CodeActionKind_Refactor}}),
         "ClientCodeActionKindOptions {_valueSet = [CodeActionKind_QuickFix,CodeActionKind_Refactor]}"},
        {at(0, ExecuteCommandOptions{std::nullopt, {}}), "ExecuteCommandOptions {_workDoneProgress = Nothing, _commands = []}"},
    };
    // EXPECT_EQ does not stop the test, so one run reports each text that differs.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(SemanticTokensJson, DecodeThenEncode) {
    // The keys are in alphabetical order, as the encoder writes them, because this text becomes
    // part of a case whose output is compared with its input. Writing start before end would make
    // that case fail although it decodes to the same range.
    const std::string range = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    // The inputs have sorted keys and no spaces so that the encoded text can match them exactly.
    // Where a second text is given, the input holds a member the type does not know: it is ignored
    // on reading and missing from the output. Absent optional fields are left out, while empty
    // lists, empty texts, false flags and a null selector are written. Repeated entries, as in the
    // list with "source" twice, are kept.
    const std::vector<JsonCase> cases = {
        jc<SemanticTokens>(R"({"data":[]})"),
        jc<SemanticTokens>(R"({"data":[0,18446744073709551615],"resultId":""})"),
        jc<SemanticTokens>(R"({"data":[1],"other":true})", R"({"data":[1]})"),
        jc<SemanticTokensPartialResult>(R"({"data":[],"resultId":"x"})", R"({"data":[]})"),
        jc<SemanticTokensEdit>(R"({"deleteCount":0,"start":0})"),
        jc<SemanticTokensEdit>(R"({"data":[],"deleteCount":2,"start":4})"),
        jc<SemanticTokensDelta>(R"({"edits":[]})"),
        jc<SemanticTokensDelta>(R"({"edits":[{"data":[1,2],"deleteCount":0,"start":110}],"resultId":"2"})"),
        jc<SemanticTokensDeltaPartialResult>(R"({"edits":[{"deleteCount":1,"start":0}]})"),
        jc<SemanticTokensLegend>(R"({"tokenModifiers":[],"tokenTypes":["b","a","b"]})"),
        jc<SemanticTokensRangeParams>(R"({"range":)" + range + R"(,"textDocument":{"uri":"file:///a.c"},"workDoneToken":-1})"),
        jc<SemanticTokensDeltaParams>(
            R"({"partialResultToken":"p","previousResultId":"","textDocument":{"uri":"u"}})"),
        jc<SemanticTokensRegistrationOptions>(R"({"documentSelector":null,"legend":{"tokenModifiers":[],"tokenTypes":[]}})"),
        jc<SemanticTokensRegistrationOptions>(
            R"({"documentSelector":[],"full":{},"id":"","legend":{"tokenModifiers":["m"],"tokenTypes":["t"]},"range":{},"workDoneProgress":false})"),
        jc<SemanticTokensRegistrationOptions>(
            R"({"documentSelector":[{"language":"c"}],"full":true,"legend":{"tokenModifiers":[],"tokenTypes":[]},"range":true})"),
        jc<ClientSemanticTokensRequestOptions>("{}"),
        jc<ClientSemanticTokensRequestOptions>(R"({"range":false})"),
        jc<ClientSemanticTokensRequestOptions>(R"({"full":{"delta":true},"range":{}})"),
        jc<ClientSemanticTokensRequestOptions>(R"({"full":{}})"),
        jc<ClientSemanticTokensRequestOptions>(R"({"other":1})", "{}"),
        jc<CodeActionContext>(R"({"diagnostics":[],"only":["quickfix","refactor"]})"),
        jc<CodeActionContext>(R"({"diagnostics":[],"only":["","refactor.extract.function","QuickFix"],"triggerKind":2})"),
        jc<CodeActionOptions>("{}"),
        jc<CodeActionOptions>(R"({"codeActionKinds":[],"resolveProvider":false,"workDoneProgress":true})"),
        jc<ClientCodeActionLiteralOptions>(R"({"codeActionKind":{"valueSet":[]}})"),
        jc<ClientCodeActionKindOptions>(R"({"valueSet":["source","source","notebook"]})"),
        jc<ExecuteCommandOptions>(R"({"commands":["a",""]})"),
        jc<ExecuteCommandOptions>(R"({"commands":[],"workDoneProgress":false})"),
    };
    expectJsonCases(cases);
}

// The range option's right alternative is the empty anonymous record: `{}` decodes to it,
// not to a boolean, and it is equal to every other empty record.
TEST(SemanticTokensJson, EmptyRecordAlternative) {
    auto r = decode<ClientSemanticTokensRequestOptions>(R"({"range":{},"full":{"delta":false}})");
    // An ASSERT ends the test here if decoding failed, so value() is not reached without a value.
    // The describe() text then says what went wrong.
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    ASSERT_TRUE(r.value()._range.has_value());
    EXPECT_TRUE(r.value()._range->isRight());
    EXPECT_EQ(r.value(), req(InR(Empty{}), fullDelta(false)));
    // The empty record must not be taken as another way of saying true, even though both are
    // present range options.
    EXPECT_NE(r.value(), req(InL(true), fullDelta(false)));

    // The legend's members arrive with the token types first and are written with the modifiers
    // first, so the output follows the encoder's sorted order and not the order of the input.
    auto o = decode<SemanticTokensRegistrationOptions>(
        R"({"documentSelector":null,"legend":{"tokenTypes":[],"tokenModifiers":[]},"range":{}})");
    ASSERT_TRUE(o.ok()) << o.failure().describe();
    EXPECT_TRUE(o.value()._range && o.value()._range->isRight());
    EXPECT_EQ(encode(o.value()), R"({"documentSelector":null,"legend":{"tokenModifiers":[],"tokenTypes":[]},"range":{}})");

    // Neither a boolean nor an object: both alternatives fail, under the member's path.
    auto bad = decode<ClientSemanticTokensRequestOptions>(R"({"range":1,"full":"x"})");
    ASSERT_FALSE(bad.ok());
    // Both members are wrong in this input, yet the failure names the range: the fields are
    // decoded in declaration order and the first one that fails ends the decoding.
    EXPECT_EQ(bad.failure().path, "$.range");
}

TEST(SemanticTokensJson, DecodedValues) {
    // Kind texts are matched exactly, including case: "quickfix" becomes the named kind, but
    // "QUICKFIX" becomes a custom one. An unknown text is not an error, and the empty text maps to
    // the named empty kind, not to a custom kind with empty text. The line break inside the raw
    // string is ordinary JSON whitespace.
    auto kinds = decode<ClientCodeActionKindOptions>(R"({"valueSet":["quickfix","refactor.extract.x","",
                                                                      "QUICKFIX"]})");
    ASSERT_TRUE(kinds.ok());
    EXPECT_EQ(kinds.value()._valueSet,
              (std::vector<CodeActionKind>{CodeActionKind_QuickFix, CodeActionKind_Custom("refactor.extract.x"),
                                           CodeActionKind_Empty, CodeActionKind_Custom("QUICKFIX")}));
    // A custom kind holding a known text is written as that text and read back as the named kind.
    const ClientCodeActionKindOptions custom{{CodeActionKind_Custom("quickfix")}};
    EXPECT_EQ(encode(custom), R"({"valueSet":["quickfix"]})");
    // Encoding and then decoding therefore does not always return an equal value. Code that builds
    // kinds from text has to pick the named kind itself if it wants them to compare equal to
    // decoded ones.
    EXPECT_NE(decode<ClientCodeActionKindOptions>(encode(custom)).value(), custom);

    // A missing data member and an empty list have to stay different after decoding, in line with
    // their separate hashes and output texts.
    auto edit = decode<SemanticTokensEdit>(R"({"start":1,"deleteCount":2})");
    ASSERT_TRUE(edit.ok());
    EXPECT_FALSE(edit.value()._data_.has_value());
    auto emptyData = decode<SemanticTokensEdit>(R"({"start":1,"deleteCount":2,"data":[]})");
    ASSERT_TRUE(emptyData.ok());
    EXPECT_EQ(emptyData.value()._data_, std::vector<UInt>{});
    EXPECT_NE(edit.value(), emptyData.value());
}

// A code action request's context as a language server received it: diagnostics with codes
// as text, related information (present, and present but empty), decoded and written back.
TEST(CodeActionsJson, RealContextRoundTrips) {
    const std::string text =
        R"({"diagnostics":[{"range":{"end":{"character":26,"line":10},"start":{"character":21,"line":10}},)"
        R"("relatedInformation":[{"message":"Previous definition is here","location":{"range":{"end":{"character":11,"line":10},)"
        R"("start":{"character":6,"line":10}},"uri":"file:///home/dev/src/clangd-nvim-full/main.cpp"}}],)"
        R"("code":"redefinition","severity":1,"source":"clang","message":"Redefinition of 'total'"},)"
        R"({"range":{"end":{"character":27,"line":20},"start":{"character":9,"line":20}},"relatedInformation":[],)"
        R"("code":"undeclared_var_use","severity":1,"source":"clang","message":"Use of undeclared identifier 'undefined_function'"}]})";
    auto r = decode<CodeActionContext>(text);
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    const CodeActionContext& c = r.value();
    // The size is asserted before the two indexed accesses below, which would be out of range on a
    // shorter list.
    ASSERT_EQ(c._diagnostics.size(), 2u);
    const Diagnostic& first = c._diagnostics[0];
    EXPECT_EQ(first._range, R(10, 21, 10, 26));
    EXPECT_EQ(first._severity, DiagnosticSeverity_Error);
    // The code is a choice between a 32-bit integer and a text, so a JSON string lands on the
    // right side. The expected value is spelled out with its full type to compare as the same
    // optional.
    EXPECT_EQ(first._code, std::optional(Or<Int32, Text>(InR(Text("redefinition")))));
    EXPECT_EQ(first._source, std::optional<Text>("clang"));
    ASSERT_TRUE(first._relatedInformation.has_value());
    EXPECT_EQ((*first._relatedInformation)[0]._location._range, R(10, 6, 10, 11));
    // The second diagnostic sent an empty list, which must be present with no entries, not absent;
    // otherwise writing it back would drop the member.
    EXPECT_EQ(c._diagnostics[1]._relatedInformation, std::vector<DiagnosticRelatedInformation>{});
    EXPECT_FALSE(c._only.has_value());
    // Compared as JSON values and not as text, since the received members are not in the sorted
    // order the encoder uses. The two lines after it check the round trip through text and the
    // decoding from a value tree.
    EXPECT_EQ(toJSON(c), J(text));
    EXPECT_EQ(decode<CodeActionContext>(encode(c)).value(), c);
    EXPECT_EQ(parseJSON<CodeActionContext>(J(text)).value(), c);
}

TEST(SemanticTokensJson, Failures) {
    // Pieces of the expected messages. The first two end just before the kind of value that was
    // met, which each row appends; the third already ends in Number, so it fits only rows where a
    // number stands in place of a text.
    const std::string notObject = " failed, expected Object, but encountered ";
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    const std::string notText = "parsing Text failed, expected String, but encountered Number";
    // Several rows hold two mistakes to fix which one is reported. With "resultId" as 5 and
    // "edits" as an object, the path is $.resultId; with a broken diagnostic and a broken kind, it
    // is $.diagnostics[0]. A missing key is reported at the path of the object that lacks it.
    // Unlike kind texts, where unknown ones are accepted, an unknown trigger number is an error.
    const std::vector<FailCase> cases = {
        fc<SemanticTokens>("[]", "parsing SemanticTokens" + notObject + "Array"),
        fc<SemanticTokens>("{}", "key \"data\" not found"),
        // "resultId" is read before "data".
        fc<SemanticTokens>(R"({"resultId":1})", notText, "$.resultId"),
        fc<SemanticTokens>(R"({"data":{}})", notArray + "Object", "$.data"),
        fc<SemanticTokens>(R"({"data":[1,-1]})", "", "$.data[1]"),
        fc<SemanticTokens>(R"({"data":[1,2,0.5]})", "", "$.data[2]"),
        fc<SemanticTokens>(R"({"data":[1,"2"]})", "parsing UInt failed, expected Number, but encountered String",
                           "$.data[1]"),
        fc<SemanticTokensPartialResult>("null", "parsing SemanticTokensPartialResult" + notObject + "Null"),
        fc<SemanticTokensEdit>(R"({"deleteCount":1})", "key \"start\" not found"),
        fc<SemanticTokensEdit>(R"({"start":1,"deleteCount":1,"data":[1,null]})",
                               "parsing UInt failed, expected Number, but encountered Null", "$.data[1]"),
        fc<SemanticTokensDelta>(R"({"resultId":5,"edits":{}})", notText, "$.resultId"),
        fc<SemanticTokensDelta>(R"({"edits":{}})", notArray + "Object", "$.edits"),
        fc<SemanticTokensDelta>(R"({"edits":[{"start":0,"deleteCount":0},[]]})", "parsing SemanticTokensEdit" + notObject + "Array",
                                "$.edits[1]"),
        fc<SemanticTokensDeltaPartialResult>(R"({"edits":null})", notArray + "Null", "$.edits"),
        fc<SemanticTokensLegend>(R"({"tokenTypes":[]})", "key \"tokenModifiers\" not found"),
        fc<SemanticTokensLegend>(R"({"tokenTypes":["a",1],"tokenModifiers":[]})", notText, "$.tokenTypes[1]"),
        fc<SemanticTokensRangeParams>(R"({"textDocument":{"uri":"u"}})", "key \"range\" not found"),
        fc<SemanticTokensDeltaParams>(R"({"textDocument":{"uri":"u"}})", "key \"previousResultId\" not found"),
        fc<SemanticTokensRegistrationOptions>("\"x\"", "parsing SemanticTokensRegistrationOptions" + notObject + "String"),
        fc<SemanticTokensRegistrationOptions>(R"({"legend":{"tokenTypes":[],"tokenModifiers":[]}})",
                                              "key \"documentSelector\" not found"),
        fc<SemanticTokensRegistrationOptions>(R"({"documentSelector":null,"range":true})", "key \"legend\" not found"),
        fc<SemanticTokensRegistrationOptions>(R"({"documentSelector":null,"legend":[]})",
                                              "parsing SemanticTokensLegend" + notObject + "Array", "$.legend"),
        fc<ClientSemanticTokensRequestOptions>("true", "parsing ClientSemanticTokensRequestOptions" + notObject + "Boolean"),
        fc<CodeActionContext>("5", "parsing CodeActionContext" + notObject + "Number"),
        fc<CodeActionContext>(R"({"only":[1]})", "key \"diagnostics\" not found"),
        fc<CodeActionContext>(R"({"diagnostics":[{}],"only":[1]})", "key \"range\" not found", "$.diagnostics[0]"),
        fc<CodeActionContext>(R"({"diagnostics":[],"only":["a",1]})", notText, "$.only[1]"),
        fc<CodeActionContext>(R"({"diagnostics":[],"triggerKind":3})", "unrecognized enum value 3", "$.triggerKind"),
        fc<CodeActionOptions>(R"({"workDoneProgress":1,"codeActionKinds":{}})",
                              "parsing Bool failed, expected Boolean, but encountered Number", "$.workDoneProgress"),
        fc<CodeActionOptions>(R"({"codeActionKinds":"quickfix"})", notArray + "String", "$.codeActionKinds"),
        fc<ClientCodeActionKindOptions>("{}", "key \"valueSet\" not found"),
        fc<ClientCodeActionKindOptions>(R"({"valueSet":null})", notArray + "Null", "$.valueSet"),
        fc<ClientCodeActionLiteralOptions>("[]", "parsing ClientCodeActionLiteralOptions" + notObject + "Array"),
        fc<ClientCodeActionLiteralOptions>(R"({"codeActionKind":"x"})", "parsing ClientCodeActionKindOptions" + notObject + "String",
                                           "$.codeActionKind"),
        fc<ClientCodeActionLiteralOptions>(R"({"codeActionKind":{}})", "key \"valueSet\" not found", "$.codeActionKind"),
        fc<ExecuteCommandOptions>(R"({"workDoneProgress":true})", "key \"commands\" not found"),
    };
    expectFailures(cases);
}

// A million numbers decode and encode the same from text and from a value tree.
TEST(SemanticTokensJson, LargeTokenData) {
    SemanticTokens t{Text("r"), {}};
    t._data_.reserve(1'000'000);
    // Gives numbers of very different lengths: every seventh is multiplied up, so 3 becomes
    // 3000009 and the largest reach about 10^12, beyond 32 bits, while the others stay between 0
    // and 11.
    for (UInt i = 0; i < 1'000'000; ++i) t._data_.push_back(i % 7 == 3 ? i * 1'000'003 : i % 12);
    // The last number is replaced by the largest UInt, so the widest value occurs next to the
    // closing bracket and the end of the text is known for the check below.
    t._data_.back() = std::numeric_limits<UInt>::max();
    const std::string text = encode(t);
    auto back = decode<SemanticTokens>(text);
    ASSERT_TRUE(back.ok()) << back.failure().describe();
    EXPECT_EQ(back.value(), t);
    // Writing through a value tree must give the same text, byte for byte, as the direct encoder,
    // and parsing the tree must give the same tokens as decoding the text.
    EXPECT_EQ(json::write(toJSON(t)), text);
    EXPECT_EQ(parseJSON<SemanticTokens>(J(text)).value(), t);
    // "data" sorts before "resultId", so the last number is followed by the id. On failure just
    // the last 40 characters are printed, because the whole text runs to millions.
    EXPECT_TRUE(text.ends_with("18446744073709551615],\"resultId\":\"r\"}")) << text.substr(text.size() - 40);
}

// ---- order and generic view ---------------------------------------------------------------

TEST(SemanticTokensOrder, Chains) {
    // Each list is in ascending order.
    const std::vector<ClientSemanticTokensRequestOptions> requests = {
        req({}, {}),
        req({}, InL(false)),
        req({}, InL(true)),
        req({}, fullDelta({})),
        req({}, fullDelta(false)),
        req({}, fullDelta(true)),
        req(InL(false), {}),
        req(InL(true), {}),
        req(InR(Empty{}), {}),
        req(InR(Empty{}), InL(false)),
    };
    // The range is compared before the full option, and within an option absent comes before left
    // and left before right. So an absent range with the greatest full option still comes before a
    // false range with none. Neighbours are compared in both directions, and writing the bound as
    // i + 1 avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(compare(requests[i], requests[i + 1]), std::strong_ordering::less);
        EXPECT_TRUE(requests[i] < requests[i + 1]);
        EXPECT_EQ(compare(requests[i + 1], requests[i]), std::strong_ordering::greater);
    }
    // The result id decides first, with absent before the empty text and "a" before "ab", even
    // when the token list of the smaller one is greater. With equal ids the lists compare number
    // by number, and a shorter list comes before one that extends it: {1}, {1, 0}, {1, 5}, {2}.
    const std::vector<SemanticTokens> tokens = {
        {std::nullopt, {1}}, {std::nullopt, {1, 0}}, {std::nullopt, {1, 5}}, {std::nullopt, {2}},
        {Text(""), {}},      {Text("a"), {9}},        {Text("ab"), {}},
    };
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        EXPECT_EQ(compare(tokens[i], tokens[i + 1]), std::strong_ordering::less) << i;
    // Kinds are ordered by their position among the alternatives, not by their text. Custom kinds
    // come after the named ones, so even Custom("") follows Notebook, and their texts matter only
    // between two custom kinds.
    const std::vector<ClientCodeActionKindOptions> kinds = {
        {{}},
        {{CodeActionKind_Empty}},
        {{CodeActionKind_QuickFix}},
        {{CodeActionKind_QuickFix, CodeActionKind_Refactor}},
        {{CodeActionKind_Refactor}},
        {{CodeActionKind_Notebook}},
        {{CodeActionKind_Custom("")}},
        {{CodeActionKind_Custom("quickfix")}},
    };
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i)
        EXPECT_EQ(compare(kinds[i], kinds[i + 1]), std::strong_ordering::less) << i;

    // Long token lists are compared a block of numbers at a time first: the first number that
    // differs decides by its value, not by its bytes (256 is 00 01 ... in memory, 1 is 01 00 ...),
    // wherever it stands around the blocks, and a list that begins another comes first.
    std::vector<UInt> many(300);
    // Multiples of 1000 make the two lists built below agree everywhere except at the one position
    // under test.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = i * 1000;
    // The positions are the two ends of the list, places beside and on multiples of 64, and some
    // in between, so the difference falls at the edge of a block, inside one and in the remainder
    // at the end. Within this loop the variable hides the at() helper used by the rendering test.
    for (const std::size_t at : {0, 63, 64, 65, 127, 128, 200, 255, 256, 299}) {
        SCOPED_TRACE(at);
        std::vector<UInt> low = many, high = many;
        low[at] = 1;
        high[at] = 256;
        const SemanticTokens l{std::nullopt, low}, h{std::nullopt, high};
        EXPECT_EQ(compare(l, h), std::strong_ordering::less);
        EXPECT_EQ(compare(h, l), std::strong_ordering::greater);
        EXPECT_FALSE(l == h);
        EXPECT_EQ(compare(l, l), std::strong_ordering::equal);
    }
    std::vector<UInt> longer = many;
    // The added number is 0, the smallest possible, so the longer list is greater because of its
    // length alone.
    longer.push_back(0);
    // The third value holds its own copy of the numbers, so equality has to come from the contents
    // and not from shared storage.
    const SemanticTokens prefix{std::nullopt, many}, extended{std::nullopt, longer}, same{std::nullopt, many};
    EXPECT_EQ(compare(prefix, extended), std::strong_ordering::less);
    EXPECT_FALSE(prefix == extended);
    EXPECT_TRUE(prefix == same);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would otherwise split the macro's argument.
    EXPECT_TRUE((SemanticTokens{std::nullopt, {}} == SemanticTokens{std::nullopt, {}}));

    // The same within the edits a delta holds (each compared inline in the delta's list).
    const auto delta = [](std::optional<std::vector<UInt>> data) {
        // The first edit is the same in each delta and has no data, so the comparison has to pass
        // it and be decided by the data of the second edit.
        return SemanticTokensDelta{std::nullopt, {SemanticTokensEdit{5, 0, std::nullopt}, SemanticTokensEdit{10, 2, data}}};
    };
    EXPECT_TRUE(delta(std::vector<UInt>{1, 2, 3}) == delta(std::vector<UInt>{1, 2, 3}));
    EXPECT_FALSE(delta(std::vector<UInt>{1, 2, 3}) == delta(std::vector<UInt>{1, 2, 4}));
    EXPECT_EQ(compare(delta(std::vector<UInt>{1, 2, 256}), delta(std::vector<UInt>{1, 2, 1})), std::strong_ordering::greater);
    // An empty list and an absent one are unequal inside an edit too, and the absent one comes
    // first.
    EXPECT_FALSE(delta(std::vector<UInt>{}) == delta(std::nullopt));
    EXPECT_EQ(compare(delta(std::nullopt), delta(std::vector<UInt>{})), std::strong_ordering::less);
    EXPECT_TRUE(delta(std::vector<UInt>{}) == delta(std::vector<UInt>{}));

    SemanticTokensRegistrationOptions selector = bareRegistration(), null = bareRegistration();
    // The left alternative comes before the right whatever they hold, so a selector without
    // filters is less than null.
    selector._documentSelector = InL(DocumentSelector{});
    EXPECT_TRUE(selector < null);
    const CodeActionContext a{}, b{};
    // For equal values max returns its second argument and min its first, as references to the
    // arguments themselves. The addresses are compared because the values could not tell them
    // apart. std::max would return the first argument here.
    EXPECT_EQ(&max(a, b), &b);
    EXPECT_EQ(&min(a, b), &a);
}

TEST(SemanticTokensGeneric, FromTo) {
    // A record with one field is represented by that field's type directly, with no pair around
    // it. Three fields give a pair of the first and a pair of the other two. These checks run at
    // compile time, so a changed field order or type stops the build.
    static_assert(std::is_same_v<core::Rep<SemanticTokensPartialResult>, std::vector<UInt>>);
    static_assert(std::is_same_v<core::Rep<SemanticTokensDeltaPartialResult>, std::vector<SemanticTokensEdit>>);
    static_assert(std::is_same_v<core::Rep<ClientCodeActionLiteralOptions>, ClientCodeActionKindOptions>);
    static_assert(std::is_same_v<core::Rep<SemanticTokensEdit>, std::pair<UInt, std::pair<UInt, std::optional<std::vector<UInt>>>>>);
    using Registration = core::Rep<SemanticTokensRegistrationOptions>;
    // Six fields are split into halves of three, not chained one after another, and each half is
    // then split as one and two. Adding or moving a field regroups the pairs, and code that
    // reaches in through first and second must follow.
    static_assert(std::is_same_v<Registration::first_type,
                                 std::pair<Or<DocumentSelector, Null>, std::pair<std::optional<Bool>, SemanticTokensLegend>>>);
    static_assert(std::is_same_v<Registration::second_type,
                                 std::pair<std::optional<Or<Bool, Empty>>,
                                           std::pair<std::optional<Or<Bool, SemanticTokensFullDelta>>, std::optional<Text>>>>);

    EXPECT_EQ(from(SemanticTokensPartialResult{{1, 2}}), (std::vector<UInt>{1, 2}));
    // The braces build the vector that is the representation, not the record, and to then wraps
    // it.
    EXPECT_EQ(to<SemanticTokensPartialResult>({3}), SemanticTokensPartialResult{{3}});
    const SemanticTokensEdit e{1, 2, std::vector<UInt>{3}};
    EXPECT_EQ(to<SemanticTokensEdit>(from(e)), e);
    SemanticTokensRegistrationOptions o = bareRegistration();
    // Puts the empty record on the right side and keeps the null selector, so the round trip has
    // to preserve which alternative is held as well as the absent fields.
    o._range = InR(Empty{});
    o._id = "x";
    EXPECT_EQ(to<SemanticTokensRegistrationOptions>(from(o)), o);
    const CodeActionContext c{{}, std::vector<CodeActionKind>{CodeActionKind_Source}, CodeActionTriggerKind_Automatic};
    // With three fields the last sits at second.second: the diagnostics are first and the kinds
    // are second.first.
    EXPECT_EQ(from(c).second.second, std::optional(CodeActionTriggerKind_Automatic));
    EXPECT_EQ(to<CodeActionContext>(from(c)), c);
}

}  // namespace
