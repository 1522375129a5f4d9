// Language feature records: formatting, rename, inlay hints and inline values.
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

using Selector = Or<DocumentSelector, Null>;
using Texts = std::vector<Text>;

// Takes start line, start character, end line and end character in that order, so R(1, 2, 3, 4) is
// the range that range1234 spells out as JSON. R does not check that the end follows the start,
// and the order test relies on that: R(1, 0, 0, 0) ends before it begins and serves only to give
// the first word a larger value than the other side has.
Range R(UInt sl, UInt sc, UInt el, UInt ec) { return Range{Position{sl, sc}, Position{el, ec}}; }
// Builds a number token, the left alternative. The two overloads are told apart by argument type,
// so tok(1) and tok("1") give different tokens. tok(0) lands here as well: a literal 0 could also
// turn into a null character pointer and from there into a std::string, but that route needs a
// user-defined conversion, and a plain integer match ranks above it.
ProgressToken tok(Int32 i) { return ProgressToken{InL(i)}; }
// Builds a text token, the right alternative. The side matters beyond equality: the tests expect a
// text token to sort after a number token whatever the two hold, so tok(5) comes before tok("0"),
// and to hash with a 1 for its side where a number token has a 0.
ProgressToken tok(std::string t) { return ProgressToken{InR(std::move(t))}; }
// The tests pass bare strings such as "u", "ab" and even "", which are not full URIs, and expect
// them to render, hash and compare as plain text. That is what lets a case like "a" before "ab"
// check the prefix rule with so little input.
TextDocumentIdentifier tdi(std::string uri) { return TextDocumentIdentifier{Uri(std::move(uri))}; }
// Builds a filter that names only a language. Two layers of left alternatives have to be passed
// through, first in DocumentFilter and then in TextDocumentFilter, and the two nullopt arguments
// leave the scheme and the pattern absent. languageFilter("c") is the value behind the JSON
// {"language":"c"}, where neither layer leaves a trace, while the rendered text shows both as
// nested InL.
DocumentFilter languageFilter(std::string l) {
    return DocumentFilter{InL(TextDocumentFilter{InL(TextDocumentFilterLanguage{std::move(l), std::nullopt, std::nullopt})})};
}
// Builds the other kind of filter, the right alternative of DocumentFilter, so that tests can
// reach that branch. The notebook is given as plain text, itself a left alternative, and the cell
// language stays absent. cellFilter("jupyter") corresponds to {"notebook":"jupyter"} in JSON.
DocumentFilter cellFilter(std::string notebook) {
    return DocumentFilter{InR(NotebookCellTextDocumentFilter{InL(Text(std::move(notebook))), std::nullopt})};
}
// Stands for a selector that is present and null, written as "documentSelector":null. Keep it
// apart from two neighbours: selector() is a present but empty list, and a missing key is a
// decoding failure. As the right alternative it sorts after a list, even after a list that has
// filters in it.
const Selector nullSelector{InR(Null{})};
// Called without arguments it gives a present, empty list, which is [] in JSON and not null. The
// order of the filters is part of the value: the hash test expects {a, b} and {b, a} to differ,
// and the order test expects a list to come before a longer one that starts with the same filters.
Selector selector(std::vector<DocumentFilter> filters = {}) { return Selector{InL(DocumentSelector{std::move(filters)})}; }

// The last three flags default to absent, a state the tests keep distinct from false: it has its
// own rendering, hash and place in the order. The arguments are positional, so setting a later
// flag means passing std::nullopt for the ones before it. For example, opts(2, false,
// std::nullopt, std::nullopt, false) sets only trimFinalNewlines, to false.
FormattingOptions opts(UInt tab, Bool spaces, std::optional<Bool> trim = std::nullopt,
                       std::optional<Bool> finalNewline = std::nullopt, std::optional<Bool> trimFinal = std::nullopt) {
    return FormattingOptions{tab, spaces, trim, finalNewline, trimFinal};
}

// Keys stand in alphabetical order, "end" before "start" and "character" before "line", because
// this text is also pasted into the expected output of the round-trip cases, which is written with
// sorted keys. The four numbers all differ, so a swap of two members cannot go unnoticed.
const std::string range1234 = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
// The rendered form of the same range. Here the fields follow their declaration order, start
// before end and line before character, so the numbers read 1, 2, 3, 4, whereas the JSON text has
// them as 4, 3, 2, 1. Reordering one of the two strings to match the other would break the tests
// that use it.
const std::string range1234Shown =
    "Range {_start = Position {_line = 1, _character = 2}, _end = Position {_line = 3, _character = 4}}";
// JSON for opts(4, true). The three absent flags leave no key at all, not a null, and the two
// required members appear in sorted order although tabSize is declared first.
const std::string options4 = R"({"insertSpaces":true,"tabSize":4})";
// Rendering for the same opts(4, true). Unlike the JSON, it names the absent flags, each as
// Nothing, so adding a member to FormattingOptions changes this text and with it the expectations
// of the records that contain options.
const std::string options4Shown =
    "FormattingOptions {_tabSize = 4, _insertSpaces = True, _trimTrailingWhitespace = Nothing, "
    "_insertFinalNewline = Nothing, _trimFinalNewlines = Nothing}";

// ---- decoding -----------------------------------------------------------------------------

TEST(FeaturesJson, EveryRecordWantsAnObject) {
    // The records are passed as template arguments, so a new record gets this check only when its
    // name is added to the list. RenameClientCapabilities belongs here too, although its members
    // are all optional: {} is a valid input for it, but the braces still have to be there.
    expectObjectRequired<FormattingOptions, DocumentFormattingParams, DocumentOnTypeFormattingParams,
                         DocumentOnTypeFormattingOptions, DocumentOnTypeFormattingRegistrationOptions, RenameParams,
                         RenameRegistrationOptions, RenameClientCapabilities, InlayHintParams,
                         InlayHintRegistrationOptions, ClientInlayHintResolveOptions, InlineValueParams,
                         InlineValueContext, InlineValueEvaluatableExpression, InlineValueVariableLookup,
                         InlineValueRegistrationOptions>();
}

// Missing and malformed members; of several faults the first field in declaration order is
// the one reported.
TEST(FeaturesJson, Failures) {
    // This and the next two prefixes stop just before the kind of value that was found, and each
    // case appends it: notString + "Null", notArray + "Object" and so on. The message names the
    // type being read and the JSON kind it wanted, which need not be the same word, as in Text and
    // String, Bool and Boolean, or [] and Array.
    const std::string notString = "parsing Text failed, expected String, but encountered ";
    const std::string notBool = "parsing Bool failed, expected Boolean, but encountered ";
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    // A member without the outer braces, so that cases can join fragments with commas and leave
    // one out to provoke a missing key. Where a case is about a later member, this valid fragment
    // keeps the decoder from stopping at textDocument first.
    const std::string doc = R"("textDocument":{"uri":"u"})";
    // The keys are not sorted here, unlike in the fragment of the same name in DecodeThenEncode.
    // These cases are expected to fail, so no encoded text is compared and the order of keys in
    // the input makes no difference.
    const std::string pos = R"("position":{"line":1,"character":2})";
    // A complete and valid context. The case that uses it lacks both textDocument and range, and
    // the expected message names textDocument because that member is declared before range; the
    // good context shows that the failure does not come from there.
    const std::string ctx = R"("context":{"frameId":1,"stoppedLocation":)" + range1234 + "}";
    // A missing key is reported with the path of the object that lacks it: no path is given for
    // the outermost object, and $.options for options without insertSpaces. A value of the wrong
    // kind is reported with its own path, down to the list index, as in $.moreTriggerCharacter[1]
    // for the second element of [";",1]. With several faults the declaration order decides:
    // {"insertSpaces":5} has a bad flag and no tabSize, and the missing tabSize is what must be
    // reported. Moving a member within a record can therefore change these expectations.
    const std::vector<FailCase> cases = {
        fc<FormattingOptions>(R"({"insertSpaces":true})", "key \"tabSize\" not found"),
        fc<FormattingOptions>(R"({"insertSpaces":5})", "key \"tabSize\" not found"),
        fc<FormattingOptions>(R"({"tabSize":-1,"insertSpaces":true})", "", "$.tabSize"),
        fc<FormattingOptions>(R"({"tabSize":4})", "key \"insertSpaces\" not found"),
        fc<FormattingOptions>(R"({"tabSize":4,"insertSpaces":true,"insertFinalNewline":1})", notBool + "Number",
                              "$.insertFinalNewline"),

        fc<DocumentFormattingParams>("{}", "key \"textDocument\" not found"),
        fc<DocumentFormattingParams>(R"({"workDoneToken":true})", "", "$.workDoneToken"),
        fc<DocumentFormattingParams>("{" + doc + "}", "key \"options\" not found"),
        fc<DocumentFormattingParams>("{" + doc + R"(,"options":{"tabSize":4}})", "key \"insertSpaces\" not found",
                                     "$.options"),

        fc<DocumentOnTypeFormattingParams>("{" + doc + "," + pos + "}", "key \"ch\" not found"),
        fc<DocumentOnTypeFormattingParams>("{" + doc + "," + pos + R"(,"ch":null,"options":5})", notString + "Null",
                                           "$.ch"),
        fc<DocumentOnTypeFormattingParams>(R"({"textDocument":5,"options":5})",
                                           "parsing TextDocumentIdentifier failed, expected Object, but encountered Number",
                                           "$.textDocument"),

        fc<DocumentOnTypeFormattingOptions>(R"({"moreTriggerCharacter":[";"]})",
                                            "key \"firstTriggerCharacter\" not found"),
        fc<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"}","moreTriggerCharacter":";"})",
                                            notArray + "String", "$.moreTriggerCharacter"),
        fc<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"}","moreTriggerCharacter":[";",1]})",
                                            notString + "Number", "$.moreTriggerCharacter[1]"),

        // The selector must be there even though null is a valid value; it is read first.
        fc<DocumentOnTypeFormattingRegistrationOptions>(R"({"firstTriggerCharacter":"}"})",
                                                        "key \"documentSelector\" not found"),
        fc<DocumentOnTypeFormattingRegistrationOptions>(R"({"documentSelector":5})", "", "$.documentSelector"),
        fc<DocumentOnTypeFormattingRegistrationOptions>(R"({"documentSelector":null})",
                                                        "key \"firstTriggerCharacter\" not found"),

        fc<RenameParams>("{" + doc + "," + pos + "}", "key \"newName\" not found"),
        fc<RenameParams>(R"({"workDoneToken":[],)" + doc + "," + pos + "}", "", "$.workDoneToken"),
        fc<RenameParams>("{" + doc + R"(,"newName":"n"})", "key \"position\" not found"),

        fc<RenameRegistrationOptions>("{}", "key \"documentSelector\" not found"),
        fc<RenameRegistrationOptions>(R"({"documentSelector":null,"prepareProvider":"yes"})", notBool + "String",
                                      "$.prepareProvider"),

        fc<RenameClientCapabilities>(R"({"prepareSupportDefaultBehavior":0})", "unrecognized enum value 0",
                                     "$.prepareSupportDefaultBehavior"),
        fc<RenameClientCapabilities>(R"({"prepareSupportDefaultBehavior":2})", "unrecognized enum value 2",
                                     "$.prepareSupportDefaultBehavior"),
        fc<RenameClientCapabilities>(R"({"dynamicRegistration":1,"prepareSupportDefaultBehavior":2})",
                                     notBool + "Number", "$.dynamicRegistration"),

        fc<InlayHintParams>("{" + doc + "}", "key \"range\" not found"),
        fc<InlayHintParams>("{" + doc + R"(,"range":{"start":{"line":0,"character":0}}})", "key \"end\" not found",
                            "$.range"),

        // A bad flag is reported before the missing selector.
        fc<InlayHintRegistrationOptions>(R"({"workDoneProgress":"x"})", notBool + "String", "$.workDoneProgress"),
        fc<InlayHintRegistrationOptions>(R"({"workDoneProgress":true,"id":"i"})", "key \"documentSelector\" not found"),
        fc<InlayHintRegistrationOptions>(R"({"documentSelector":null,"id":7})", notString + "Number", "$.id"),

        fc<ClientInlayHintResolveOptions>("{}", "key \"properties\" not found"),
        fc<ClientInlayHintResolveOptions>(R"({"properties":null})", notArray + "Null", "$.properties"),
        fc<ClientInlayHintResolveOptions>(R"({"properties":"tooltip"})", notArray + "String", "$.properties"),
        fc<ClientInlayHintResolveOptions>(R"({"properties":{}})", notArray + "Object", "$.properties"),
        fc<ClientInlayHintResolveOptions>(R"({"properties":["tooltip",1]})", notString + "Number", "$.properties[1]"),

        fc<InlineValueContext>(R"({"stoppedLocation":)" + range1234 + "}", "key \"frameId\" not found"),
        fc<InlineValueContext>(R"({"frameId":2147483648,"stoppedLocation":)" + range1234 + "}", "", "$.frameId"),
        fc<InlineValueContext>(R"({"frameId":1})", "key \"stoppedLocation\" not found"),

        fc<InlineValueParams>("{" + doc + R"(,"range":)" + range1234 + "}", "key \"context\" not found"),
        fc<InlineValueParams>(R"({"workDoneToken":1.5})", "", "$.workDoneToken"),
        fc<InlineValueParams>("{" + doc + R"(,"range":)" + range1234 + R"(,"context":{"frameId":1}})",
                              "key \"stoppedLocation\" not found", "$.context"),
        fc<InlineValueParams>("{" + ctx + "}", "key \"textDocument\" not found"),

        fc<InlineValueEvaluatableExpression>(R"({"expression":"x"})", "key \"range\" not found"),
        fc<InlineValueEvaluatableExpression>(R"({"range":)" + range1234 + R"(,"expression":5})", notString + "Number",
                                             "$.expression"),

        fc<InlineValueVariableLookup>(R"({"range":)" + range1234 + R"(,"variableName":"v"})",
                                      "key \"caseSensitiveLookup\" not found"),
        fc<InlineValueVariableLookup>(R"({"range":5})", "parsing Range failed, expected Object, but encountered Number",
                                      "$.range"),
        fc<InlineValueVariableLookup>(R"({"range":)" + range1234 + R"(,"caseSensitiveLookup":"false"})",
                                      notBool + "String", "$.caseSensitiveLookup"),

        fc<InlineValueRegistrationOptions>(R"({"workDoneProgress":true,"id":"i"})", "key \"documentSelector\" not found"),
        fc<InlineValueRegistrationOptions>(R"({"documentSelector":{}})", "", "$.documentSelector"),
        fc<InlineValueRegistrationOptions>(R"({"documentSelector":null,"id":[]})", notString + "Array", "$.id"),
    };
    expectFailures(cases);
}

// JSON text to value and back: optional members in each of their states, unknown members
// dropped, null selectors and empty lists always written.
TEST(FeaturesJson, DecodeThenEncode) {
    // Fragments with sorted keys. An entry below with a single text expects that same text back
    // after decoding and encoding, so its input has to be in the form the encoder writes. Here
    // "character" therefore comes before "line", and in the joined texts "position" comes before
    // "textDocument".
    const std::string doc = R"("textDocument":{"uri":"file:///a.c"})";
    const std::string pos = R"("position":{"character":2,"line":1})";
    // Entries with two texts give an input and the different output expected from it, for instance
    // when unknown keys are dropped or the input order is not sorted. The numbers sit on limits:
    // tabSize 18446744073709551615 is the largest unsigned 64-bit value and would lose digits if
    // it passed through a double, and frameId runs from -2147483648 to 2147483647, while Failures
    // rejects 2147483648. Tokens 0 and "" are present values and must be written, not taken for
    // absent, and repeated list entries such as "tooltip" twice are kept.
    const std::vector<JsonCase> cases = {
        jc<FormattingOptions>(options4),
        jc<FormattingOptions>(R"({"insertSpaces":false,"tabSize":0,"trimTrailingWhitespace":false})"),
        jc<FormattingOptions>(
            R"({"insertFinalNewline":true,"insertSpaces":false,"tabSize":18446744073709551615,"trimFinalNewlines":false,"trimTrailingWhitespace":true})"),
        jc<FormattingOptions>(R"({"tabSize":2,"insertSpaces":true,"indentStyle":"tab","x":{"y":1}})",
                              R"({"insertSpaces":true,"tabSize":2})"),

        jc<DocumentFormattingParams>("{" + doc + R"(,"options":)" + options4 + "}"),
        jc<DocumentFormattingParams>("{" + doc + R"(,"options":)" + options4 + R"(,"workDoneToken":0})"),
        jc<DocumentFormattingParams>("{" + doc + R"(,"options":)" + options4 + R"(,"workDoneToken":""})"),
        jc<DocumentFormattingParams>("{" + doc + R"(,"options":)" + options4 + R"(,"other":[1]})",
                                     "{" + doc + R"(,"options":)" + options4 + "}"),

        jc<DocumentOnTypeFormattingParams>(R"({"ch":"","options":)" + options4 + "," + pos + "," + doc + "}"),
        jc<DocumentOnTypeFormattingParams>(R"({"ch":"}\n;","options":)" + options4 + "," + pos + "," + doc + "}"),
        jc<DocumentOnTypeFormattingParams>(R"({"ch":"é","extra":null,"options":)" + options4 + "," + pos + "," + doc +
                                               "}",
                                           R"({"ch":"é","options":)" + options4 + "," + pos + "," + doc + "}"),

        jc<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":""})"),
        jc<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"}","moreTriggerCharacter":[]})"),
        jc<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"end","moreTriggerCharacter":[";",";","\n"]})"),

        jc<DocumentOnTypeFormattingRegistrationOptions>(R"({"documentSelector":null,"firstTriggerCharacter":"}"})"),
        jc<DocumentOnTypeFormattingRegistrationOptions>(
            R"({"documentSelector":[],"firstTriggerCharacter":"","moreTriggerCharacter":[]})"),
        jc<DocumentOnTypeFormattingRegistrationOptions>(
            R"({"documentSelector":[{"language":"c"},{"notebook":"jupyter"}],"firstTriggerCharacter":"}","moreTriggerCharacter":[";"]})"),

        jc<RenameParams>(std::string(R"({"newName":"",)") + pos + "," + doc + "}"),
        jc<RenameParams>(std::string(R"({"newName":"b",)") + pos + "," + doc + R"(,"workDoneToken":-1})"),
        jc<RenameParams>(std::string(R"({"newName":"b",)") + pos + "," + doc + R"(,"workDoneToken":"t"})"),

        jc<RenameRegistrationOptions>(R"({"documentSelector":null})"),
        jc<RenameRegistrationOptions>(R"({"documentSelector":[],"prepareProvider":false,"workDoneProgress":true})"),
        jc<RenameRegistrationOptions>(R"({"documentSelector":[{"pattern":"*.c"}],"unknown":1})",
                                      R"({"documentSelector":[{"pattern":"*.c"}]})"),

        jc<RenameClientCapabilities>("{}"),
        jc<RenameClientCapabilities>(
            R"({"dynamicRegistration":true,"honorsChangeAnnotations":false,"prepareSupport":true,"prepareSupportDefaultBehavior":1})"),
        jc<RenameClientCapabilities>(R"({"prepareSupport":false,"other":true})", R"({"prepareSupport":false})"),

        jc<InlayHintParams>(R"({"range":)" + range1234 + "," + doc + "}"),
        jc<InlayHintParams>(R"({"range":)" + range1234 + "," + doc + R"(,"workDoneToken":2147483647})"),

        jc<InlayHintRegistrationOptions>(R"({"documentSelector":null})"),
        jc<InlayHintRegistrationOptions>(R"({"documentSelector":[],"id":"","resolveProvider":false})"),
        jc<InlayHintRegistrationOptions>(
            R"({"documentSelector":[{"language":"c"}],"id":"r","resolveProvider":true,"workDoneProgress":false})"),

        jc<ClientInlayHintResolveOptions>(R"({"properties":[]})"),
        jc<ClientInlayHintResolveOptions>(R"({"properties":["tooltip","tooltip","label.location"],"x":1})",
                                          R"({"properties":["tooltip","tooltip","label.location"]})"),

        jc<InlineValueContext>(R"({"frameId":-1,"stoppedLocation":)" + range1234 + "}"),
        jc<InlineValueContext>(R"({"frameId":-2147483648,"stoppedLocation":)" + range1234 + "}"),
        jc<InlineValueContext>(R"({"stoppedLocation":)" + range1234 + R"(,"frameId":2147483647,"more":0})",
                               R"({"frameId":2147483647,"stoppedLocation":)" + range1234 + "}"),

        jc<InlineValueParams>(R"({"context":{"frameId":3,"stoppedLocation":)" + range1234 + R"(},"range":)" +
                              range1234 + "," + doc + "}"),
        jc<InlineValueParams>(R"({"context":{"frameId":3,"stoppedLocation":)" + range1234 + R"(},"range":)" +
                              range1234 + "," + doc + R"(,"workDoneToken":"w"})"),

        jc<InlineValueEvaluatableExpression>(R"({"range":)" + range1234 + "}"),
        jc<InlineValueEvaluatableExpression>(R"({"expression":"","range":)" + range1234 + "}"),
        jc<InlineValueEvaluatableExpression>(R"({"expression":"a.b","range":)" + range1234 + R"(,"z":[]})",
                                             R"({"expression":"a.b","range":)" + range1234 + "}"),

        jc<InlineValueVariableLookup>(R"({"caseSensitiveLookup":false,"range":)" + range1234 + "}"),
        jc<InlineValueVariableLookup>(R"({"caseSensitiveLookup":true,"range":)" + range1234 + R"(,"variableName":""})"),
        jc<InlineValueVariableLookup>(R"({"caseSensitiveLookup":true,"extra":1,"range":)" + range1234 + "}",
                                      R"({"caseSensitiveLookup":true,"range":)" + range1234 + "}"),

        jc<InlineValueRegistrationOptions>(R"({"documentSelector":null})"),
        jc<InlineValueRegistrationOptions>(R"({"documentSelector":[],"id":"","workDoneProgress":false})"),
        jc<InlineValueRegistrationOptions>(
            R"({"documentSelector":[{"scheme":"file"}],"id":"i","workDoneProgress":true,"x":null})",
            R"({"documentSelector":[{"scheme":"file"}],"id":"i","workDoneProgress":true})"),
    };
    expectJsonCases(cases);
}

// Decoding gives the values the members hold, each optional member in its own state.
TEST(FeaturesJson, DecodedValues) {
    // Compares against a value built by hand, which a round trip cannot replace: if decoder and
    // encoder both swapped the same two members, the text would still come back unchanged, but the
    // decoded value would not equal this one.
    EXPECT_EQ(decode<FormattingOptions>(R"({"tabSize":4,"insertSpaces":true})").value(), opts(4, true));
    // The last flag is present and false while the two before it are absent. A decoder that
    // treated false as missing, or that filled the flags by position and not by key, would give a
    // different value here.
    EXPECT_EQ(decode<FormattingOptions>(R"({"tabSize":2,"insertSpaces":false,"trimFinalNewlines":false})").value(),
              opts(2, false, std::nullopt, std::nullopt, false));
    // No key gives an absent list; the next check shows that [] gives a present, empty one, and
    // the two must not be merged. The parentheses around the expected value are needed: the
    // preprocessor does not treat braces as grouping, so the comma inside them would otherwise
    // split the macro's arguments.
    EXPECT_EQ(decode<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"}"})").value(),
              (DocumentOnTypeFormattingOptions{"}", std::nullopt}));
    EXPECT_EQ(decode<DocumentOnTypeFormattingOptions>(R"({"firstTriggerCharacter":"}","moreTriggerCharacter":[]})").value(),
              (DocumentOnTypeFormattingOptions{"}", Texts{}}));
    // The null selector arrives as the right alternative and not as an absent value, since this
    // member is not optional. Only moreTriggerCharacter, whose key is missing, ends up as nullopt.
    EXPECT_EQ(decode<DocumentOnTypeFormattingRegistrationOptions>(R"({"documentSelector":null,"firstTriggerCharacter":";"})")
                  .value(),
              (DocumentOnTypeFormattingRegistrationOptions{nullSelector, ";", std::nullopt}));
    // An empty array is a selector with no filters, the left alternative. It must not collapse
    // into the null selector, which is the right one.
    EXPECT_EQ(decode<RenameRegistrationOptions>(R"({"documentSelector":[]})").value(),
              (RenameRegistrationOptions{selector(), std::nullopt, std::nullopt}));
    // The number 1 becomes the enumerator, placed third because the capabilities declare
    // dynamicRegistration and prepareSupport before it. Failures covers the neighbours 0 and 2,
    // which are refused and not converted to an unnamed enum value.
    EXPECT_EQ(decode<RenameClientCapabilities>(R"({"prepareSupportDefaultBehavior":1})").value(),
              (RenameClientCapabilities{std::nullopt, std::nullopt, PrepareSupportDefaultBehavior_Identifier, std::nullopt}));
    // In this record the selector is the third member, after the two flags, and not the first as
    // in the rename and on-type registrations. The positional braces in the expected value have to
    // follow that.
    EXPECT_EQ(decode<InlayHintRegistrationOptions>(R"({"documentSelector":null})").value(),
              (InlayHintRegistrationOptions{std::nullopt, std::nullopt, nullSelector, std::nullopt}));
    // The same record with [] in place of null. Together with the check above it shows that the
    // two inputs end in different alternatives of the selector while everything else stays absent.
    EXPECT_EQ(decode<InlayHintRegistrationOptions>(R"({"documentSelector":[]})").value(),
              (InlayHintRegistrationOptions{std::nullopt, std::nullopt, selector(), std::nullopt}));
    // The frame identifier is signed, so -1 has to come through as -1. The expected range also
    // confirms that range1234 and R(1, 2, 3, 4) describe the same value, which many other cases
    // take for granted.
    EXPECT_EQ(decode<InlineValueContext>(R"({"frameId":-1,"stoppedLocation":)" + range1234 + "}").value(),
              (InlineValueContext{-1, R(1, 2, 3, 4)}));
    // A frameId of 0 is an ordinary value and not a sign of absence. The input lists the keys as
    // textDocument, range, context, which is not sorted order, so decoding goes by key and does
    // not need the order that the encoder writes.
    EXPECT_EQ(decode<InlineValueParams>(R"({"textDocument":{"uri":"u"},"range":)" + range1234 +
                                        R"(,"context":{"frameId":0,"stoppedLocation":)" + range1234 + "}}")
                  .value(),
              (InlineValueParams{std::nullopt, tdi("u"), R(1, 2, 3, 4), InlineValueContext{0, R(1, 2, 3, 4)}}));
    // The flag is a required member, so it is a plain false in the value, while the missing
    // variableName becomes nullopt. The two members sit next to each other and follow different
    // rules.
    EXPECT_EQ(decode<InlineValueVariableLookup>(R"({"range":)" + range1234 + R"(,"caseSensitiveLookup":false})").value(),
              (InlineValueVariableLookup{R(1, 2, 3, 4), std::nullopt, false}));

    // The number 1 and the text "1" are different tokens.
    const auto number = decode<RenameParams>(R"({"workDoneToken":1,"textDocument":{"uri":"u"},"position":{"line":0,"character":0},"newName":"n"})");
    const auto text = decode<RenameParams>(R"({"workDoneToken":"1","textDocument":{"uri":"u"},"position":{"line":0,"character":0},"newName":"n"})");
    // std::optional(...) deduces its element type from the token, giving the same optional type as
    // the member, so the comparison covers presence and content at once.
    EXPECT_EQ(number.value()._workDoneToken, std::optional(tok(1)));
    EXPECT_EQ(text.value()._workDoneToken, std::optional(tok("1")));
    // Whole records are compared here, so the difference in the token has to reach the equality of
    // RenameParams; the other three members are the same on both sides.
    EXPECT_NE(number.value(), text.value());
}

// ---- rendering ----------------------------------------------------------------------------

TEST(FeaturesRender, Texts) {
    // Shared by the records that hold a document identifier. It carries no parentheses because a
    // field value in a rendered record stands bare after its equals sign, even when it is a record
    // itself.
    const std::string docShown = "TextDocumentIdentifier {_uri = \"u\"}";
    // The plain, parenthesised and list expectations all reuse this one string, so they can differ
    // only in what stands around it. The empty trigger text has to show as a pair of quotes, since
    // an empty gap after "_ch = " would hide that the member is there.
    const std::string onType = "DocumentOnTypeFormattingParams {_textDocument = " + docShown +
                               ", _position = Position {_line = 1, _character = 2}, _ch = \"\", _options = " +
                               options4Shown + "}";
    // Entries that pass 11 expect parentheses around the whole record, while those with 10, -1 or
    // a plain show expect none, so the threshold lies between 10 and 11. Inside a record a
    // constructor argument is wrapped where a field is not: token -1 appears as Just
    // (ProgressToken (InL (-1))), but a frameId of -1 as _frameId = -1. Lists join their elements
    // with a bare comma and no space. Quotes and line breaks inside texts are escaped, so a"b is
    // shown with a backslash before the quote.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {show(opts(4, true)), options4Shown},
        {at(11, opts(4, true)), "(" + options4Shown + ")"},
        {show(opts(0, false, false, true, std::nullopt)),
         "FormattingOptions {_tabSize = 0, _insertSpaces = False, _trimTrailingWhitespace = Just False, "
         "_insertFinalNewline = Just True, _trimFinalNewlines = Nothing}"},

        {show(DocumentFormattingParams{std::nullopt, tdi("u"), opts(4, true)}),
         "DocumentFormattingParams {_workDoneToken = Nothing, _textDocument = " + docShown + ", _options = " +
             options4Shown + "}"},
        {at(10, DocumentFormattingParams{tok(-1), tdi("u"), opts(4, true)}),
         "DocumentFormattingParams {_workDoneToken = Just (ProgressToken (InL (-1))), _textDocument = " + docShown +
             ", _options = " + options4Shown + "}"},
        {at(11, DocumentFormattingParams{tok("t"), tdi("u"), opts(4, true)}),
         "(DocumentFormattingParams {_workDoneToken = Just (ProgressToken (InR \"t\")), _textDocument = " + docShown +
             ", _options = " + options4Shown + "})"},

        // The body ends with the options' brace and the record's own.
        {show(DocumentOnTypeFormattingParams{tdi("u"), Position{1, 2}, "", opts(4, true)}), onType},
        {at(-1, DocumentOnTypeFormattingParams{tdi("u"), Position{1, 2}, "", opts(4, true)}), onType},
        {at(11, DocumentOnTypeFormattingParams{tdi("u"), Position{1, 2}, "", opts(4, true)}), "(" + onType + ")"},
        {showList(std::vector<DocumentOnTypeFormattingParams>{}), "[]"},
        {showList(std::vector{DocumentOnTypeFormattingParams{tdi("u"), Position{1, 2}, "", opts(4, true)},
                              DocumentOnTypeFormattingParams{tdi("u"), Position{1, 2}, "", opts(4, true)}}),
         "[" + onType + "," + onType + "]"},

        {show(DocumentOnTypeFormattingOptions{"}", std::nullopt}),
         "DocumentOnTypeFormattingOptions {_firstTriggerCharacter = \"}\", _moreTriggerCharacter = Nothing}"},
        {at(11, DocumentOnTypeFormattingOptions{"", Texts{";", "\n"}}),
         "(DocumentOnTypeFormattingOptions {_firstTriggerCharacter = \"\", _moreTriggerCharacter = Just [\";\",\"\\n\"]})"},

        {show(DocumentOnTypeFormattingRegistrationOptions{nullSelector, "}", std::nullopt}),
         "DocumentOnTypeFormattingRegistrationOptions {_documentSelector = InR Null, _firstTriggerCharacter = \"}\", "
         "_moreTriggerCharacter = Nothing}"},
        {at(11, DocumentOnTypeFormattingRegistrationOptions{selector({languageFilter("c")}), "", Texts{}}),
         "(DocumentOnTypeFormattingRegistrationOptions {_documentSelector = InL (DocumentSelector [DocumentFilter (InL "
         "(TextDocumentFilter (InL (TextDocumentFilterLanguage {_language = \"c\", _scheme = Nothing, _pattern = "
         "Nothing}))))]), _firstTriggerCharacter = \"\", _moreTriggerCharacter = Just []})"},

        {show(RenameParams{std::nullopt, tdi("u"), Position{1, 2}, "n"}),
         "RenameParams {_workDoneToken = Nothing, _textDocument = " + docShown +
             ", _position = Position {_line = 1, _character = 2}, _newName = \"n\"}"},
        {at(11, RenameParams{tok(3), tdi("u"), Position{0, 0}, ""}),
         "(RenameParams {_workDoneToken = Just (ProgressToken (InL 3)), _textDocument = " + docShown +
             ", _position = Position {_line = 0, _character = 0}, _newName = \"\"})"},

        {show(RenameRegistrationOptions{nullSelector, std::nullopt, std::nullopt}),
         "RenameRegistrationOptions {_documentSelector = InR Null, _workDoneProgress = Nothing, _prepareProvider = Nothing}"},
        {at(11, RenameRegistrationOptions{nullSelector, std::nullopt, std::nullopt}),
         "(RenameRegistrationOptions {_documentSelector = InR Null, _workDoneProgress = Nothing, _prepareProvider = Nothing})"},
        {at(-1, RenameRegistrationOptions{selector(), false, true}),
         "RenameRegistrationOptions {_documentSelector = InL (DocumentSelector []), _workDoneProgress = Just False, "
         "_prepareProvider = Just True}"},

        {show(RenameClientCapabilities{}),
         "RenameClientCapabilities {_dynamicRegistration = Nothing, _prepareSupport = Nothing, "
         "_prepareSupportDefaultBehavior = Nothing, _honorsChangeAnnotations = Nothing}"},
        {at(11, RenameClientCapabilities{true, false, PrepareSupportDefaultBehavior_Identifier, true}),
         "(RenameClientCapabilities {_dynamicRegistration = Just True, _prepareSupport = Just False, "
         "_prepareSupportDefaultBehavior = Just PrepareSupportDefaultBehavior_Identifier, "
         "_honorsChangeAnnotations = Just True})"},

        {show(InlayHintParams{std::nullopt, tdi("u"), R(1, 2, 3, 4)}),
         "InlayHintParams {_workDoneToken = Nothing, _textDocument = " + docShown + ", _range = " + range1234Shown + "}"},
        {at(11, InlayHintParams{tok("p"), tdi("u"), R(1, 2, 3, 4)}),
         "(InlayHintParams {_workDoneToken = Just (ProgressToken (InR \"p\")), _textDocument = " + docShown +
             ", _range = " + range1234Shown + "})"},

        {show(InlayHintRegistrationOptions{std::nullopt, std::nullopt, nullSelector, std::nullopt}),
         "InlayHintRegistrationOptions {_workDoneProgress = Nothing, _resolveProvider = Nothing, "
         "_documentSelector = InR Null, _id = Nothing}"},
        {at(11, InlayHintRegistrationOptions{true, false, selector(), Text("i")}),
         "(InlayHintRegistrationOptions {_workDoneProgress = Just True, _resolveProvider = Just False, "
         "_documentSelector = InL (DocumentSelector []), _id = Just \"i\"})"},

        {show(ClientInlayHintResolveOptions{}), "ClientInlayHintResolveOptions {_properties = []}"},
        {at(11, ClientInlayHintResolveOptions{{"tooltip", "label"}}),
         "(ClientInlayHintResolveOptions {_properties = [\"tooltip\",\"label\"]})"},
        {at(10, ClientInlayHintResolveOptions{{"a"}}), "ClientInlayHintResolveOptions {_properties = [\"a\"]}"},

        // A negative frame identifier is a field: never parenthesised.
        {show(InlineValueContext{-1, R(1, 2, 3, 4)}),
         "InlineValueContext {_frameId = -1, _stoppedLocation = " + range1234Shown + "}"},
        {at(11, InlineValueContext{-1, R(1, 2, 3, 4)}),
         "(InlineValueContext {_frameId = -1, _stoppedLocation = " + range1234Shown + "})"},

        {show(InlineValueParams{std::nullopt, tdi("u"), R(1, 2, 3, 4), InlineValueContext{7, R(1, 2, 3, 4)}}),
         "InlineValueParams {_workDoneToken = Nothing, _textDocument = " + docShown + ", _range = " + range1234Shown +
             ", _context = InlineValueContext {_frameId = 7, _stoppedLocation = " + range1234Shown + "}}"},
        {at(11, InlineValueParams{tok(0), tdi("u"), R(1, 2, 3, 4), InlineValueContext{7, R(1, 2, 3, 4)}}),
         "(InlineValueParams {_workDoneToken = Just (ProgressToken (InL 0)), _textDocument = " + docShown +
             ", _range = " + range1234Shown + ", _context = InlineValueContext {_frameId = 7, _stoppedLocation = " +
             range1234Shown + "}})"},

        {show(InlineValueEvaluatableExpression{R(1, 2, 3, 4), std::nullopt}),
         "InlineValueEvaluatableExpression {_range = " + range1234Shown + ", _expression = Nothing}"},
        {at(11, InlineValueEvaluatableExpression{R(1, 2, 3, 4), Text("a\"b")}),
         "(InlineValueEvaluatableExpression {_range = " + range1234Shown + ", _expression = Just \"a\\\"b\"})"},

        {show(InlineValueVariableLookup{R(1, 2, 3, 4), std::nullopt, true}),
         "InlineValueVariableLookup {_range = " + range1234Shown + ", _variableName = Nothing, _caseSensitiveLookup = True}"},
        {at(11, InlineValueVariableLookup{R(1, 2, 3, 4), Text("v"), false}),
         "(InlineValueVariableLookup {_range = " + range1234Shown +
             ", _variableName = Just \"v\", _caseSensitiveLookup = False})"},

        {show(InlineValueRegistrationOptions{std::nullopt, nullSelector, std::nullopt}),
         "InlineValueRegistrationOptions {_workDoneProgress = Nothing, _documentSelector = InR Null, _id = Nothing}"},
        {at(11, InlineValueRegistrationOptions{false, selector({cellFilter("jupyter")}), Text("")}),
         "(InlineValueRegistrationOptions {_workDoneProgress = Just False, _documentSelector = InL (DocumentSelector "
         "[DocumentFilter (InR (NotebookCellTextDocumentFilter {_notebook = InL \"jupyter\", _language = Nothing}))]), "
         "_id = Just \"\"})"},
    };
    // EXPECT_EQ does not stop the test, so one run reports each mismatching entry. No label is
    // attached, because the rendered text carries the name of the record that failed.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// ---- hashing ------------------------------------------------------------------------------

// Hash values written out in full for the rename records.
TEST(FeaturesHash, LiteralVectors) {
    // Fills the third member of the capabilities in the entries below. The entries that use it
    // vary the flags around it, so a change in its contribution would show in several of them
    // together.
    const auto id = PrepareSupportDefaultBehavior_Identifier;
    // The expected numbers are literals on purpose of independence: Steps builds its expectations
    // from helper functions, so a change to those helpers could move both of its sides together,
    // but not these values. Many entries come in pairs, one with the default salt and one with
    // salt 0, which separates a changed default salt from a changed way of combining words. With
    // salt 0 and four absent members the result must be 0, whereas under the default salt the same
    // record gives a non-zero value. The last entry pins a single call of mix.
    const std::vector<HashCase> cases = {
        {"caps none", hash(RenameClientCapabilities{}), 0x1b8a1af84af50e8aULL},
        {"caps none, salt 0", hashWithSalt(0, RenameClientCapabilities{}), 0},
        {"caps all true", hash(RenameClientCapabilities{true, true, id, true}), 0xd4aae3f5080660a1ULL},
        {"caps all true, salt 0", hashWithSalt(0, RenameClientCapabilities{true, true, id, true}), 0xcb054f816429dabeULL},
        {"caps all false", hash(RenameClientCapabilities{false, false, id, false}), 0x4a3931f8074f3633ULL},
        {"caps all false, salt 0", hashWithSalt(0, RenameClientCapabilities{false, false, id, false}),
         0x605db3bb2818ef58ULL},
        {"caps dynamic", hash(RenameClientCapabilities{true, std::nullopt, std::nullopt, std::nullopt}),
         0xdbafdcf7c212546bULL},
        {"caps dynamic, salt 0", hashWithSalt(0, RenameClientCapabilities{true, std::nullopt, std::nullopt, std::nullopt}),
         0x31a8755fe052df12ULL},
        {"caps prepare", hash(RenameClientCapabilities{std::nullopt, true, std::nullopt, std::nullopt}),
         0x958888a090503501ULL},
        {"caps prepare, salt 0", hashWithSalt(0, RenameClientCapabilities{std::nullopt, true, std::nullopt, std::nullopt}),
         0xf8ccd9cda84e4968ULL},
        {"registration null", hash(RenameRegistrationOptions{nullSelector, std::nullopt, std::nullopt}),
         0x409a06ad6d60f7b8ULL},
        {"default salt mixed with 1", mix(D, 1), 0xd4497e6a56ebbba9ULL},
    };
    // The label is added to the failure message because two 64-bit numbers alone would not tell
    // which entry they belong to. As the check is not fatal, the remaining entries still run.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// The order of the words each record mixes, worked out field by field.
TEST(FeaturesHash, Steps) {
    // A signed -1 is expected to enter the hash with all 64 bits set, not as 0x00000000ffffffff,
    // which widening through an unsigned 32-bit type would give. It is used both for a token of -1
    // and for a frameId of -1.
    const std::uint64_t w = std::numeric_limits<std::uint64_t>::max();  // -1 sign-extended
    const auto id = PrepareSupportDefaultBehavior_Identifier;
    // Expected chain for options whose three flags are absent. Calls nest from the inside out, so
    // options(S, 4, 1) takes 4 for the tab size, then 1 for true, then one 0 for each absent flag.
    // The parameter s is the hash so far, which lets the formatting records, where options are the
    // last member, continue their own chain with it.
    auto options = [](std::uint64_t s, UInt tab, std::uint64_t spaces) { return mix(mix(mix(mix(mix(s, tab), spaces), 0), 0), 0); };
    // A selector of one language filter with scheme and pattern absent.
    auto oneLanguage = [](std::uint64_t s, std::string_view l) { return fin(mix(mix(th(mix(mix(s, 0), 0), l), 0), 0), 1); };
    // Read each expectation from the innermost call outwards; it follows the declaration order of
    // the members. An absent optional adds a single 0, a present one adds M and then its value, so
    // absent, true, false contribute 0, then M and 1, then M and 0. A two-sided value first adds 0
    // for left or 1 for right: the null selector gives 1 and then 0, a number token 0 and then the
    // number. Lists close with fin and their length, so a present empty list gives M and a length
    // of 0. Nested records add no word of their own; a range is simply its four numbers.
    const std::vector<HashCase> cases = {
        {"options 4 true", hashWithSalt(S, opts(4, true)), options(S, 4, 1)},
        {"options, hash", hash(opts(4, true)), options(D, 4, 1)},
        {"options mixed flags", hashWithSalt(S, opts(4, true, std::nullopt, true, false)),
         mix(mix(mix(mix(mix(mix(mix(S, 4), 1), 0), M), 1), M), 0)},
        {"options all false", hashWithSalt(S, opts(2, false, false, false, false)),
         mix(mix(mix(mix(mix(mix(mix(mix(S, 2), 0), M), 0), M), 0), M), 0)},
        {"options zero", hashWithSalt(S, opts(0, false)), mix(mix(mix(mix(mix(S, 0), 0), 0), 0), 0)},

        {"formatting no token", hashWithSalt(S, DocumentFormattingParams{std::nullopt, tdi("u"), opts(4, true)}),
         options(th(mix(S, 0), "u"), 4, 1)},
        {"formatting token -1", hashWithSalt(S, DocumentFormattingParams{tok(-1), tdi("u"), opts(4, true)}),
         options(th(mix(mix(mix(S, M), 0), w), "u"), 4, 1)},
        {"formatting token text", hashWithSalt(S, DocumentFormattingParams{tok("1"), tdi(""), opts(4, true)}),
         options(th(th(mix(mix(S, M), 1), "1"), ""), 4, 1)},

        {"on type", hashWithSalt(S, DocumentOnTypeFormattingParams{tdi("ab"), Position{3, 4}, "c", opts(4, true)}),
         options(th(mix(mix(th(S, "ab"), 3), 4), "c"), 4, 1)},
        {"on type two-byte ch", hashWithSalt(S, DocumentOnTypeFormattingParams{tdi("u"), Position{0, 0}, "é", opts(1, true)}),
         options(th(mix(mix(th(S, "u"), 0), 0), "é"), 1, 1)},

        {"on type options absent list", hashWithSalt(S, DocumentOnTypeFormattingOptions{"}", std::nullopt}),
         mix(th(S, "}"), 0)},
        {"on type options empty list", hashWithSalt(S, DocumentOnTypeFormattingOptions{"}", Texts{}}),
         fin(mix(th(S, "}"), M), 0)},
        {"on type options two", hashWithSalt(S, DocumentOnTypeFormattingOptions{"", Texts{";", "\n"}}),
         fin(th(th(mix(th(S, ""), M), ";"), "\n"), 2)},

        {"on type registration null", hashWithSalt(S, DocumentOnTypeFormattingRegistrationOptions{nullSelector, "}", std::nullopt}),
         mix(th(mix(mix(S, 1), 0), "}"), 0)},
        {"on type registration empty selector",
         hashWithSalt(S, DocumentOnTypeFormattingRegistrationOptions{selector(), "}", Texts{}}),
         fin(mix(th(fin(mix(S, 0), 0), "}"), M), 0)},
        {"on type registration language filter",
         hashWithSalt(S, DocumentOnTypeFormattingRegistrationOptions{selector({languageFilter("c")}), "}", std::nullopt}),
         mix(th(oneLanguage(mix(S, 0), "c"), "}"), 0)},
        {"on type registration cell filter",
         hashWithSalt(S, DocumentOnTypeFormattingRegistrationOptions{selector({cellFilter("nb")}), "", std::nullopt}),
         mix(th(fin(mix(th(mix(mix(mix(S, 0), 1), 0), "nb"), 0), 1), ""), 0)},

        {"rename no token", hashWithSalt(S, RenameParams{std::nullopt, tdi("u"), Position{1, 2}, "n"}),
         th(mix(mix(th(mix(S, 0), "u"), 1), 2), "n")},
        {"rename number token", hashWithSalt(S, RenameParams{tok(1), tdi("u"), Position{1, 2}, "n"}),
         th(mix(mix(th(mix(mix(mix(S, M), 0), 1), "u"), 1), 2), "n")},
        {"rename text token", hashWithSalt(S, RenameParams{tok("1"), tdi("u"), Position{1, 2}, "n"}),
         th(mix(mix(th(th(mix(mix(S, M), 1), "1"), "u"), 1), 2), "n")},

        {"rename registration empty selector", hashWithSalt(S, RenameRegistrationOptions{selector(), std::nullopt, std::nullopt}),
         mix(mix(fin(mix(S, 0), 0), 0), 0)},
        {"rename registration flags", hashWithSalt(S, RenameRegistrationOptions{nullSelector, false, true}),
         mix(mix(mix(mix(mix(mix(S, 1), 0), M), 0), M), 1)},
        {"rename caps behaviour only",
         hashWithSalt(S, RenameClientCapabilities{std::nullopt, std::nullopt, id, std::nullopt}),
         mix(mix(mix(mix(mix(S, 0), 0), M), 0), 0)},

        {"inlay params no token", hashWithSalt(S, InlayHintParams{std::nullopt, tdi("u"), R(1, 2, 3, 4)}),
         mix(mix(mix(mix(th(mix(S, 0), "u"), 1), 2), 3), 4)},
        {"inlay params token 0", hashWithSalt(S, InlayHintParams{tok(0), tdi("u"), R(1, 2, 3, 4)}),
         mix(mix(mix(mix(th(mix(mix(mix(S, M), 0), 0), "u"), 1), 2), 3), 4)},

        {"inlay registration all absent",
         hashWithSalt(S, InlayHintRegistrationOptions{std::nullopt, std::nullopt, nullSelector, std::nullopt}),
         mix(mix(mix(mix(mix(S, 0), 0), 1), 0), 0)},
        {"inlay registration empty id",
         hashWithSalt(S, InlayHintRegistrationOptions{std::nullopt, true, selector(), Text("")}),
         th(mix(fin(mix(mix(mix(mix(S, 0), M), 1), 0), 0), M), "")},
        {"inlay registration progress only",
         hashWithSalt(S, InlayHintRegistrationOptions{true, std::nullopt, nullSelector, std::nullopt}),
         mix(mix(mix(mix(mix(mix(S, M), 1), 0), 1), 0), 0)},

        {"resolve empty", hashWithSalt(S, ClientInlayHintResolveOptions{}), fin(S, 0)},
        {"resolve two", hashWithSalt(S, ClientInlayHintResolveOptions{{"tooltip", "ü"}}), fin(th(th(S, "tooltip"), "ü"), 2)},
        {"resolve, hash", hash(ClientInlayHintResolveOptions{{"a"}}), fin(th(D, "a"), 1)},

        {"context -1", hashWithSalt(S, InlineValueContext{-1, R(1, 2, 3, 4)}), mix(mix(mix(mix(mix(S, w), 1), 2), 3), 4)},
        {"inline params",
         hashWithSalt(S, InlineValueParams{tok(-1), tdi("u"), R(1, 2, 3, 4), InlineValueContext{-1, R(5, 6, 7, 8)}}),
         mix(mix(mix(mix(mix(mix(mix(mix(mix(th(mix(mix(mix(S, M), 0), w), "u"), 1), 2), 3), 4), w), 5), 6), 7), 8)},
        {"inline params, context's own hash",
         hashWithSalt(S, InlineValueParams{std::nullopt, tdi("u"), R(1, 2, 3, 4), InlineValueContext{9, R(5, 6, 7, 8)}}),
         hashWithSalt(mix(mix(mix(mix(th(mix(S, 0), "u"), 1), 2), 3), 4), InlineValueContext{9, R(5, 6, 7, 8)})},

        {"expression absent", hashWithSalt(S, InlineValueEvaluatableExpression{R(1, 2, 3, 4), std::nullopt}),
         mix(mix(mix(mix(mix(S, 1), 2), 3), 4), 0)},
        {"expression empty", hashWithSalt(S, InlineValueEvaluatableExpression{R(1, 2, 3, 4), Text("")}),
         th(mix(mix(mix(mix(mix(S, 1), 2), 3), 4), M), "")},

        {"lookup absent", hashWithSalt(S, InlineValueVariableLookup{R(1, 2, 3, 4), std::nullopt, true}),
         mix(mix(mix(mix(mix(mix(S, 1), 2), 3), 4), 0), 1)},
        {"lookup empty name", hashWithSalt(S, InlineValueVariableLookup{R(1, 2, 3, 4), Text(""), false}),
         mix(th(mix(mix(mix(mix(mix(S, 1), 2), 3), 4), M), ""), 0)},

        {"inline registration all absent",
         hashWithSalt(S, InlineValueRegistrationOptions{std::nullopt, nullSelector, std::nullopt}),
         mix(mix(mix(mix(S, 0), 1), 0), 0)},
        {"inline registration",
         hashWithSalt(S, InlineValueRegistrationOptions{true, selector({languageFilter("c")}), Text("i")}),
         th(mix(oneLanguage(mix(mix(mix(S, M), 1), 0), "c"), M), "i")},
    };
    // The label names the record and the state of its members, which points to the formula to work
    // through by hand. The table is built completely before this loop, so the hashes have all been
    // computed by the time the first comparison runs.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;

    // Where two values differ only in where a word sits, their hashes differ.
    EXPECT_NE(hash(opts(4, true, std::nullopt, true)), hash(opts(4, true, true, std::nullopt)));
    // Both sides feed the same numbers and differ only in taking 3 before 4 or 4 before 3. A
    // combination that ignores order, such as a sum or an exclusive or of the words, would give
    // equal hashes here.
    EXPECT_NE(hash(DocumentOnTypeFormattingParams{tdi("u"), Position{3, 4}, "", opts(4, true)}),
              hash(DocumentOnTypeFormattingParams{tdi("u"), Position{4, 3}, "", opts(4, true)}));
    // Joined end to end, the two texts read "abc" on both sides. The values differ only in where
    // the URI stops and the trigger text begins, with the position words in between, so that
    // boundary has to influence the result.
    EXPECT_NE(hash(DocumentOnTypeFormattingParams{tdi("ab"), Position{0, 0}, "c", opts(4, true)}),
              hash(DocumentOnTypeFormattingParams{tdi("a"), Position{0, 0}, "bc", opts(4, true)}));
    // The same two filters in the opposite order. Since the order within a selector counts for
    // equality and sorting, the hash is expected to notice it as well and not treat the list as a
    // set.
    EXPECT_NE(hash(RenameRegistrationOptions{selector({languageFilter("a"), languageFilter("b")}), std::nullopt, std::nullopt}),
              hash(RenameRegistrationOptions{selector({languageFilter("b"), languageFilter("a")}), std::nullopt, std::nullopt}));
}

// ---- order --------------------------------------------------------------------------------

TEST(FeaturesOrder, StrictlyBefore) {
    // Used on both sides of "caps behaviour equal, next decides", where the equal third member has
    // to pass the decision on to the fourth, and on one side only where absent is compared with
    // present.
    const auto id = PrepareSupportDefaultBehavior_Identifier;
    const UInt top = UInt{1} << 63;
    // Takes the members in the order in which they are compared: token, URI, position, name.
    // Through this helper the cases move the deciding member step by step from the first to the
    // last while the later ones pull the other way, as in "rename uri prefix", where "a" comes
    // before "ab" although its position and name are larger.
    auto rename = [](std::optional<ProgressToken> t, std::string uri, Position p, std::string name) {
        return RenameParams{std::move(t), tdi(std::move(uri)), p, std::move(name)};
    };
    // The name is an optional so that cases can tell an absent name from an empty one: nullopt
    // sorts before Text(""). In "lookup name absent first" the flag is true on the left and false
    // on the right, so a comparison that looked at the flag before the name would give the
    // opposite answer.
    auto lookup = [](Range r, std::optional<Text> name, Bool sensitive) {
        return InlineValueVariableLookup{r, std::move(name), sensitive};
    };
    // The smaller value stands first. Later members are often set to favour the other side, so
    // that comparing them too early reverses the result: opts(9, ...) with its flags true precedes
    // opts(10, false). The rules exercised are absent before present, false before true, left
    // alternative before right (number before text, list before null), signed numbers by value,
    // and lists or texts by their first difference with a prefix first. In "resolve bytes", "z"
    // precedes "é" because the UTF-8 lead byte 0xC3 is larger than 0x7A; compared as signed
    // characters it would come out smaller.
    const std::vector<OrderCase> cases = {
        before("tab size first", opts(9, true, true, true, true), opts(10, false)),
        before("tab size unsigned", opts(1, true), opts(top, true)),
        before("flag absent before false", opts(4, true), opts(4, true, false)),
        before("flag false before true", opts(4, true, false), opts(4, true, true)),

        before("formatting no token first", DocumentFormattingParams{std::nullopt, tdi("z"), opts(9, true)},
               DocumentFormattingParams{tok(0), tdi("a"), opts(0, false)}),
        before("formatting number before text", DocumentFormattingParams{tok(std::numeric_limits<Int32>::max()), tdi("z"), opts(9, true)},
               DocumentFormattingParams{tok(""), tdi("a"), opts(0, false)}),
        before("formatting uri prefix", DocumentFormattingParams{std::nullopt, tdi("a"), opts(9, true)},
               DocumentFormattingParams{std::nullopt, tdi("ab"), opts(0, false)}),
        before("formatting options last", DocumentFormattingParams{std::nullopt, tdi("a"), opts(0, true)},
               DocumentFormattingParams{std::nullopt, tdi("a"), opts(1, false)}),

        before("on type uri prefix", DocumentOnTypeFormattingParams{tdi("a"), Position{9, 9}, "z", opts(9, true)},
               DocumentOnTypeFormattingParams{tdi("ab"), Position{0, 0}, "", opts(0, false)}),
        before("on type position", DocumentOnTypeFormattingParams{tdi("a"), Position{1, 9}, "z", opts(9, true)},
               DocumentOnTypeFormattingParams{tdi("a"), Position{2, 0}, "", opts(0, false)}),
        before("on type options decide", DocumentOnTypeFormattingParams{tdi("a"), Position{1, 1}, "c", opts(4, true)},
               DocumentOnTypeFormattingParams{tdi("a"), Position{1, 1}, "c", opts(4, true, false)}),

        before("trigger text first", DocumentOnTypeFormattingOptions{"A", Texts{"z"}},
               DocumentOnTypeFormattingOptions{"a", std::nullopt}),
        before("trigger list absent before empty", DocumentOnTypeFormattingOptions{"a", std::nullopt},
               DocumentOnTypeFormattingOptions{"a", Texts{}}),
        before("trigger list empty before any", DocumentOnTypeFormattingOptions{"a", Texts{}},
               DocumentOnTypeFormattingOptions{"a", Texts{""}}),
        before("trigger list order", DocumentOnTypeFormattingOptions{"a", Texts{"x", "y"}},
               DocumentOnTypeFormattingOptions{"a", Texts{"y", "x"}}),

        before("registration selector before null",
               DocumentOnTypeFormattingRegistrationOptions{selector({languageFilter("z")}), "z", Texts{"z"}},
               DocumentOnTypeFormattingRegistrationOptions{nullSelector, "", std::nullopt}),
        before("registration nulls by trigger", DocumentOnTypeFormattingRegistrationOptions{nullSelector, "a", Texts{"z"}},
               DocumentOnTypeFormattingRegistrationOptions{nullSelector, "b", std::nullopt}),
        before("registration nulls by list", DocumentOnTypeFormattingRegistrationOptions{nullSelector, "a", std::nullopt},
               DocumentOnTypeFormattingRegistrationOptions{nullSelector, "a", Texts{}}),

        before("rename token absent first", rename(std::nullopt, "z", Position{9, 9}, "z"), rename(tok(0), "a", Position{0, 0}, "")),
        before("rename number before text", rename(tok(5), "z", Position{9, 9}, "z"), rename(tok("0"), "a", Position{0, 0}, "")),
        before("rename numbers signed", rename(tok(-1), "z", Position{9, 9}, "z"), rename(tok(0), "a", Position{0, 0}, "")),
        before("rename uri prefix", rename(tok(0), "a", Position{9, 9}, "z"), rename(tok(0), "ab", Position{0, 0}, "")),
        before("rename position second word", rename(tok(0), "a", Position{1, 1}, "z"), rename(tok(0), "a", Position{1, 2}, "")),
        before("rename name last", rename(tok(0), "a", Position{1, 1}, "a"), rename(tok(0), "a", Position{1, 1}, "b")),

        before("rename registration selector before null", RenameRegistrationOptions{selector(), true, true},
               RenameRegistrationOptions{nullSelector, std::nullopt, std::nullopt}),
        before("rename registration flag absent first", RenameRegistrationOptions{nullSelector, std::nullopt, true},
               RenameRegistrationOptions{nullSelector, false, std::nullopt}),

        before("caps dynamic absent first", RenameClientCapabilities{std::nullopt, true, id, true},
               RenameClientCapabilities{false, std::nullopt, std::nullopt, std::nullopt}),
        before("caps behaviour absent first", RenameClientCapabilities{true, true, std::nullopt, true},
               RenameClientCapabilities{true, true, id, std::nullopt}),
        before("caps behaviour equal, next decides", RenameClientCapabilities{true, true, id, false},
               RenameClientCapabilities{true, true, id, true}),

        before("inlay token first", InlayHintParams{std::nullopt, tdi("z"), R(9, 9, 9, 9)},
               InlayHintParams{tok(0), tdi("a"), R(0, 0, 0, 0)}),
        before("inlay range last word", InlayHintParams{tok(0), tdi("a"), R(1, 2, 3, 4)},
               InlayHintParams{tok(0), tdi("a"), R(1, 2, 3, 5)}),

        before("inlay registration progress first",
               InlayHintRegistrationOptions{std::nullopt, true, nullSelector, Text("z")},
               InlayHintRegistrationOptions{false, std::nullopt, selector(), std::nullopt}),
        before("inlay registration empty selector before null",
               InlayHintRegistrationOptions{std::nullopt, std::nullopt, selector(), Text("z")},
               InlayHintRegistrationOptions{std::nullopt, std::nullopt, nullSelector, std::nullopt}),
        before("inlay registration selector prefix",
               InlayHintRegistrationOptions{std::nullopt, std::nullopt, selector({languageFilter("c")}), Text("z")},
               InlayHintRegistrationOptions{std::nullopt, std::nullopt,
                                            selector({languageFilter("c"), languageFilter("a")}), std::nullopt}),

        before("resolve prefix", ClientInlayHintResolveOptions{{"a"}}, ClientInlayHintResolveOptions{{"a", "b"}}),
        before("resolve element order", ClientInlayHintResolveOptions{{"a", "b"}}, ClientInlayHintResolveOptions{{"b", "a"}}),
        before("resolve bytes", ClientInlayHintResolveOptions{{"z"}}, ClientInlayHintResolveOptions{{"é"}}),

        before("context frame signed", InlineValueContext{-1, R(9, 9, 9, 9)}, InlineValueContext{0, R(0, 0, 0, 0)}),
        before("context range", InlineValueContext{1, R(0, 0, 0, 9)}, InlineValueContext{1, R(0, 0, 1, 0)}),

        before("inline params token first",
               InlineValueParams{std::nullopt, tdi("z"), R(9, 9, 9, 9), InlineValueContext{9, R(9, 9, 9, 9)}},
               InlineValueParams{tok(0), tdi("a"), R(0, 0, 0, 0), InlineValueContext{0, R(0, 0, 0, 0)}}),
        before("inline params number token before text",
               InlineValueParams{tok(1), tdi("a"), R(0, 0, 0, 0), InlineValueContext{0, R(0, 0, 0, 0)}},
               InlineValueParams{tok("1"), tdi("a"), R(0, 0, 0, 0), InlineValueContext{0, R(0, 0, 0, 0)}}),
        before("inline params context last",
               InlineValueParams{std::nullopt, tdi("a"), R(0, 0, 0, 0), InlineValueContext{-5, R(9, 9, 9, 9)}},
               InlineValueParams{std::nullopt, tdi("a"), R(0, 0, 0, 0), InlineValueContext{-4, R(0, 0, 0, 0)}}),

        before("expression range first", InlineValueEvaluatableExpression{R(0, 9, 9, 9), Text("z")},
               InlineValueEvaluatableExpression{R(1, 0, 0, 0), std::nullopt}),
        before("expression absent before empty", InlineValueEvaluatableExpression{R(0, 0, 0, 0), std::nullopt},
               InlineValueEvaluatableExpression{R(0, 0, 0, 0), Text("")}),
        before("expression text", InlineValueEvaluatableExpression{R(0, 0, 0, 0), Text("a")},
               InlineValueEvaluatableExpression{R(0, 0, 0, 0), Text("ab")}),

        before("lookup range first", lookup(R(0, 0, 0, top), Text("z"), true), lookup(R(0, 0, 1, 0), std::nullopt, false)),
        before("lookup name absent first", lookup(R(0, 0, 0, 0), std::nullopt, true), lookup(R(0, 0, 0, 0), Text(""), false)),
        before("lookup flag last", lookup(R(0, 0, 0, 0), Text("v"), false), lookup(R(0, 0, 0, 0), Text("v"), true)),

        before("inline registration flag first", InlineValueRegistrationOptions{std::nullopt, nullSelector, Text("z")},
               InlineValueRegistrationOptions{false, selector(), std::nullopt}),
        before("inline registration false before true", InlineValueRegistrationOptions{false, nullSelector, Text("z")},
               InlineValueRegistrationOptions{true, selector(), std::nullopt}),
        before("inline registration empty selector first",
               InlineValueRegistrationOptions{std::nullopt, selector(), Text("z")},
               InlineValueRegistrationOptions{std::nullopt, selector({languageFilter("")}), std::nullopt}),
        before("inline registration id", InlineValueRegistrationOptions{std::nullopt, nullSelector, std::nullopt},
               InlineValueRegistrationOptions{std::nullopt, nullSelector, Text("")}),
    };
    for (const auto& c : cases) {
        // Attaches the label to the seven checks of this iteration, so it does not have to be
        // streamed into each of them. The trace ends with the loop body, and the next case starts
        // with its own.
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.ab == std::strong_ordering::less);
        EXPECT_TRUE(c.ba == std::strong_ordering::greater);
        // Equality is checked along with the order because the two can be defined separately: a
        // record whose equality skipped a member could call two values equal that its ordering
        // tells apart.
        EXPECT_FALSE(c.equal);
        EXPECT_TRUE(c.less);
        EXPECT_FALSE(c.greater);
        // The inclusive operators are checked as well as the strict ones. For two unequal values
        // they must agree with them, so lessEqual holds here and greaterEqual does not.
        EXPECT_TRUE(c.lessEqual);
        EXPECT_FALSE(c.greaterEqual);
    }
}

// ---- field access and generic view ---------------------------------------------------------

TEST(FeaturesGeneric, FromTo) {
    // Pins the nested pair form of a record while compiling, so a member added, moved or given
    // another type stops the build here. The members are split in half with the smaller part
    // first: five become two and three, and the three become one and two.
    static_assert(std::is_same_v<core::Rep<FormattingOptions>,
                                 std::pair<std::pair<UInt, Bool>,
                                           std::pair<std::optional<Bool>, std::pair<std::optional<Bool>, std::optional<Bool>>>>>);
    // Three members split into one and two, so the token stands alone in front and the document
    // and options share the second pair.
    static_assert(std::is_same_v<core::Rep<DocumentFormattingParams>,
                                 std::pair<std::optional<ProgressToken>, std::pair<TextDocumentIdentifier, FormattingOptions>>>);
    // Four members split evenly into two and two. The position is therefore reached as
    // first.second and the trigger text as second.first, and not through a chain that goes ever
    // deeper to the right.
    static_assert(std::is_same_v<core::Rep<DocumentOnTypeFormattingParams>,
                                 std::pair<std::pair<TextDocumentIdentifier, Position>, std::pair<Text, FormattingOptions>>>);
    // The selector comes first in this record. That is the same order Failures relies on when
    // {"documentSelector":null} gets past the selector and is refused for the missing
    // firstTriggerCharacter.
    static_assert(std::is_same_v<core::Rep<DocumentOnTypeFormattingRegistrationOptions>,
                                 std::pair<Selector, std::pair<Text, std::optional<Texts>>>>);
    // Here the progress flag precedes the selector, unlike in the on-type registration above. The
    // hash formula for "inline registration all absent" has the same shape: 0 for the flag, 1 and
    // 0 for the null selector, 0 for the identifier.
    static_assert(std::is_same_v<core::Rep<InlineValueRegistrationOptions>,
                                 std::pair<std::optional<Bool>, std::pair<Selector, std::optional<Text>>>>);
    // The last member is a bare Bool and the name before it an optional, which reflects that only
    // the name may be missing from the JSON.
    static_assert(std::is_same_v<core::Rep<InlineValueVariableLookup>,
                                 std::pair<Range, std::pair<std::optional<Text>, Bool>>>);
    // A record with one member is represented by that member's type alone, with no pair around it.
    static_assert(std::is_same_v<core::Rep<ClientInlayHintResolveOptions>, Texts>);

    // Document and position share the first pair, trigger text and options the second. The members
    // have four different types, so the path used below to reach one of them cannot silently land
    // on another.
    const DocumentOnTypeFormattingParams onType{tdi("u"), Position{1, 2}, "}", opts(4, true)};
    EXPECT_EQ(onType._textDocument, tdi("u"));
    // The document is the first half of the first half, as the two-and-two split asserted above
    // requires. If a member were added in front, this path would lead elsewhere.
    EXPECT_EQ(from(onType).first.first, tdi("u"));
    // The record type has to be named explicitly, because a nest of std::pair carries no trace of
    // the record it was taken from. Comparing the whole value covers the members that are not
    // looked at one by one.
    EXPECT_EQ(to<DocumentOnTypeFormattingParams>(from(onType)), onType);

    // The two ranges hold different numbers, 1 to 4 and 5 to 8, so mixing up the record's own
    // range with the stopped location inside its context would show in the comparisons below.
    const InlineValueParams params{tok("w"), tdi("u"), R(1, 2, 3, 4), InlineValueContext{-1, R(5, 6, 7, 8)}};
    // With four members the context is the second half of the second half. It stays a whole
    // InlineValueContext there; the generic form opens up only the outer record and leaves nested
    // ones as they are.
    EXPECT_EQ(from(params).second.second, (InlineValueContext{-1, R(5, 6, 7, 8)}));
    EXPECT_EQ(to<InlineValueParams>(from(params)), params);

    // Three of the four members have the same type, an optional Bool, so exchanging two of them
    // would still compile. They hold absent, true and false here, three different states, which
    // makes such an exchange visible in the round trip.
    const RenameClientCapabilities caps{std::nullopt, true, PrepareSupportDefaultBehavior_Identifier, false};
    EXPECT_EQ(to<RenameClientCapabilities>(from(caps)), caps);
}

}  // namespace
