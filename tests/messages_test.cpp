// Message parameters: registration, lifecycle and window messages, work-done progress,
// workspace edits, workspace folders and configuration, watched files and text document
// synchronisation.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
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
// The number form of a token is the left alternative. An integer literal such as tok(0) lands here
// and not in the string overload, because a standard integer match beats the user-defined
// conversion that std::string would need.
ProgressToken tok(Int32 i) { return ProgressToken{InL(i)}; }
// The text form is the right alternative. A literal as in tok("abc") reaches it through
// std::string, since a character pointer does not convert to an integer. tok("") is a text token
// as well, and sorts after even the largest number token, as the order table checks.
ProgressToken tok(std::string t) { return ProgressToken{InR(std::move(t))}; }
TextDocumentIdentifier tdi(std::string uri) { return TextDocumentIdentifier{Uri(std::move(uri))}; }
// The uri comes first and the name second, which is also the order the hash rows expect:
// folder("u", "n") contributes "u" and then "n". The encoded JSON has name before uri, so it is no
// guide to the order of these arguments.
WorkspaceFolder folder(std::string uri, std::string name) { return {Uri(std::move(uri)), std::move(name)}; }
// A version of nullopt does not leave the field out: it becomes the right alternative, Null, and
// is encoded as "version":null. A number becomes the left alternative, so ovid("u", 1) is rendered
// with InL 1 and ovid("u", std::nullopt) with InR Null.
OptionalVersionedTextDocumentIdentifier ovid(std::string uri, std::optional<Int32> v) {
    if (v) return {Uri(std::move(uri)), InL(*v)};
    return {Uri(std::move(uri)), InR(Null{})};
}
// Two choices of the left alternative surround the language record, whose other two fields stay
// absent. The order table uses it to fill a selector: one holding languageFilter("z") must still
// sort before a null selector, since the alternative decides before the contents are looked at.
DocumentFilter languageFilter(std::string l) {
    return DocumentFilter{InL(TextDocumentFilter{InL(TextDocumentFilterLanguage{std::move(l), std::nullopt, std::nullopt})})};
}

using DocumentChange = Or<TextDocumentEdit, Or<CreateFile, Or<RenameFile, DeleteFile>>>;
using Edit = Or<TextEdit, AnnotatedTextEdit>;
using Folders = Or<std::vector<WorkspaceFolder>, Null>;
using Selector = Or<DocumentSelector, Null>;

// A change to a range is the left alternative. A length of nullopt leaves rangeLength absent,
// while 0 is a present length. The hash rows keep the two apart: the absent length mixes a single
// 0 after the range, the present one mixes M and then 0.
TextDocumentContentChangeEvent partial(Range r, std::optional<UInt> length, std::string text) {
    return {InL(TextDocumentContentChangePartial{r, length, std::move(text)})};
}
// The right alternative, holding the text and no range. The order table puts a partial change
// before this one even when the partial change has a large range and a text and the whole text is
// empty, because the alternative is compared first.
TextDocumentContentChangeEvent whole(std::string text) {
    return {InR(TextDocumentContentChangeWholeDocument{std::move(text)})};
}
// The glob goes into the left alternative as a plain Pattern; rows that need a relative pattern
// build the FileSystemWatcher by hand with InR. The kind stays optional, and an absent one sorts
// before WatchKind_Create.
FileSystemWatcher watcher(std::string glob, std::optional<WatchKind> kind) {
    return {GlobPattern{InL(Pattern{std::move(glob)})}, std::move(kind)};
}

// ---- literal kinds ------------------------------------------------------------------------

// A literal `kind` is always written, rendered bare, hashed by its characters in its slot,
// and decodes only from its own text.
TEST(MessagesLiteralKind, WrittenRenderedHashedChecked) {
    // The initialisers are positional: the empty braces fill the literal kind, then come title,
    // cancellable, message and percentage. Message is absent between two present fields, so the
    // JSON, the rendered text and the hash below each show how a gap in the middle is handled.
    const WorkDoneProgressBegin begin{{}, "Indexing", true, std::nullopt, 5};
    // An absent optional writes no member, so the expected object has no message at all, not a
    // null one.
    EXPECT_EQ(toJSON(begin), J(R"({"kind":"begin","title":"Indexing","cancellable":true,"percentage":5})"));
    // The word begin stands without quotes because the kind is a literal, while the title is
    // ordinary text and is quoted. The absent message is still shown, as Nothing, although the
    // JSON leaves it out.
    EXPECT_EQ(show(begin),
              "WorkDoneProgressBegin {_kind = begin, _title = \"Indexing\", _cancellable = Just True, "
              "_message = Nothing, _percentage = Just 5}");
    // A default-constructed report has its optionals empty, yet the object is not: the kind comes
    // from the type and needs no initialiser.
    EXPECT_EQ(toJSON(WorkDoneProgressReport{}), J(R"({"kind":"report"})"));
    EXPECT_EQ(toJSON(WorkDoneProgressEnd{}), J(R"({"kind":"end"})"));
    // CreateFile holds its annotation identifier ahead of the kind, so nullopt comes first here
    // and the empty braces for the kind second. With annotation and options absent, just kind and
    // uri are written.
    EXPECT_EQ(toJSON(CreateFile{std::nullopt, {}, Uri("u"), std::nullopt}), J(R"({"kind":"create","uri":"u"})"));

    // Fields are chained in declaration order. In the first row come the characters of begin, the
    // title, M and 1 for the present true, 0 for the absent message, then M and 5 for the
    // percentage. CreateFile mixes the 0 of its absent annotation before the characters of its
    // kind. An end message that is present but empty mixes M and the empty text, so it differs
    // from an absent one, a single 0. The last row uses hash, whose chain starts from D and not
    // from a salt given by the caller.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> hashes = {
        {hashWithSalt(S, begin), mix(mix(mix(mix(mix(th(chars(S, "begin"), "Indexing"), M), 1), 0), M), 5)},
        {hashWithSalt(S, WorkDoneProgressReport{}), mix(mix(mix(chars(S, "report"), 0), 0), 0)},
        {hashWithSalt(S, WorkDoneProgressEnd{{}, Text("")}), th(mix(chars(S, "end"), M), "")},
        {hashWithSalt(S, CreateFile{std::nullopt, {}, Uri("u"), std::nullopt}),
         mix(th(chars(mix(S, 0), "create"), "u"), 0)},
        {hash(WorkDoneProgressEnd{}), mix(chars(D, "end"), 0)},
    };
    // The pairs carry no label, so the index printed on failure, counted from 0, is what ties a
    // mismatch to its row.
    for (std::size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i].first, hashes[i].second) << "row " << i;

    // The kind is not compared: the other fields alone decide.
    EXPECT_EQ((WorkDoneProgressBegin{{}, "a", std::nullopt, std::nullopt, std::nullopt}),
              (WorkDoneProgressBegin{{}, "a", std::nullopt, std::nullopt, std::nullopt}));
    // Absent sorts before present, so cancellable alone would put the second value first. That the
    // first is smaller shows the title being compared before the fields after it.
    EXPECT_LT((WorkDoneProgressBegin{{}, "a", true, std::nullopt, std::nullopt}),
              (WorkDoneProgressBegin{{}, "b", std::nullopt, std::nullopt, std::nullopt}));

    // ResourceOperation's kind is ordinary text: quoted, compared, any value accepted.
    EXPECT_EQ(show(ResourceOperation{"create", std::nullopt}), "ResourceOperation {_kind = \"create\", _annotationId = Nothing}");
    // By the annotation alone the second value would be the smaller one, as its annotation is
    // absent. Kind a before kind b settles it first, so this kind takes part in comparison, unlike
    // the literal kinds above.
    EXPECT_LT((ResourceOperation{"a", ChangeAnnotationIdentifier{"z"}}), (ResourceOperation{"b", std::nullopt}));
    // The text is not checked against a list of operations; it reaches the field as it came. The
    // absent annotation identifier is no error either.
    EXPECT_EQ(decode<ResourceOperation>(R"({"kind":"anything"})").value(), (ResourceOperation{"anything", std::nullopt}));
}

// ---- decoding failures --------------------------------------------------------------------

TEST(MessagesJson, EveryRecordWantsAnObject) {
    // Coverage is exactly this list of template arguments: a record type left out of it still
    // compiles and goes unchecked by this test. Add new message records here by hand.
    expectObjectRequired<StaticRegistrationOptions, TextDocumentRegistrationOptions, RegistrationParams, Unregistration,
                         InitializedParams, ClientInfo, SetTraceParams, CancelParams, ProgressParams, LogMessageParams,
                         ShowMessageRequestParams, ShowDocumentParams, WorkDoneProgressBegin, WorkDoneProgressReport,
                         WorkDoneProgressEnd, WorkDoneProgressCancelParams, WorkspaceEdit, TextDocumentEdit, CreateFile,
                         ResourceOperation, ApplyWorkspaceEditResult, RenameFilesParams, DeleteFilesParams,
                         WorkspaceFoldersChangeEvent, DidChangeWorkspaceFoldersParams, WorkspaceFoldersInitializeParams,
                         ConfigurationItem, ConfigurationParams, DidChangeConfigurationParams, FileSystemWatcher,
                         FileEvent, DidChangeWatchedFilesParams, DidChangeTextDocumentParams,
                         TextDocumentContentChangePartial, DidCloseTextDocumentParams, DidSaveTextDocumentParams,
                         WillSaveTextDocumentParams, TextDocumentChangeRegistrationOptions,
                         TextDocumentSyncClientCapabilities>();
}

// Failures are checked down to their path. A value of the wrong kind is reported at the member
// itself, as in $.id, but a key that is not found is reported at the object that lacks it: a
// second registration without a method gives $.registrations[1], with no .method after it. When
// that object is the document itself, the row gives no path.
TEST(MessagesJson, Failures) {
    // A well-formed range to splice into rows, so that decoding gets past it and the failure
    // expected is the one in the member beside it, newText or text.
    const std::string range = R"({"start":{"line":1,"character":2},"end":{"line":3,"character":4}})";
    // Rows append the kind that was found: notArray + "Null" for a null where a list is wanted,
    // notArray + "Object" for an object.
    const std::string notArray = "parsing [] failed, expected Array, but encountered ";
    // The rows also fix the order of reading, since the first member to fail ends decoding.
    // {"type":7,"actions":5} names the type alone. An added list with 5 at index 1 names
    // $.added[1], though removed is 5 as well. A text document without a version is reported
    // before contentChanges, which is 5 too. Changing the order in which a decoder reads its
    // members therefore breaks rows even if it still refuses the same texts.
    const std::vector<FailCase> cases = {
        fc<StaticRegistrationOptions>(R"({"id":5})", "parsing Text failed, expected String, but encountered Number",
                                      "$.id"),
        fc<TextDocumentRegistrationOptions>("{}", "key \"documentSelector\" not found"),
        fc<RegistrationParams>(R"({"registrations":[{"id":"1","method":"m"},{"id":"2"}]})", "key \"method\" not found",
                               "$.registrations[1]"),
        // "id" is read first and ends decoding.
        fc<Unregistration>("{}", "key \"id\" not found"),
        fc<Unregistration>(R"({"id":5,"method":6})", "parsing Text failed, expected String, but encountered Number",
                           "$.id"),
        fc<Unregistration>(R"({"id":"x"})", "key \"method\" not found"),
        fc<std::vector<InitializedParams>>("[{},5]", "parsing InitializedParams failed, expected Object, but encountered Number",
                                           "$[1]"),
        fc<std::vector<InitializedParams>>("{}", notArray + "Object"),
        fc<ClientInfo>(R"({"version":5})", "key \"name\" not found"),
        fc<SetTraceParams>(R"({"value":"Off"})", "unrecognized enum value \"Off\"", "$.value"),
        fc<CancelParams>("{}", "key \"id\" not found"),
        fc<CancelParams>(R"({"id":null})", "", "$.id"),
        fc<ProgressParams>(R"({"token":1})", "key \"value\" not found"),
        fc<ProgressParams>(R"({"value":1})", "key \"token\" not found"),
        fc<LogMessageParams>(R"({"type":0,"message":"m"})", "unrecognized enum value 0", "$.type"),
        fc<LogMessageParams>(R"({"type":5,"message":"m"})", "unrecognized enum value 5", "$.type"),
        fc<ShowMessageRequestParams>(R"({"type":7,"actions":5})", "unrecognized enum value 7", "$.type"),
        fc<WorkDoneProgressBegin>(R"({"title":"t"})", "key \"kind\" not found"),
        fc<WorkDoneProgressBegin>(R"({"kind":"report","title":"t"})", "", "$.kind"),
        fc<WorkDoneProgressEnd>(R"({"kind":"End"})", "", "$.kind"),
        fc<CreateFile>(R"({"uri":"u"})", "key \"kind\" not found"),
        fc<CreateFile>(R"({"kind":"delete","uri":"u"})", "", "$.kind"),
        // annotationId is read before kind.
        fc<CreateFile>(R"({"annotationId":5})", "parsing Text failed, expected String, but encountered Number",
                       "$.annotationId"),
        fc<WorkspaceEdit>(R"({"changes":5,"changeAnnotations":5})", "parsing Map failed, expected Object, but encountered Number",
                          "$.changes"),
        fc<WorkspaceEdit>(R"({"changes":{"file:///a":[{"range":)" + range + R"(,"newText":1}]}})",
                          "parsing Text failed, expected String, but encountered Number",
                          "$.changes[\"file:///a\"][0].newText"),
        fc<WorkspaceEdit>(R"({"documentChanges":{}})", notArray + "Object", "$.documentChanges"),
        fc<TextDocumentEdit>("{}", "key \"textDocument\" not found"),
        fc<TextDocumentEdit>(R"({"textDocument":5,"edits":[]})",
                             "parsing OptionalVersionedTextDocumentIdentifier failed, expected Object, but encountered Number",
                             "$.textDocument"),
        fc<TextDocumentEdit>(R"({"textDocument":{"uri":"u","version":1},"edits":null})", notArray + "Null", "$.edits"),
        fc<ApplyWorkspaceEditResult>("{}", "key \"applied\" not found"),
        fc<ApplyWorkspaceEditResult>(R"({"applied":"true"})", "parsing Bool failed, expected Boolean, but encountered String",
                                     "$.applied"),
        fc<ApplyWorkspaceEditResult>(R"({"failedChange":"x"})", "key \"applied\" not found"),
        fc<RenameFilesParams>("{}", "key \"files\" not found"),
        fc<DeleteFilesParams>(R"({"files":null})", notArray + "Null", "$.files"),
        fc<WorkspaceFoldersChangeEvent>(R"({"removed":5})", "key \"added\" not found"),
        fc<WorkspaceFoldersChangeEvent>(R"({"added":[]})", "key \"removed\" not found"),
        fc<WorkspaceFoldersChangeEvent>(R"({"added":null,"removed":[]})", notArray + "Null", "$.added"),
        fc<WorkspaceFoldersChangeEvent>(R"({"added":[{"uri":"u","name":"n"},5],"removed":5})",
                                        "parsing WorkspaceFolder failed, expected Object, but encountered Number",
                                        "$.added[1]"),
        fc<DidChangeWorkspaceFoldersParams>("{}", "key \"event\" not found"),
        fc<DidChangeWorkspaceFoldersParams>(R"({"event":null})",
                                            "parsing WorkspaceFoldersChangeEvent failed, expected Object, but encountered Null",
                                            "$.event"),
        fc<DidChangeWorkspaceFoldersParams>(R"({"event":{"added":[]}})", "key \"removed\" not found", "$.event"),
        fc<WorkspaceFoldersInitializeParams>(R"({"workspaceFolders":[5]})",
                                             "", "$.workspaceFolders"),
        fc<ConfigurationItem>(R"({"scopeUri":5,"section":5})", "parsing Text failed, expected String, but encountered Number",
                              "$.scopeUri"),
        fc<ConfigurationParams>("{}", "key \"items\" not found"),
        fc<ConfigurationParams>(R"({"items":[{},5]})", "parsing ConfigurationItem failed, expected Object, but encountered Number",
                                "$.items[1]"),
        fc<ConfigurationParams>(R"({"items":null})", notArray + "Null", "$.items"),
        fc<DidChangeConfigurationParams>("{}", "key \"settings\" not found"),
        fc<FileSystemWatcher>(R"({"kind":"x"})", "key \"globPattern\" not found"),
        fc<FileEvent>(R"({"uri":1,"type":9})", "parsing Text failed, expected String, but encountered Number", "$.uri"),
        fc<FileEvent>(R"({"uri":"u","type":9})", "unrecognized enum value 9", "$.type"),
        fc<FileEvent>(R"({"uri":"u"})", "key \"type\" not found"),
        fc<DidChangeWatchedFilesParams>(R"({"changes":{}})", notArray + "Object", "$.changes"),
        fc<DidChangeWatchedFilesParams>(R"({"changes":[{"uri":"u","type":1},5,7]})",
                                        "parsing FileEvent failed, expected Object, but encountered Number",
                                        "$.changes[1]"),
        fc<DidChangeTextDocumentParams>(R"({"textDocument":{"uri":"u"},"contentChanges":5})", "key \"version\" not found",
                                        "$.textDocument"),
        fc<DidChangeTextDocumentParams>(R"({"textDocument":{"uri":"u","version":1}})", "key \"contentChanges\" not found"),
        fc<TextDocumentContentChangePartial>("{}", "key \"range\" not found"),
        fc<TextDocumentContentChangePartial>(R"({"range":)" + range + R"(,"text":5})",
                                             "parsing Text failed, expected String, but encountered Number", "$.text"),
        fc<DidSaveTextDocumentParams>(R"({"text":5})", "key \"textDocument\" not found"),
        fc<DidSaveTextDocumentParams>(R"({"textDocument":{"uri":"u"},"text":5})",
                                      "parsing Text failed, expected String, but encountered Number", "$.text"),
        fc<WillSaveTextDocumentParams>(R"({"reason":1})", "key \"textDocument\" not found"),
        fc<WillSaveTextDocumentParams>(R"({"textDocument":{"uri":"u"}})", "key \"reason\" not found"),
        fc<TextDocumentChangeRegistrationOptions>(R"({"syncKind":1})", "key \"documentSelector\" not found"),
        fc<TextDocumentChangeRegistrationOptions>(R"({"documentSelector":null})", "key \"syncKind\" not found"),
        fc<TextDocumentChangeRegistrationOptions>(R"({"documentSelector":null,"syncKind":3})",
                                                  "unrecognized enum value 3", "$.syncKind"),
        fc<TextDocumentSyncClientCapabilities>(R"({"didSave":"yes"})",
                                               "parsing Bool failed, expected Boolean, but encountered String", "$.didSave"),
    };
    // Among the rows are the edges of the enumerations: message types 0 and 5, just outside 1 to
    // 4, and sync kind 3, just past 0 to 2. The trace value "Off" is refused for its capital
    // letter alone, as "off" decodes. An enumeration that gains a value needs its row here moved
    // along.
    expectFailures(cases);
}

// ---- JSON round trips ---------------------------------------------------------------------

TEST(MessagesJson, DecodeThenEncode) {
    // Members stand in the order the encoder writes them, end before start and character before
    // line. The rows of failures above use the other order, which decodes just as well.
    const std::string range = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    // Rows with a second text expect output that differs from the input, because members a record
    // does not know are dropped: {"extra":1,"value":"off"} comes back as {"value":"off"}, and
    // closing a document loses the version sent beside the uri. Members that are present but empty
    // are kept, so "id":"" and "actions":[] come back, as do a null registerOptions and a null
    // progress value.
    const std::vector<JsonCase> cases = {
        jc<StaticRegistrationOptions>("{}"),
        jc<StaticRegistrationOptions>(R"({"other":"x"})", "{}"),
        jc<StaticRegistrationOptions>(R"({"id":""})"),
        jc<TextDocumentRegistrationOptions>(R"({"documentSelector":null})"),
        jc<TextDocumentRegistrationOptions>(R"({"documentSelector":[]})"),
        jc<RegistrationParams>(R"({"registrations":[]})"),
        jc<RegistrationParams>(R"({"registrations":[{"id":"1","method":"m","registerOptions":null},{"id":"2","method":"m"}]})"),
        jc<Unregistration>(R"({"id":"","method":""})"),
        jc<InitializedParams>(R"({"processId":1,"nested":{"a":[1,{"b":null}]}})", "{}"),
        jc<ClientInfo>(R"({"name":"abc"})"),
        jc<ClientInfo>(R"({"name":"","version":""})"),
        jc<SetTraceParams>(R"({"value":"messages"})"),
        jc<SetTraceParams>(R"({"extra":1,"value":"off"})", R"({"value":"off"})"),
        jc<CancelParams>(R"({"id":-7})"),
        jc<CancelParams>(R"({"id":"7"})"),
        jc<CancelParams>(R"({"id":-2147483648})"),
        jc<ProgressParams>(R"({"token":0,"value":null})"),
        jc<LogMessageParams>(R"({"message":"hello","type":3})"),
        jc<ShowMessageRequestParams>(R"({"message":"hello","type":3})"),
        jc<ShowMessageRequestParams>(R"({"actions":[],"message":"","type":1})"),
        jc<ShowDocumentParams>(R"({"uri":""})"),
        jc<ShowDocumentParams>(R"({"external":false,"selection":)" + range + R"(,"takeFocus":true,"uri":"u"})"),
        jc<WorkDoneProgressBegin>(R"({"kind":"begin","percentage":250,"title":""})"),
        jc<WorkDoneProgressReport>(R"({"kind":"report","title":"ignored"})", R"({"kind":"report"})"),
        jc<WorkDoneProgressReport>(R"({"cancellable":false,"kind":"report","message":"Scanning","percentage":40})"),
        jc<WorkDoneProgressEnd>(R"({"kind":"end","message":"Done"})"),
        jc<WorkDoneProgressCancelParams>(R"({"token":"abc"})"),
        jc<WorkDoneProgressCancelParams>(R"({"token":2147483647})"),
        jc<WorkspaceEdit>(R"({"unknown":1})", "{}"),
        jc<WorkspaceEdit>(R"({"changes":{}})"),
        jc<WorkspaceEdit>(R"({"documentChanges":[]})"),
        jc<CreateFile>(R"({"kind":"create","uri":"u"})"),
        jc<ResourceOperation>(R"({"kind":"rename"})"),
        jc<ResourceOperation>(R"({"annotationId":"a","kind":"create","uri":"u"})", R"({"annotationId":"a","kind":"create"})"),
        jc<ApplyWorkspaceEditResult>(R"({"applied":false})"),
        jc<ApplyWorkspaceEditResult>(R"({"applied":true,"failedChange":0,"failureReason":""})"),
        jc<RenameFilesParams>(R"({"files":[{"newUri":"b","oldUri":"a"}]})"),
        jc<DeleteFilesParams>(R"({"files":[]})"),
        jc<WorkspaceFoldersChangeEvent>(R"({"removed":[],"added":[{"uri":"u","name":"n"},{"uri":"u","name":"n"}]})"),
        jc<DidChangeWorkspaceFoldersParams>(R"({"event":{"added":[],"removed":[]}})"),
        jc<ConfigurationItem>(R"({"section":""})"),
        jc<ConfigurationItem>(R"({"scopeUri":"file:///s"})"),
        jc<ConfigurationParams>(R"({"items":[{},{}]})"),
        jc<FileSystemWatcher>(R"({"globPattern":"t"})"),
        jc<FileSystemWatcher>(R"({"globPattern":{"baseUri":{"name":"n","uri":"u"},"pattern":"p"},"kind":7})"),
        jc<FileSystemWatcher>(R"({"globPattern":{"baseUri":"u","pattern":"p"},"kind":2})"),
        jc<FileEvent>(R"({"type":2,"uri":""})"),
        jc<DidChangeWatchedFilesParams>(R"({"changes":[{"type":3,"uri":"b"},{"type":1,"uri":"a"}]})"),
        jc<TextDocumentContentChangePartial>(R"({"range":)" + range + R"(,"rangeLength":0,"text":""})"),
        jc<DidCloseTextDocumentParams>(R"({"textDocument":{"uri":"","version":1}})", R"({"textDocument":{"uri":""}})"),
        jc<DidSaveTextDocumentParams>(R"({"text":"","textDocument":{"uri":"u"}})"),
        jc<WillSaveTextDocumentParams>(R"({"reason":3,"textDocument":{"uri":"u"}})"),
        jc<TextDocumentChangeRegistrationOptions>(R"({"documentSelector":null,"syncKind":1})"),
        jc<TextDocumentChangeRegistrationOptions>(R"({"documentSelector":[{"language":"c"}],"syncKind":0})"),
        jc<TextDocumentSyncClientCapabilities>("{}"),
        jc<TextDocumentSyncClientCapabilities>(R"({"didSave":true,"other":{}})", R"({"didSave":true})"),
        jc<TextDocumentSyncClientCapabilities>(R"({"willSave":false})"),
    };
    // Some rows show where no check is made. A percentage of 250 passes unchanged, so 100 is not
    // enforced as an upper bound, and two identical folders in one added list both stay. The
    // numbers -2147483648 and 2147483647 are the ends of the signed 32-bit range and must come
    // through an id and a token intact.
    expectJsonCases(cases);
}

// Every kind of document change, annotated and plain edits, both maps: JSON text to value to
// the same JSON text.
TEST(MessagesJson, WorkspaceEditRoundTripsExactly) {
    // These two texts match range1 and range2 below. They are already in the encoder's member
    // order, because the document they are spliced into is compared as a string.
    const std::string r1 = R"({"end":{"character":4,"line":3},"start":{"character":2,"line":1}})";
    const std::string r2 = R"({"end":{"character":0,"line":0},"start":{"character":0,"line":0}})";
    const std::string text =
        R"({"changeAnnotations":{"a1":{"description":"d","label":"Rename","needsConfirmation":true},"a2":{"label":"Plain"}},)"
        R"("changes":{"file:///a.c":[{"newText":"x","range":)" + r1 + R"(},{"newText":"","range":)" + r2 +
        R"(}],"file:///b.c":[]},)"
        R"("documentChanges":[)"
        R"({"edits":[{"annotationId":"a1","newText":"y","range":)" + r1 + R"(},{"newText":"z","range":)" + r2 +
        R"(}],"textDocument":{"uri":"file:///a.c","version":3}},)"
        R"({"annotationId":"a2","kind":"create","options":{"ignoreIfExists":true,"overwrite":false},"uri":"file:///new.c"},)"
        R"({"kind":"rename","newUri":"file:///d.c","oldUri":"file:///c.c","options":{"overwrite":true}},)"
        R"({"annotationId":"a1","kind":"delete","options":{"ignoreIfNotExists":false,"recursive":true},"uri":"file:///old"},)"
        R"({"edits":[],"textDocument":{"uri":"file:///e.c","version":null}}]})";

    // The same ranges as r1 and r2, with the start given first: 1, 2, 3, 4 here is 4, 3, 2, 1 when
    // read along the text.
    const Range range1 = R(1, 2, 3, 4), range2 = R(0, 0, 0, 0);
    const ChangeAnnotationIdentifier a1{"a1"}, a2{"a2"};
    // The kind of change is told by how deep the alternative lies: InL is a document edit,
    // InR(InL) a create, InR(InR(InL)) a rename and InR(InR(InR)) a delete. Positional options
    // need care, as their order is not that of the text: CreateFileOptions{false, true} is
    // overwrite false and ignoreIfExists true, DeleteFileOptions{true, false} is recursive true
    // and ignoreIfNotExists false, and RenameFile takes the old uri before the new one.
    const WorkspaceEdit expected{
        std::map<Uri, std::vector<TextEdit>>{{Uri("file:///a.c"), {TextEdit{range1, "x"}, TextEdit{range2, ""}}},
                                             {Uri("file:///b.c"), {}}},
        std::vector<DocumentChange>{
            DocumentChange{InL(TextDocumentEdit{
                ovid("file:///a.c", 3),
                {Edit{InR(AnnotatedTextEdit{range1, "y", a1})}, Edit{InL(TextEdit{range2, "z"})}}})},
            DocumentChange{InR(InL(CreateFile{a2, {}, Uri("file:///new.c"), CreateFileOptions{false, true}}))},
            DocumentChange{InR(InR(InL(RenameFile{std::nullopt, {}, Uri("file:///c.c"), Uri("file:///d.c"),
                                                  RenameFileOptions{true, std::nullopt}})))},
            DocumentChange{InR(InR(InR(DeleteFile{a1, {}, Uri("file:///old"), DeleteFileOptions{true, false}})))},
            DocumentChange{InL(TextDocumentEdit{ovid("file:///e.c", std::nullopt), {}})},
        },
        std::map<ChangeAnnotationIdentifier, ChangeAnnotation>{{a1, ChangeAnnotation{"Rename", true, Text("d")}},
                                                               {a2, ChangeAnnotation{"Plain", std::nullopt, std::nullopt}}},
    };

    // ASSERT leaves the test here if decoding fails, before value() is used below, and prints the
    // failure's own description.
    Result<WorkspaceEdit> decoded = decode<WorkspaceEdit>(text);
    ASSERT_TRUE(decoded.ok()) << decoded.failure().describe();
    EXPECT_EQ(decoded.value(), expected);
    // The string comparison is stricter than the one after it: it also fixes member order and
    // spacing, where the comparison of JSON values is between parsed documents.
    EXPECT_EQ(encode(decoded.value()), text);
    EXPECT_EQ(toJSON(decoded.value()), J(text));
    // One value was decoded and the other built by hand. Being equal, they must hash alike, or the
    // two could not stand for the same key in a hashed container.
    EXPECT_EQ(hash(decoded.value()), hash(expected));

    // Reordering the document changes makes a different edit.
    WorkspaceEdit reordered = expected;
    // Entry 1 is the create and entry 3 the delete, so the swap keeps the same set of changes and
    // alters just their order. Document changes are compared as a sequence, so the copy must now
    // be unequal.
    std::swap((*reordered._documentChanges)[1], (*reordered._documentChanges)[3]);
    EXPECT_NE(reordered, expected);
}

// An untyped value is kept as it came: nested objects, big numbers, floats, null.
TEST(MessagesJson, UntypedValuesKeptUnchanged) {
    // The numbers lie at or beyond the usual limits: 18446744073709551615 is the largest unsigned
    // 64-bit integer, -9223372036854775808 the smallest signed one, the 30-digit integer fits
    // neither, and 1e400 is past the largest double, about 1.8e308. Reading them through one
    // machine type would change at least one of them. Each payload is also spelt as the encoder
    // writes it, since the output is compared as text.
    const std::vector<std::string> payloads = {
        "null",
        R"({"a":{"b":[1,{"c":null}],"d":"e"},"f":[]})",
        "123456789012345678901234567890",
        "18446744073709551615",
        "-9223372036854775808",
        "1e400",
        "1.5",
        "-0.25",
        "0.1",
        R"([true,false,{},"s"])",
    };
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload);
        // The payload is read inside an array of one element and taken out again, so the expected
        // value does not rest on the payload being accepted as a document by itself, which is a
        // separate check just below.
        const Value expected = J("[" + payload + "]").asArray().at(0);
        // The same text on its own is a JSON document too.
        EXPECT_TRUE(std::holds_alternative<Value>(json::parse(payload))) << "bare document " << payload;
        // token comes before value, the order in which the encoder writes them, so the same string
        // serves as input and as expected output.
        const std::string progress = R"({"token":"t","value":)" + payload + "}";
        Result<ProgressParams> p = decode<ProgressParams>(progress);
        ASSERT_TRUE(p.ok()) << p.failure().describe();
        EXPECT_EQ(p.value()._value, expected);
        // Digits must come back as they went in. The integer 123456789012345678901234567890, for
        // one, has more digits than a double can hold, so a detour through floating point would
        // show up here.
        EXPECT_EQ(encode(p.value()), progress);
        // The hash of the token becomes the salt for the payload, which ties the two fields
        // together in that order. The payload goes through json::hashWithSalt, the hash of untyped
        // values.
        EXPECT_EQ(hashWithSalt(S, p.value()), json::hashWithSalt(hashWithSalt(S, tok("t")), expected));

        // The same payloads again through a record with a single untyped field, where nothing
        // stands before the value.
        const std::string settings = R"({"settings":)" + payload + "}";
        Result<DidChangeConfigurationParams> c = decode<DidChangeConfigurationParams>(settings);
        ASSERT_TRUE(c.ok()) << c.failure().describe();
        EXPECT_EQ(c.value()._settings, expected);
        EXPECT_EQ(encode(c.value()), settings);
        // An untyped value is rendered as its JSON text inside the record, so a null payload reads
        // _settings = null and not Nothing.
        EXPECT_EQ(show(c.value()), "DidChangeConfigurationParams {_settings = " + json::write(expected) + "}");
        // The record adds nothing of its own to the chain: with one field, its hash is the hash of
        // that field under the same salt.
        EXPECT_EQ(hashWithSalt(S, c.value()), json::hashWithSalt(S, expected));
    }
}

// A message with a partial and a whole-document change: the partial one keeps its range.
TEST(MessagesJson, ContentChangesKeepTheirKind) {
    // The three changes are partial with a length, whole, and partial without a length. The last
    // has an empty text as well, so its range is what marks it as partial. The version is -3,
    // which checks that versions are read as signed numbers.
    const std::string text =
        R"({"contentChanges":[{"range":{"end":{"character":4,"line":3},"start":{"character":2,"line":1}},"rangeLength":2,"text":"ab"},)"
        R"({"text":"whole"},)"
        R"({"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}},"text":""}],)"
        R"("textDocument":{"uri":"file:///a","version":-3}})";
    Result<DidChangeTextDocumentParams> r = decode<DidChangeTextDocumentParams>(text);
    ASSERT_TRUE(r.ok()) << r.failure().describe();
    // The length is 2 in the first change and nullopt in the third. An absent rangeLength must not
    // turn into 0, or the text written back would gain a member.
    const DidChangeTextDocumentParams expected{
        VersionedTextDocumentIdentifier{Uri("file:///a"), -3},
        {partial(R(1, 2, 3, 4), 2, "ab"), whole("whole"), partial(R(0, 0, 0, 0), std::nullopt, "")}};
    EXPECT_EQ(r.value(), expected);
    // The size is asserted first because the lines below index elements 0 to 2; with fewer
    // elements those accesses would be out of bounds.
    ASSERT_EQ(r.value()._contentChanges.size(), 3u);
    // This has to stop the test on failure, since the next line reads the left alternative, which
    // is there only when isLeft() holds.
    ASSERT_TRUE(r.value()._contentChanges[0].value.isLeft());
    EXPECT_EQ(r.value()._contentChanges[0].value.left()._range, R(1, 2, 3, 4));
    EXPECT_TRUE(r.value()._contentChanges[1].value.isRight());
    EXPECT_TRUE(r.value()._contentChanges[2].value.isLeft());
    // Sending the value back must give the same text. A partial change taken for a whole one would
    // lose its range here, even though its text alone would still be right.
    EXPECT_EQ(encode(r.value()), text);
}

// The field is optional and its value is in turn a list or null, so a client's missing member,
// null and empty list are three different things. All are kept apart in JSON, equality, order,
// rendered text and hash.
TEST(MessagesJson, WorkspaceFoldersInitializeParamsThreeStates) {
    const WorkspaceFoldersInitializeParams absent{std::nullopt};
    const WorkspaceFoldersInitializeParams null{Folders{InR(Null{})}};
    const WorkspaceFoldersInitializeParams empty{Folders{InL(std::vector<WorkspaceFolder>{})}};
    const WorkspaceFoldersInitializeParams one{Folders{InL(std::vector<WorkspaceFolder>{folder("u", "n")})}};
    // The order of this list matters: the loop below takes the index as the rank of the value. The
    // entries are pointers to the constants above, so those must outlive the list. A new state has
    // to be inserted at its sorted position.
    const std::vector<std::pair<const WorkspaceFoldersInitializeParams*, std::string>> states = {
        {&absent, "{}"},
        {&empty, R"({"workspaceFolders":[]})"},
        {&one, R"({"workspaceFolders":[{"name":"n","uri":"u"}]})"},
        {&null, R"({"workspaceFolders":null})"},
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const auto& [value, text] = states[i];
        SCOPED_TRACE(text);
        // Checked in both directions: the value gives this text, and further down the text gives
        // back an equal value. In particular {} must decode to the absent state and not to null.
        EXPECT_EQ(encode(*value), text);
        Result<WorkspaceFoldersInitializeParams> back = decode<WorkspaceFoldersInitializeParams>(text);
        ASSERT_TRUE(back.ok()) << back.failure().describe();
        EXPECT_EQ(back.value(), *value);
        // Listed in order: absent < any list < null.
        for (std::size_t j = 0; j < states.size(); ++j)
            EXPECT_EQ(compare(*value, *states[j].first), i <=> j) << "against " << states[j].second;
    }
    // The rendered text shows both layers: Nothing when the member is absent, Just (InR Null) when
    // it is there and null, Just (InL []) when the list is empty.
    EXPECT_EQ(show(absent), "WorkspaceFoldersInitializeParams {_workspaceFolders = Nothing}");
    EXPECT_EQ(show(null), "WorkspaceFoldersInitializeParams {_workspaceFolders = Just (InR Null)}");
    EXPECT_EQ(show(empty), "WorkspaceFoldersInitializeParams {_workspaceFolders = Just (InL [])}");
    // These constants pin the unsalted hash to exact 64-bit results, so a change in the mixing
    // steps or the starting value shows up even if the helpers used for other expectations changed
    // along with it.
    EXPECT_EQ(hash(absent), 0xefd01f60ba992926ULL);
    EXPECT_EQ(hash(null), 0xe74e4f6686b4c00dULL);
    // Read from the inside out, the chain is M for the present field, 0 for the left alternative,
    // then fin with 0 as the number of elements in the list.
    EXPECT_EQ(hashWithSalt(S, empty), fin(mix(mix(S, M), 0), 0));
}

// InitializedParams carries nothing: any object decodes to it, it writes {}, and every value
// is equal to every other.
TEST(MessagesJson, InitializedParamsIsEmpty) {
    const InitializedParams a{}, b{};
    // Members such as capabilities are unknown to the record and are ignored, nested ones
    // included. What is required is an object: 5 in the same place fails in the table of failures.
    EXPECT_TRUE(decode<InitializedParams>(R"({"capabilities":{"x":[1,2]},"rootUri":null})").ok());
    EXPECT_EQ(toJSON(a), J("{}"));
    EXPECT_EQ(toEncoding(a), "{}");
    // The list writer is exercised on its own, as it has to place the comma between two elements
    // that have no contents.
    EXPECT_EQ(toEncodingList(std::vector<InitializedParams>{a, b}), "[{},{}]");
    EXPECT_EQ(decode<std::vector<InitializedParams>>("[{},{}]").value().size(), 2u);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // The six operators are checked beside compare, since with no field to compare each has to
    // come out as for equal values: == , <= and >= true, the other three false.
    EXPECT_TRUE(compare(a, b) == 0);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    // A record without fields still takes one step, mixing in 0. With a salt of 0 that step leaves
    // 0, so this line by itself could not tell the step from no step; the next line, with salt S,
    // does.
    EXPECT_EQ(hashWithSalt(0, a), 0u);
    EXPECT_EQ(hashWithSalt(S, a), mix(S, 0));
    EXPECT_EQ(hash(a), mix(D, 0));
    EXPECT_EQ(pretty(a), json::prettyJSON(J("{}")));
    // With no fields to hold, the generic view is std::monostate, the type with a single value.
    static_assert(std::is_same_v<core::Rep<InitializedParams>, std::monostate>);
}

// WatchKind_Custom(2) and WatchKind_Change both go out as the number 2, but they are different
// values in memory, and the named one sorts first. Decoding 2 gives the named kind, so a custom
// kind with a known number does not survive a round trip. Code that compares kinds after decoding
// must expect the named form.
TEST(MessagesJson, CustomWatchKindWritesLikeANamedOne) {
    const FileSystemWatcher custom = watcher("t", WatchKind_Custom(2));
    const FileSystemWatcher change = watcher("t", WatchKind_Change);
    EXPECT_EQ(encode(custom), encode(change));
    EXPECT_NE(custom, change);
    EXPECT_LT(change, custom);
    EXPECT_EQ(decode<FileSystemWatcher>(encode(custom)).value(), change);
}

// ---- rendering ----------------------------------------------------------------------------

TEST(MessagesRender, Texts) {
    // The text of R(1, 2, 3, 4), spliced into the rows that hold this range. Rows that put it
    // behind Just or InR add the parentheses themselves.
    const std::string range12 =
        "Range {_start = Position {_line = 1, _character = 2}, _end = Position {_line = 3, _character = 4}}";
    // Used bare, in parentheses, and as a field of DidChangeWorkspaceFoldersParams, where no
    // parentheses are added around it.
    const std::string emptyEvent = "WorkspaceFoldersChangeEvent {_added = [], _removed = []}";
    // The text has the form of Haskell's derived Show. Records gain parentheses with 11 but not
    // with 10 or -1, and a record without fields, InitializedParams, has none even with 11. A
    // negative number is bracketed as the argument of a constructor, InL (-7), but not as a field,
    // _version = -3. Fields are separated by a comma and a space, list elements by a comma alone.
    // A Uri shows as a quoted string, while a ChangeAnnotationIdentifier keeps its constructor
    // name, and maps are shown as fromList with pairs.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {at(11, StaticRegistrationOptions{}), "(StaticRegistrationOptions {_id = Nothing})"},
        {at(10, StaticRegistrationOptions{}), "StaticRegistrationOptions {_id = Nothing}"},
        {at(-1, StaticRegistrationOptions{}), "StaticRegistrationOptions {_id = Nothing}"},
        {show(StaticRegistrationOptions{Text("reg-1")}), "StaticRegistrationOptions {_id = Just \"reg-1\"}"},
        {show(TextDocumentRegistrationOptions{Selector{InR(Null{})}}),
         "TextDocumentRegistrationOptions {_documentSelector = InR Null}"},
        {show(TextDocumentRegistrationOptions{Selector{InL(DocumentSelector{})}}),
         "TextDocumentRegistrationOptions {_documentSelector = InL (DocumentSelector [])}"},
        {at(11, RegistrationParams{}), "(RegistrationParams {_registrations = []})"},
        {show(RegistrationParams{{Registration{"1", "m", std::nullopt}, Registration{"2", "m", std::nullopt}}}),
         "RegistrationParams {_registrations = [Registration {_id = \"1\", _method = \"m\", _registerOptions = Nothing},"
         "Registration {_id = \"2\", _method = \"m\", _registerOptions = Nothing}]}"},
        {at(11, Unregistration{"r1", "m1"}), "(Unregistration {_id = \"r1\", _method = \"m1\"})"},
        {at(11, InitializedParams{}), "InitializedParams"},
        {show(InitializedParams{}), "InitializedParams"},
        {showList(std::vector<InitializedParams>(2)), "[InitializedParams,InitializedParams]"},
        {showList(std::vector<InitializedParams>{}), "[]"},
        {at(11, ClientInfo{"abc", Text("1.0")}), "(ClientInfo {_name = \"abc\", _version = Just \"1.0\"})"},
        {show(ClientInfo{"", std::nullopt}), "ClientInfo {_name = \"\", _version = Nothing}"},
        {show(SetTraceParams{TraceValue_Off}), "SetTraceParams {_value = TraceValue_Off}"},
        {at(11, SetTraceParams{TraceValue_Verbose}), "(SetTraceParams {_value = TraceValue_Verbose})"},
        {showList(std::vector<SetTraceParams>{{TraceValue_Messages}, {TraceValue_Off}}),
         "[SetTraceParams {_value = TraceValue_Messages},SetTraceParams {_value = TraceValue_Off}]"},
        {show(CancelParams{InR(Text("abc"))}), "CancelParams {_id = InR \"abc\"}"},
        {show(CancelParams{InL(Int32{7})}), "CancelParams {_id = InL 7}"},
        {at(11, CancelParams{InL(Int32{-7})}), "(CancelParams {_id = InL (-7)})"},
        {show(ProgressParams{tok(0), Value()}), "ProgressParams {_token = ProgressToken (InL 0), _value = null}"},
        {at(11, ProgressParams{tok("t"), J(R"({"a":[1,2]})")}),
         "(ProgressParams {_token = ProgressToken (InR \"t\"), _value = {\"a\":[1,2]}})"},
        {show(LogMessageParams{MessageType_Warning, "disk full"}),
         "LogMessageParams {_type_ = MessageType_Warning, _message = \"disk full\"}"},
        {showList(std::vector<LogMessageParams>{{MessageType_Info, "a"}}),
         "[LogMessageParams {_type_ = MessageType_Info, _message = \"a\"}]"},
        {show(ShowMessageRequestParams{MessageType_Warning, "disk full", std::nullopt}),
         "ShowMessageRequestParams {_type_ = MessageType_Warning, _message = \"disk full\", _actions = Nothing}"},
        {show(ShowMessageRequestParams{MessageType_Error, "m", std::vector<MessageActionItem>{{"Retry"}, {"Cancel"}}}),
         "ShowMessageRequestParams {_type_ = MessageType_Error, _message = \"m\", _actions = Just "
         "[MessageActionItem {_title = \"Retry\"},MessageActionItem {_title = \"Cancel\"}]}"},
        {show(ShowDocumentParams{Uri("u"), std::nullopt, true, R(1, 2, 3, 4)}),
         "ShowDocumentParams {_uri = \"u\", _external = Nothing, _takeFocus = Just True, _selection = Just (" + range12 +
             ")}"},
        {show(WorkDoneProgressBegin{{}, "", std::nullopt, std::nullopt, std::nullopt}),
         "WorkDoneProgressBegin {_kind = begin, _title = \"\", _cancellable = Nothing, _message = Nothing, "
         "_percentage = Nothing}"},
        {show(WorkDoneProgressReport{{}, false, Text("Scanning"), 40}),
         "WorkDoneProgressReport {_kind = report, _cancellable = Just False, _message = Just \"Scanning\", "
         "_percentage = Just 40}"},
        {show(WorkDoneProgressEnd{{}, Text("Done")}), "WorkDoneProgressEnd {_kind = end, _message = Just \"Done\"}"},
        {at(11, WorkDoneProgressEnd{}), "(WorkDoneProgressEnd {_kind = end, _message = Nothing})"},
        {show(WorkDoneProgressCancelParams{tok(-7)}), "WorkDoneProgressCancelParams {_token = ProgressToken (InL (-7))}"},
        {at(11, WorkDoneProgressCancelParams{tok("abc")}),
         "(WorkDoneProgressCancelParams {_token = ProgressToken (InR \"abc\")})"},
        {show(WorkspaceEdit{}), "WorkspaceEdit {_changes = Nothing, _documentChanges = Nothing, _changeAnnotations = Nothing}"},
        {at(11, WorkspaceEdit{std::map<Uri, std::vector<TextEdit>>{{Uri("a"), {TextEdit{R(1, 2, 3, 4), "x"}}}},
                              std::vector<DocumentChange>{},
                              std::map<ChangeAnnotationIdentifier, ChangeAnnotation>{
                                  {{"i"}, ChangeAnnotation{"L", std::nullopt, std::nullopt}}}}),
         "(WorkspaceEdit {_changes = Just (fromList [(\"a\",[TextEdit {_range = " + range12 +
             ", _newText = \"x\"}])]), _documentChanges = Just [], _changeAnnotations = Just (fromList "
             "[(ChangeAnnotationIdentifier \"i\",ChangeAnnotation {_label = \"L\", _needsConfirmation = Nothing, "
             "_description = Nothing})])})"},
        {show(WorkspaceEdit{std::nullopt,
                            std::vector<DocumentChange>{
                                DocumentChange{InR(InR(InR(DeleteFile{std::nullopt, {}, Uri("d"), std::nullopt})))},
                                DocumentChange{InL(TextDocumentEdit{ovid("u", 1), {}})}},
                            std::nullopt}),
         "WorkspaceEdit {_changes = Nothing, _documentChanges = Just [InR (InR (InR (DeleteFile {_annotationId = "
         "Nothing, _kind = delete, _uri = \"d\", _options = Nothing}))),InL (TextDocumentEdit {_textDocument = "
         "OptionalVersionedTextDocumentIdentifier {_uri = \"u\", _version = InL 1}, _edits = []})], "
         "_changeAnnotations = Nothing}"},
        {show(TextDocumentEdit{ovid("u", std::nullopt),
                               {Edit{InR(AnnotatedTextEdit{R(1, 2, 3, 4), "y", {"a"}})}, Edit{InL(TextEdit{R(1, 2, 3, 4), "z"})}}}),
         "TextDocumentEdit {_textDocument = OptionalVersionedTextDocumentIdentifier {_uri = \"u\", _version = InR Null}, "
         "_edits = [InR (AnnotatedTextEdit {_range = " + range12 +
             ", _newText = \"y\", _annotationId = ChangeAnnotationIdentifier \"a\"}),InL (TextEdit {_range = " + range12 +
             ", _newText = \"z\"})]}"},
        {show(CreateFile{std::nullopt, {}, Uri("u"), std::nullopt}),
         "CreateFile {_annotationId = Nothing, _kind = create, _uri = \"u\", _options = Nothing}"},
        {show(CreateFile{ChangeAnnotationIdentifier{"a"}, {}, Uri("u"), CreateFileOptions{std::nullopt, true}}),
         "CreateFile {_annotationId = Just (ChangeAnnotationIdentifier \"a\"), _kind = create, _uri = \"u\", "
         "_options = Just (CreateFileOptions {_overwrite = Nothing, _ignoreIfExists = Just True})}"},
        {show(ResourceOperation{"", ChangeAnnotationIdentifier{"a"}}),
         "ResourceOperation {_kind = \"\", _annotationId = Just (ChangeAnnotationIdentifier \"a\")}"},
        {at(11, ApplyWorkspaceEditResult{true, std::nullopt, std::nullopt}),
         "(ApplyWorkspaceEditResult {_applied = True, _failureReason = Nothing, _failedChange = Nothing})"},
        {show(ApplyWorkspaceEditResult{false, Text(""), 7}),
         "ApplyWorkspaceEditResult {_applied = False, _failureReason = Just \"\", _failedChange = Just 7}"},
        {at(11, RenameFilesParams{}), "(RenameFilesParams {_files = []})"},
        {show(DeleteFilesParams{{FileDelete{"a"}, FileDelete{"b"}}}),
         "DeleteFilesParams {_files = [FileDelete {_uri = \"a\"},FileDelete {_uri = \"b\"}]}"},
        {show(WorkspaceFoldersChangeEvent{}), emptyEvent},
        {at(11, WorkspaceFoldersChangeEvent{}), "(" + emptyEvent + ")"},
        {show(WorkspaceFoldersChangeEvent{{folder("u", "n"), folder("v", "m")}, {}}),
         "WorkspaceFoldersChangeEvent {_added = [WorkspaceFolder {_uri = \"u\", _name = \"n\"},"
         "WorkspaceFolder {_uri = \"v\", _name = \"m\"}], _removed = []}"},
        {at(11, DidChangeWorkspaceFoldersParams{}), "(DidChangeWorkspaceFoldersParams {_event = " + emptyEvent + "})"},
        {at(11, ConfigurationItem{}), "(ConfigurationItem {_scopeUri = Nothing, _section = Nothing})"},
        {show(ConfigurationItem{Uri("file:///s"), Text("")}),
         "ConfigurationItem {_scopeUri = Just \"file:///s\", _section = Just \"\"}"},
        {show(ConfigurationParams{{ConfigurationItem{}}}),
         "ConfigurationParams {_items = [ConfigurationItem {_scopeUri = Nothing, _section = Nothing}]}"},
        {at(11, DidChangeConfigurationParams{Value()}), "(DidChangeConfigurationParams {_settings = null})"},
        {show(watcher("*.c", std::nullopt)),
         "FileSystemWatcher {_globPattern = GlobPattern (InL (Pattern \"*.c\")), _kind = Nothing}"},
        {show(watcher("*.c", WatchKind_Custom(5))),
         "FileSystemWatcher {_globPattern = GlobPattern (InL (Pattern \"*.c\")), _kind = Just (WatchKind_Custom 5)}"},
        {show(watcher("*.c", WatchKind_Change)),
         "FileSystemWatcher {_globPattern = GlobPattern (InL (Pattern \"*.c\")), _kind = Just WatchKind_Change}"},
        {show(FileEvent{Uri("u"), FileChangeType_Deleted}), "FileEvent {_uri = \"u\", _type_ = FileChangeType_Deleted}"},
        {at(11, FileEvent{Uri("u"), FileChangeType_Created}),
         "(FileEvent {_uri = \"u\", _type_ = FileChangeType_Created})"},
        {show(DidChangeWatchedFilesParams{}), "DidChangeWatchedFilesParams {_changes = []}"},
        {show(DidChangeTextDocumentParams{VersionedTextDocumentIdentifier{Uri("u"), -3},
                                          {partial(R(1, 2, 3, 4), 0, "a"), whole("b")}}),
         "DidChangeTextDocumentParams {_textDocument = VersionedTextDocumentIdentifier {_uri = \"u\", _version = -3}, "
         "_contentChanges = [TextDocumentContentChangeEvent (InL (TextDocumentContentChangePartial {_range = " + range12 +
             ", _rangeLength = Just 0, _text = \"a\"})),TextDocumentContentChangeEvent (InR "
             "(TextDocumentContentChangeWholeDocument {_text = \"b\"}))]}"},
        {at(11, TextDocumentContentChangePartial{R(1, 2, 3, 4), std::nullopt, ""}),
         "(TextDocumentContentChangePartial {_range = " + range12 + ", _rangeLength = Nothing, _text = \"\"})"},
        {at(11, DidCloseTextDocumentParams{tdi("u")}),
         "(DidCloseTextDocumentParams {_textDocument = TextDocumentIdentifier {_uri = \"u\"}})"},
        {show(DidSaveTextDocumentParams{tdi("u"), std::nullopt}),
         "DidSaveTextDocumentParams {_textDocument = TextDocumentIdentifier {_uri = \"u\"}, _text = Nothing}"},
        {show(WillSaveTextDocumentParams{tdi("u"), TextDocumentSaveReason_AfterDelay}),
         "WillSaveTextDocumentParams {_textDocument = TextDocumentIdentifier {_uri = \"u\"}, "
         "_reason = TextDocumentSaveReason_AfterDelay}"},
        {show(TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, TextDocumentSyncKind_Incremental}),
         "TextDocumentChangeRegistrationOptions {_documentSelector = InR Null, _syncKind = TextDocumentSyncKind_Incremental}"},
        {show(TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, TextDocumentSyncKind_Full}),
         "TextDocumentChangeRegistrationOptions {_documentSelector = InR Null, _syncKind = TextDocumentSyncKind_Full}"},
        {at(11, TextDocumentChangeRegistrationOptions{Selector{InL(DocumentSelector{})}, TextDocumentSyncKind_None}),
         "(TextDocumentChangeRegistrationOptions {_documentSelector = InL (DocumentSelector []), "
         "_syncKind = TextDocumentSyncKind_None})"},
        {show(TextDocumentSyncClientCapabilities{}),
         "TextDocumentSyncClientCapabilities {_dynamicRegistration = Nothing, _willSave = Nothing, "
         "_willSaveWaitUntil = Nothing, _didSave = Nothing}"},
    };
    // Rows have no label here, but a failure prints both texts, and each begins with the name of
    // its record, a parenthesis or a list bracket, which is enough to find the row.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// ---- hashing ------------------------------------------------------------------------------

TEST(MessagesHash, Vectors) {
    // Signed 32-bit values are widened with their sign before mixing, so -1 enters the hash as 64
    // one bits and not as 4294967295. The rows for a cancelled request with id -1 and for a
    // document version of -1 rely on this.
    const std::uint64_t w = std::numeric_limits<std::uint64_t>::max();  // -1 sign-extended
    // The four sets of capabilities differ in presence as well as in value. An absent flag mixes
    // one 0, while a false one mixes M and then 0, so all absent and all false must give different
    // hashes.
    const TextDocumentSyncClientCapabilities noCaps{};
    const TextDocumentSyncClientCapabilities allFalse{false, false, false, false};
    const TextDocumentSyncClientCapabilities allTrue{true, true, true, true};
    // The fields run dynamicRegistration, willSave, willSaveWaitUntil, didSave, so the one present
    // flag sits second. Its hash depends on that place, as absent fields before and after it are
    // mixed as well.
    const TextDocumentSyncClientCapabilities willSaveFalse{std::nullopt, false, std::nullopt, std::nullopt};
    // The selector is fixed to null so that the three pinned rows using this differ in the sync
    // kind alone.
    auto nullSelector = [](TextDocumentSyncKind k) {
        return TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, k};
    };
    // An enumeration mixes the position of its value, counted from 0, and then 0: MessageType_Info
    // gives 2 although LSP sends it as 3, and WatchKind_Delete gives 2 although it is sent as 4. A
    // custom watch kind mixes 3 and then its number. For the row of element marks the chain is 0
    // for absent changes, M, then 1, 1, 1 for the three right turns to the delete, 0 for no
    // annotation, the characters of delete, "d", 0 for no options, fin with 1 element, and 0 for
    // absent annotations.
    const std::vector<HashCase> cases = {
        {"static absent", hashWithSalt(S, StaticRegistrationOptions{}), mix(S, 0)},
        {"static absent, hash", hash(StaticRegistrationOptions{}), mix(D, 0)},
        {"static present", hashWithSalt(S, StaticRegistrationOptions{Text("id")}), th(mix(S, M), "id")},
        {"registration null", hashWithSalt(S, TextDocumentRegistrationOptions{Selector{InR(Null{})}}), mix(mix(S, 1), 0)},
        {"registration empty selector", hashWithSalt(S, TextDocumentRegistrationOptions{Selector{InL(DocumentSelector{})}}),
         fin(mix(S, 0), 0)},
        {"registration params",
         hashWithSalt(S, RegistrationParams{{Registration{"1", "m", std::nullopt}, Registration{"2", "n", Value()}}}),
         fin(json::hashWithSalt(mix(th(th(mix(th(th(S, "1"), "m"), 0), "2"), "n"), M), Value()), 2)},
        {"unregistration", hashWithSalt(S, Unregistration{"r", "m"}), th(th(S, "r"), "m")},
        {"client info absent version", hashWithSalt(S, ClientInfo{"abc", std::nullopt}), mix(th(S, "abc"), 0)},
        {"client info empty version", hashWithSalt(S, ClientInfo{"abc", Text("")}), th(mix(th(S, "abc"), M), "")},
        {"trace off", hashWithSalt(S, SetTraceParams{TraceValue_Off}), mix(mix(S, 0), 0)},
        {"trace messages", hashWithSalt(S, SetTraceParams{TraceValue_Messages}), mix(mix(S, 1), 0)},
        {"cancel -1", hashWithSalt(S, CancelParams{InL(Int32{-1})}), mix(mix(S, 0), w)},
        {"cancel -1 as token", hashWithSalt(S, CancelParams{InL(Int32{-1})}), hashWithSalt(S, tok(-1))},
        {"cancel text as token", hashWithSalt(S, CancelParams{InR(Text("abc"))}), hashWithSalt(S, tok("abc"))},
        {"cancel text", hashWithSalt(S, CancelParams{InR(Text("abc"))}), th(mix(S, 1), "abc")},
        {"work done cancel", hashWithSalt(S, WorkDoneProgressCancelParams{tok("abc")}), th(mix(S, 1), "abc")},
        {"log info", hashWithSalt(S, LogMessageParams{MessageType_Info, "m"}), th(mix(mix(S, 2), 0), "m")},
        {"show message empty actions",
         hashWithSalt(S, ShowMessageRequestParams{MessageType_Error, "m", std::vector<MessageActionItem>{}}),
         fin(mix(th(mix(mix(S, 0), 0), "m"), M), 0)},
        {"show message two actions",
         hashWithSalt(S, ShowMessageRequestParams{MessageType_Log, "", std::vector<MessageActionItem>{{"a"}, {"b"}}}),
         fin(th(th(mix(th(mix(mix(S, 3), 0), ""), M), "a"), "b"), 2)},
        {"show document",
         hashWithSalt(S, ShowDocumentParams{Uri("u"), std::nullopt, false, R(1, 2, 3, 4)}),
         mix(mix(mix(mix(mix(mix(mix(mix(th(S, "u"), 0), M), 0), M), 1), 2), 3), 4)},
        {"workspace edit all absent", hashWithSalt(S, WorkspaceEdit{}), mix(mix(mix(S, 0), 0), 0)},
        {"workspace edit empty changes",
         hashWithSalt(S, WorkspaceEdit{std::map<Uri, std::vector<TextEdit>>{{Uri("u"), {}}}, std::nullopt, std::nullopt}),
         mix(mix(fin(fin(th(mix(S, M), "u"), 0), 1), 0), 0)},
        {"workspace edit element marks",
         hashWithSalt(S, WorkspaceEdit{std::nullopt,
                                       std::vector<DocumentChange>{
                                           DocumentChange{InR(InR(InR(DeleteFile{std::nullopt, {}, Uri("d"), std::nullopt})))}},
                                       std::nullopt}),
         mix(fin(mix(th(chars(mix(mix(mix(mix(mix(mix(S, 0), M), 1), 1), 1), 0), "delete"), "d"), 0), 1), 0)},
        {"text document edit",
         hashWithSalt(S, TextDocumentEdit{ovid("u", std::nullopt),
                                          {Edit{InL(TextEdit{R(1, 2, 3, 4), "x"})},
                                           Edit{InR(AnnotatedTextEdit{R(0, 0, 0, 0), "y", {"a"}})}}}),
         fin(th(th(mix(mix(mix(mix(mix(th(mix(mix(mix(mix(mix(mix(mix(th(S, "u"), 1), 0), 0), 1), 2), 3), 4), "x"), 1), 0),
                                           0),
                                       0),
                                   0),
                           "y"),
                "a"),
             2)},
        {"resource operation", hashWithSalt(S, ResourceOperation{"rename", ChangeAnnotationIdentifier{"a"}}),
         th(mix(th(S, "rename"), M), "a")},
        {"apply result", hashWithSalt(S, ApplyWorkspaceEditResult{true, std::nullopt, std::nullopt}),
         mix(mix(mix(S, 1), 0), 0)},
        {"apply result present", hashWithSalt(S, ApplyWorkspaceEditResult{false, Text("r"), 9}),
         mix(mix(th(mix(mix(S, 0), M), "r"), M), 9)},
        {"rename files", hashWithSalt(S, RenameFilesParams{{FileRename{"t1", "t2"}}}), fin(th(th(S, "t1"), "t2"), 1)},
        {"delete files", hashWithSalt(S, DeleteFilesParams{{FileDelete{"t1"}, FileDelete{"t2"}}}),
         fin(th(th(S, "t1"), "t2"), 2)},
        {"delete files empty", hashWithSalt(S, DeleteFilesParams{}), fin(S, 0)},
        {"folders event empty", hashWithSalt(S, WorkspaceFoldersChangeEvent{}), fin(fin(S, 0), 0)},
        {"folders event", hashWithSalt(S, WorkspaceFoldersChangeEvent{{folder("u", "n")}, {}}),
         fin(fin(th(th(S, "u"), "n"), 1), 0)},
        {"folders params is the event's", hashWithSalt(S, DidChangeWorkspaceFoldersParams{WorkspaceFoldersChangeEvent{}}),
         fin(fin(S, 0), 0)},
        {"configuration item absent", hash(ConfigurationItem{}), 0xc70b7d317e33bf45ULL},
        {"configuration item empty section", hashWithSalt(S, ConfigurationItem{std::nullopt, Text("")}),
         th(mix(mix(S, 0), M), "")},
        {"configuration params", hashWithSalt(S, ConfigurationParams{{ConfigurationItem{}}}), fin(mix(mix(S, 0), 0), 1)},
        {"watcher pattern no kind", hashWithSalt(S, watcher("t", std::nullopt)), mix(th(mix(S, 0), "t"), 0)},
        {"watcher pattern delete", hashWithSalt(S, watcher("t", WatchKind_Delete)), mix(mix(mix(th(mix(S, 0), "t"), M), 2), 0)},
        {"watcher relative custom",
         hashWithSalt(S, FileSystemWatcher{GlobPattern{InR(RelativePattern{InR(Uri("u")), Pattern{"p"}})}, WatchKind_Custom(7)}),
         mix(mix(mix(th(th(mix(mix(S, 1), 1), "u"), "p"), M), 3), 7)},
        {"file event deleted", hashWithSalt(S, FileEvent{Uri("u"), FileChangeType_Deleted}), mix(mix(th(S, "u"), 2), 0)},
        {"file event created", hashWithSalt(S, FileEvent{Uri("u"), FileChangeType_Created}), mix(mix(th(S, "u"), 0), 0)},
        {"watched files empty", hashWithSalt(S, DidChangeWatchedFilesParams{}), fin(S, 0)},
        {"did change empty", hashWithSalt(S, DidChangeTextDocumentParams{VersionedTextDocumentIdentifier{Uri("u"), -1}, {}}),
         fin(mix(th(S, "u"), w), 0)},
        {"did change two",
         hashWithSalt(S, DidChangeTextDocumentParams{VersionedTextDocumentIdentifier{Uri("u"), 2},
                                                     {partial(R(1, 2, 3, 4), 0, "a"), whole("b")}}),
         fin(th(mix(th(mix(mix(mix(mix(mix(mix(mix(mix(th(S, "u"), 2), 0), 1), 2), 3), 4), M), 0), "a"), 1), "b"), 2)},
        {"partial change absent length", hashWithSalt(S, TextDocumentContentChangePartial{R(1, 2, 3, 4), std::nullopt, "a"}),
         th(mix(mix(mix(mix(mix(S, 1), 2), 3), 4), 0), "a")},
        {"did close", hashWithSalt(S, DidCloseTextDocumentParams{tdi("u")}), th(S, "u")},
        {"did save absent", hashWithSalt(S, DidSaveTextDocumentParams{tdi("u"), std::nullopt}), mix(th(S, "u"), 0)},
        {"did save empty", hashWithSalt(S, DidSaveTextDocumentParams{tdi("u"), Text("")}), th(mix(th(S, "u"), M), "")},
        {"will save focus out", hashWithSalt(S, WillSaveTextDocumentParams{tdi("u"), TextDocumentSaveReason_FocusOut}),
         mix(mix(th(S, "u"), 2), 0)},
        {"change registration null none", hash(nullSelector(TextDocumentSyncKind_None)), 0x409a06ad6d60f7b8ULL},
        {"change registration null full", hash(nullSelector(TextDocumentSyncKind_Full)), 0x4b28b42c93e5e514ULL},
        {"change registration null incremental", hash(nullSelector(TextDocumentSyncKind_Incremental)), 0x90478a617345472fULL},
        {"change registration empty selector",
         hashWithSalt(S, TextDocumentChangeRegistrationOptions{Selector{InL(DocumentSelector{})}, TextDocumentSyncKind_Full}),
         mix(mix(fin(mix(S, 0), 0), 1), 0)},
        {"sync caps absent", hash(noCaps), 0x1b8a1af84af50e8aULL},
        {"sync caps absent, salt 0", hashWithSalt(0, noCaps), 0},
        {"sync caps false", hash(allFalse), 0x4a3931f8074f3633ULL},
        {"sync caps true", hash(allTrue), 0xba3820a0800568c5ULL},
        {"sync caps willSave false", hash(willSaveFalse), 0x868646cf23cc9661ULL},
    };
    // The label names the row on failure. Some rows expect one record's hash to equal that of the
    // value it wraps, as a cancelled id and a progress token with the same contents do. Equal
    // hashes between different types are therefore expected, and a hash alone does not identify a
    // message type.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// ---- order --------------------------------------------------------------------------------

TEST(MessagesOrder, StrictlyBefore) {
    // The largest number a token or version can hold. It is used to show that the alternative
    // outranks the number: hi still sorts before an empty text token and before a null version.
    const Int32 hi = std::numeric_limits<Int32>::max();
    // This is 2 to the power 63, the top bit of a 64-bit unsigned value. Compared as signed it
    // would be negative and sort before 10 or 1, so the rows that use it check that the comparison
    // is unsigned.
    const UInt top = UInt{1} << 63;
    // This pair is set against its contents: the plain edit has the larger range and text, the
    // annotated one zeros and empty strings. The plain edit must still come first because it is
    // the left alternative.
    const TextDocumentEdit plainEdit{ovid("u", 1), {Edit{InL(TextEdit{R(9, 9, 9, 9), "z"})}}};
    const TextDocumentEdit annotatedEdit{ovid("u", 1), {Edit{InR(AnnotatedTextEdit{R(0, 0, 0, 0), "", {""}})}}};
    // Wraps one document change in a workspace edit whose other two fields are absent, so that the
    // rows for edit, create, rename and delete are decided by the kind of change alone.
    auto changes = [](DocumentChange c) {
        return WorkspaceEdit{std::nullopt, std::vector<DocumentChange>{std::move(c)}, std::nullopt};
    };
    // The glob is the same each time, which leaves the kind to decide: absent, create, change,
    // delete, then custom kinds, where even WatchKind_Custom(0) follows the named ones.
    auto kinded = [](std::optional<WatchKind> k) { return watcher("g", std::move(k)); };
    // Sets just the first and last of the four flags. The first-field row gives the smaller value
    // a present didSave and the larger an absent one, so it passes only if the first field is
    // compared first.
    auto caps = [](std::optional<Bool> dynamic, std::optional<Bool> didSave) {
        return TextDocumentSyncClientCapabilities{dynamic, std::nullopt, std::nullopt, didSave};
    };
    // The smaller value stands first in a row. In many rows the later fields are arranged the
    // other way round, so a wrong field order would turn the result over: client "a" with version
    // "z" goes before "b" with none. Absent precedes present, and a list or string precedes a
    // longer one that begins with it. Text is compared by unsigned bytes: "ID" goes before "id",
    // and "az" before "a" followed by 0x80, as z is 122 and 0x80 is 128.
    const std::vector<OrderCase> cases = {
        before("static absent first", StaticRegistrationOptions{}, StaticRegistrationOptions{Text("")}),
        before("static case kept", StaticRegistrationOptions{Text("ID")}, StaticRegistrationOptions{Text("id")}),
        before("registration selector before null", TextDocumentRegistrationOptions{Selector{InL(DocumentSelector{
                                                                                        {languageFilter("z")}})}},
               TextDocumentRegistrationOptions{Selector{InR(Null{})}}),
        before("registrations empty first", RegistrationParams{},
               RegistrationParams{{Registration{"", "", std::nullopt}}}),
        before("registrations element order", RegistrationParams{{Registration{"a", "", std::nullopt}, Registration{"b", "", std::nullopt}}},
               RegistrationParams{{Registration{"b", "", std::nullopt}, Registration{"a", "", std::nullopt}}}),
        before("client name first", ClientInfo{"a", Text("z")}, ClientInfo{"b", std::nullopt}),
        before("client name prefix", ClientInfo{"a", std::nullopt}, ClientInfo{"ab", std::nullopt}),
        before("client version absent", ClientInfo{"a", std::nullopt}, ClientInfo{"a", Text("")}),
        before("trace off", SetTraceParams{TraceValue_Off}, SetTraceParams{TraceValue_Messages}),
        before("trace messages", SetTraceParams{TraceValue_Messages}, SetTraceParams{TraceValue_Verbose}),
        before("cancel signed", CancelParams{InL(Int32{-1})}, CancelParams{InL(Int32{0})}),
        before("cancel number before text", CancelParams{InL(hi)}, CancelParams{InR(Text(""))}),
        before("cancel text", CancelParams{InR(Text("ab"))}, CancelParams{InR(Text("abc"))}),
        before("progress token first", ProgressParams{tok(-1), J("[1]")}, ProgressParams{tok(0), Value()}),
        before("progress text token", ProgressParams{tok("a"), J("9")}, ProgressParams{tok("ab"), J("1")}),
        before("progress payload", ProgressParams{tok(0), J("1")}, ProgressParams{tok(0), J("2")}),
        before("log type first", LogMessageParams{MessageType_Error, "z"}, LogMessageParams{MessageType_Log, "a"}),
        before("show message actions absent", ShowMessageRequestParams{MessageType_Info, "m", std::nullopt},
               ShowMessageRequestParams{MessageType_Info, "m", std::vector<MessageActionItem>{}}),
        before("show message actions prefix",
               ShowMessageRequestParams{MessageType_Info, "m", std::vector<MessageActionItem>{{"x"}}},
               ShowMessageRequestParams{MessageType_Info, "m", std::vector<MessageActionItem>{{"x"}, {"y"}}}),
        before("show document external absent", ShowDocumentParams{Uri("u"), std::nullopt, true, std::nullopt},
               ShowDocumentParams{Uri("u"), false, std::nullopt, std::nullopt}),
        before("show document external false", ShowDocumentParams{Uri("u"), false, true, R(9, 9, 9, 9)},
               ShowDocumentParams{Uri("u"), true, std::nullopt, std::nullopt}),
        before("show document selection", ShowDocumentParams{Uri("u"), std::nullopt, std::nullopt, R(0, 0, 1, 0)},
               ShowDocumentParams{Uri("u"), std::nullopt, std::nullopt, R(0, 1, 0, 0)}),
        before("begin percentage absent", WorkDoneProgressBegin{{}, "t", std::nullopt, std::nullopt, std::nullopt},
               WorkDoneProgressBegin{{}, "t", std::nullopt, std::nullopt, UInt{0}}),
        before("report message", WorkDoneProgressReport{{}, std::nullopt, Text("Z"), std::nullopt},
               WorkDoneProgressReport{{}, std::nullopt, Text("a"), std::nullopt}),
        before("end message absent", WorkDoneProgressEnd{}, WorkDoneProgressEnd{{}, Text("")}),
        before("work done cancel token", WorkDoneProgressCancelParams{tok(hi)}, WorkDoneProgressCancelParams{tok("")}),
        before("edit changes absent first",
               WorkspaceEdit{std::nullopt, std::vector<DocumentChange>{}, std::nullopt},
               WorkspaceEdit{std::map<Uri, std::vector<TextEdit>>{}, std::nullopt, std::nullopt}),
        before("edit changes larger key after",
               WorkspaceEdit{std::map<Uri, std::vector<TextEdit>>{{Uri("a"), {}}}, std::nullopt, std::nullopt},
               WorkspaceEdit{std::map<Uri, std::vector<TextEdit>>{{Uri("a"), {}}, {Uri("b"), {}}}, std::nullopt, std::nullopt}),
        before("text document edit before create", changes(DocumentChange{InL(plainEdit)}),
               changes(DocumentChange{InR(InL(CreateFile{std::nullopt, {}, Uri(""), std::nullopt}))})),
        before("create before rename",
               changes(DocumentChange{InR(InL(CreateFile{ChangeAnnotationIdentifier{"z"}, {}, Uri("z"), std::nullopt}))}),
               changes(DocumentChange{InR(InR(InL(RenameFile{std::nullopt, {}, Uri(""), Uri(""), std::nullopt})))})),
        before("rename before delete",
               changes(DocumentChange{InR(InR(InL(RenameFile{std::nullopt, {}, Uri("z"), Uri("z"), std::nullopt})))}),
               changes(DocumentChange{InR(InR(InR(DeleteFile{std::nullopt, {}, Uri(""), std::nullopt})))})),
        before("plain edit before annotated", plainEdit, annotatedEdit),
        before("version number before null", TextDocumentEdit{ovid("u", hi), {}}, TextDocumentEdit{ovid("u", std::nullopt), {}}),
        before("create annotation absent", CreateFile{std::nullopt, {}, Uri("z"), std::nullopt},
               CreateFile{ChangeAnnotationIdentifier{""}, {}, Uri(""), std::nullopt}),
        before("create uri", CreateFile{std::nullopt, {}, Uri("a"), CreateFileOptions{true, true}},
               CreateFile{std::nullopt, {}, Uri("ab"), std::nullopt}),
        before("create options", CreateFile{std::nullopt, {}, Uri("a"), std::nullopt},
               CreateFile{std::nullopt, {}, Uri("a"), CreateFileOptions{}}),
        before("resource kind", ResourceOperation{"a", std::nullopt}, ResourceOperation{"ab", std::nullopt}),
        before("applied false first", ApplyWorkspaceEditResult{false, Text("z"), 9},
               ApplyWorkspaceEditResult{true, std::nullopt, std::nullopt}),
        before("failed change", ApplyWorkspaceEditResult{true, std::nullopt, 9},
               ApplyWorkspaceEditResult{true, std::nullopt, 10}),
        before("failed change top bit", ApplyWorkspaceEditResult{true, std::nullopt, 10},
               ApplyWorkspaceEditResult{true, std::nullopt, top}),
        before("rename files empty", RenameFilesParams{}, RenameFilesParams{{FileRename{"", ""}}}),
        before("folders added decide", WorkspaceFoldersChangeEvent{{}, {folder("z", "z")}},
               WorkspaceFoldersChangeEvent{{folder("a", "a")}, {}}),
        before("folders added prefix", WorkspaceFoldersChangeEvent{{folder("a", "a")}, {}},
               WorkspaceFoldersChangeEvent{{folder("a", "a"), folder("b", "b")}, {}}),
        before("config scope absent", ConfigurationItem{std::nullopt, Text("z")}, ConfigurationItem{Uri(""), std::nullopt}),
        before("config scope prefix", ConfigurationItem{Uri("a"), Text("z")}, ConfigurationItem{Uri("ab"), std::nullopt}),
        before("config section absent", ConfigurationItem{Uri("a"), std::nullopt}, ConfigurationItem{Uri("a"), Text("")}),
        before("config params reordered", ConfigurationParams{{ConfigurationItem{}, ConfigurationItem{Uri("a"), std::nullopt}}},
               ConfigurationParams{{ConfigurationItem{Uri("a"), std::nullopt}, ConfigurationItem{}}}),
        before("settings", DidChangeConfigurationParams{J(R"({"a":1})")}, DidChangeConfigurationParams{J(R"({"a":2})")}),
        before("watcher pattern before relative", watcher("z", WatchKind_Delete),
               FileSystemWatcher{GlobPattern{InR(RelativePattern{InL(folder("", "")), Pattern{""}})}, std::nullopt}),
        before("watcher folder base before uri",
               FileSystemWatcher{GlobPattern{InR(RelativePattern{InL(folder("z", "z")), Pattern{"z"}})}, std::nullopt},
               FileSystemWatcher{GlobPattern{InR(RelativePattern{InR(Uri("a")), Pattern{"a"}})}, std::nullopt}),
        before("watch kind absent", kinded(std::nullopt), kinded(WatchKind_Create)),
        before("watch kind create", kinded(WatchKind_Create), kinded(WatchKind_Change)),
        before("watch kind change", kinded(WatchKind_Change), kinded(WatchKind_Delete)),
        before("watch kind delete", kinded(WatchKind_Delete), kinded(WatchKind_Custom(0))),
        before("watch kind custom", kinded(WatchKind_Custom(1)), kinded(WatchKind_Custom(top))),
        before("file event uri first", FileEvent{Uri("a"), FileChangeType_Deleted}, FileEvent{Uri("ab"), FileChangeType_Created}),
        before("file event type", FileEvent{Uri("a"), FileChangeType_Created}, FileEvent{Uri("a"), FileChangeType_Deleted}),
        before("watched files prefix", DidChangeWatchedFilesParams{{FileEvent{Uri("a"), FileChangeType_Deleted}}},
               DidChangeWatchedFilesParams{{FileEvent{Uri("a"), FileChangeType_Deleted}, FileEvent{Uri("a"), FileChangeType_Created}}}),
        before("did change version signed", DidChangeTextDocumentParams{{Uri("u"), -1}, {whole("z")}},
               DidChangeTextDocumentParams{{Uri("u"), 0}, {}}),
        before("did change partial before whole", DidChangeTextDocumentParams{{Uri("u"), 0}, {partial(R(9, 9, 9, 9), 9, "z")}},
               DidChangeTextDocumentParams{{Uri("u"), 0}, {whole("")}}),
        before("partial length absent", TextDocumentContentChangePartial{R(0, 0, 0, 0), std::nullopt, "z"},
               TextDocumentContentChangePartial{R(0, 0, 0, 0), 0, ""}),
        before("partial text case", TextDocumentContentChangePartial{R(0, 0, 0, 0), 0, "B"},
               TextDocumentContentChangePartial{R(0, 0, 0, 0), 0, "a"}),
        before("close empty uri", DidCloseTextDocumentParams{tdi("")}, DidCloseTextDocumentParams{tdi("a")}),
        before("close high byte", DidCloseTextDocumentParams{tdi("az")}, DidCloseTextDocumentParams{tdi("a\x80")}),
        before("save text absent", DidSaveTextDocumentParams{tdi("u"), std::nullopt}, DidSaveTextDocumentParams{tdi("u"), Text("")}),
        before("will save uri first", WillSaveTextDocumentParams{tdi("a"), TextDocumentSaveReason_FocusOut},
               WillSaveTextDocumentParams{tdi("ab"), TextDocumentSaveReason_Manual}),
        before("will save manual", WillSaveTextDocumentParams{tdi("a"), TextDocumentSaveReason_Manual},
               WillSaveTextDocumentParams{tdi("a"), TextDocumentSaveReason_AfterDelay}),
        before("will save after delay", WillSaveTextDocumentParams{tdi("a"), TextDocumentSaveReason_AfterDelay},
               WillSaveTextDocumentParams{tdi("a"), TextDocumentSaveReason_FocusOut}),
        before("change registration selector first",
               TextDocumentChangeRegistrationOptions{Selector{InL(DocumentSelector{})}, TextDocumentSyncKind_Incremental},
               TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, TextDocumentSyncKind_None}),
        before("change registration kind",
               TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, TextDocumentSyncKind_None},
               TextDocumentChangeRegistrationOptions{Selector{InR(Null{})}, TextDocumentSyncKind_Full}),
        before("sync caps first field", caps(std::nullopt, true), caps(false, std::nullopt)),
        before("sync caps last field", caps(true, std::nullopt), caps(true, false)),
    };
    // A row tests the comparison in both directions and then the operators, so one that disagrees
    // with compare is caught even when the ordering itself is right. The pair is strictly ordered,
    // which is why equality and both forms of greater have to be false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.ab == std::strong_ordering::less);
        EXPECT_TRUE(c.ba == std::strong_ordering::greater);
        EXPECT_FALSE(c.equal);
        EXPECT_TRUE(c.less);
        EXPECT_FALSE(c.greater);
        EXPECT_TRUE(c.lessEqual);
        EXPECT_FALSE(c.greaterEqual);
    }
}

// max of two equal values is the second argument, min the first.
TEST(MessagesOrder, MaxMin) {
    // Addresses are compared, because equal values could not tell which argument came back. For
    // equal arguments std::max returns the first, so the qualified corvane::max is needed here:
    // with the standard function the first check would fail. The arguments are named constants, so
    // the references returned still refer to living objects.
    const InitializedParams i1{}, i2{};
    EXPECT_EQ(&corvane::max(i1, i2), &i2);
    EXPECT_EQ(&corvane::min(i1, i2), &i1);
    // p1 and p2 are equal but separate objects, and p3 is larger in its payload alone, the token
    // being the same. The last two checks of this group pass p3 first, so a result that merely
    // followed the argument position would fail one of them.
    const ProgressParams p1{tok(0), J(R"({"a":1})")}, p2{tok(0), J(R"({"a":1})")}, p3{tok(0), J(R"({"a":2})")};
    EXPECT_EQ(&corvane::max(p1, p2), &p2);
    EXPECT_EQ(&corvane::min(p1, p2), &p1);
    EXPECT_EQ(&corvane::max(p3, p1), &p3);
    EXPECT_EQ(&corvane::min(p3, p1), &p1);
    // Two edits with every field absent, which is equality without any contents to compare; the
    // tie still goes to the second argument for max and the first for min.
    const WorkspaceEdit w1{}, w2{};
    EXPECT_EQ(&corvane::max(w1, w2), &w2);
    EXPECT_EQ(&corvane::min(w1, w2), &w1);
    const DidCloseTextDocumentParams c1{tdi("a")}, c2{tdi("ab")};
    // The larger value is tried as second and then as first argument. Both must give c2, so
    // position matters for ties and for nothing else.
    EXPECT_EQ(&corvane::max(c1, c2), &c2);
    EXPECT_EQ(&corvane::max(c2, c1), &c2);
    EXPECT_EQ(&corvane::min(c2, c1), &c1);
}

// ---- generic view -------------------------------------------------------------------------

TEST(MessagesGeneric, FromTo) {
    // A record with a single field is viewed as that field itself, with no pair around it;
    // DeleteFilesParams below is the same case with a vector.
    static_assert(std::is_same_v<core::Rep<StaticRegistrationOptions>, std::optional<Text>>);
    // Fields are split into halves, the smaller half on the left, and each half is split again.
    // Five fields become two and three, and the three become one and two, which gives the nesting
    // here. The literal kind counts as a field and keeps its own type.
    static_assert(std::is_same_v<core::Rep<WorkDoneProgressBegin>,
                                 std::pair<std::pair<Lit<"begin">, Text>,
                                           std::pair<std::optional<Bool>, std::pair<std::optional<Text>, std::optional<UInt>>>>>);
    // Three fields split into one and two, so the type stands alone on the left and the message
    // and actions share the right.
    static_assert(std::is_same_v<core::Rep<ShowMessageRequestParams>,
                                 std::pair<MessageType, std::pair<Text, std::optional<std::vector<MessageActionItem>>>>>);
    // Four fields split evenly, two and two. Adding a fifth field to a record would move the
    // halves, so code that reaches into the view by first and second depends on the number of
    // fields.
    static_assert(std::is_same_v<core::Rep<TextDocumentSyncClientCapabilities>,
                                 std::pair<std::pair<std::optional<Bool>, std::optional<Bool>>,
                                           std::pair<std::optional<Bool>, std::optional<Bool>>>>);
    static_assert(std::is_same_v<core::Rep<TextDocumentContentChangePartial>,
                                 std::pair<Range, std::pair<std::optional<UInt>, Text>>>);
    static_assert(std::is_same_v<core::Rep<DeleteFilesParams>, std::vector<FileDelete>>);

    const WorkDoneProgressBegin begin{{}, "Indexing", true, std::nullopt, 5};
    // Following the split for five fields, the title is second in the left pair and the percentage
    // lies at second.second.second. The last of the three checks rebuilds the record from its view
    // and must give an equal one.
    EXPECT_EQ(from(begin).first.second, "Indexing");
    EXPECT_EQ(from(begin).second.second.second, std::optional<UInt>(5));
    EXPECT_EQ(to<WorkDoneProgressBegin>(from(begin)), begin);

    const ShowMessageRequestParams request{MessageType_Log, "m", std::vector<MessageActionItem>{{"a"}}};
    // The leading field is reached with a single first, since it has the left side of the view to
    // itself.
    EXPECT_EQ(from(request).first, MessageType_Log);
    EXPECT_EQ(to<ShowMessageRequestParams>(from(request)), request);

    const TextDocumentSyncClientCapabilities caps{std::nullopt, true, false, std::nullopt};
    // willSave is the second flag, hence the second of the left pair. It is the first flag
    // present, so reading dynamicRegistration by mistake would give an absent value and fail.
    EXPECT_EQ(from(caps).first.second, std::optional<Bool>(true));
    EXPECT_EQ(to<TextDocumentSyncClientCapabilities>(from(caps)), caps);

    // Nothing wraps the field of a one-field record, so the view is compared with a bare optional,
    // and the next line builds the record from such an optional directly.
    EXPECT_EQ(from(StaticRegistrationOptions{Text("x")}), std::optional<Text>("x"));
    EXPECT_EQ(to<StaticRegistrationOptions>(std::optional<Text>("x")), StaticRegistrationOptions{Text("x")});

    const DidChangeTextDocumentParams change{{Uri("u"), 1}, {whole("w")}};
    // The round trip also has to carry a nested record and a list of alternatives unchanged, not
    // just plain fields.
    EXPECT_EQ(to<DidChangeTextDocumentParams>(from(change)), change);
}

}  // namespace
