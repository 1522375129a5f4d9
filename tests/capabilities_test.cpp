// Capability records: file-operation and workspace-edit capabilities, file-operation and
// watched-files and configuration registration options, workspace options and folders, the
// window, show-message, regular-expression and stale-request capabilities, and
// WorkspaceClientCapabilities with the capability records it holds.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"
#include "test_support.hpp"

using namespace corvane;
using namespace corvane_test;

namespace {

using WCC = WorkspaceClientCapabilities;
using WEC = WorkspaceEditClientCapabilities;
using FOC = FileOperationClientCapabilities;

// A value of T with every field absent, changed by f.
template <class T, class F>
T with(F f) {
    // The empty braces value-initialise x, so an optional member starts out empty and a plain
    // boolean or list would start as false or empty. A case therefore names just the fields it is
    // about.
    T x{};
    // f must take its argument by reference, as the lambdas in the cases do with `WCC& w` or `WEC&
    // e`; a lambda taking a copy would compile and leave x unchanged. Calls nest: a workspace
    // record can be built with an edit record that came from an inner `with`.
    f(x);
    return x;
}

// The salt 0xcbf29ce484222325 with 0 and then the presence word mixed in: where the hash of
// a WorkspaceClientCapabilities whose `_applyEdit` is absent reaches a present `_workspaceEdit`.
constexpr std::uint64_t atWorkspaceEdit = 0xe8f8410e1c0eb9e2ULL;

// s with 0 mixed in n times: n absent optional values.
std::uint64_t zeros(std::uint64_t s, int n) {
    while (n-- > 0) s = mix(s, 0);
    // A count of zero or below skips the loop and gives s back unchanged. The steps cannot be
    // folded into one, since each mix starts from the result of the one before: `zeros(s, 2)` is
    // `mix(mix(s, 0), 0)`.
    return s;
}

// Hashes a bare list from a chosen salt by calling the list codec directly, without a record
// around it. The cases compare the result with `fin(word, count)`, where word is the running salt
// after the last element and count is the number of elements, so a list of one kind ends in
// `fin(..., 1)` and the full list of kinds in `fin(..., 26)`.
template <class T>
std::uint64_t listHash(std::uint64_t salt, const std::vector<T>& xs) {
    return core::Codec<std::vector<T>>::hash(salt, xs);
}

// Builds the kinds from their positions 0 to 25. These are not the wire numbers, which run from 1
// to 26 as in the `"valueSet":[1,26]` of the JSON cases. The hash mixes positions, so inserting or
// reordering enumerators changes the expected word for the whole list.
std::vector<SymbolKind> allSymbolKinds() {
    std::vector<SymbolKind> all;
    // The bound has to match the number of enumerators and the count 26 given to the list
    // finaliser in the hash case. The cast itself does no range check, so a larger bound would
    // silently produce values that name no kind.
    for (int i = 0; i < 26; ++i) all.push_back(static_cast<SymbolKind>(i));
    return all;
}

// Builds a filter from the two parts the cases vary. An absent scheme and an empty one are
// different inputs: the first mixes a single 0, the second the presence word followed by the empty
// text.
FileOperationFilter filter(std::optional<Text> scheme, Text glob) {
    // The two trailing absent members of the pattern still take part in the hash. They are the two
    // outer `mix(..., 0)` steps in the expected values of the registration cases, just inside the
    // list finaliser.
    return FileOperationFilter{std::move(scheme), FileOperationPattern{std::move(glob), std::nullopt, std::nullopt}};
}
// Builds a watcher whose glob is a plain pattern text, the left alternative of `GlobPattern`. The
// other alternative, an object with a base URI and a pattern, appears in the JSON cases.
FileSystemWatcher watcher(Text glob, std::optional<WatchKind> kind) {
    // `InL` accounts for the first 0 in the expected watcher hashes: `mix(S, 0)` is the tag of the
    // left alternative, then comes the glob text, then the kind. An absent kind adds one 0, a
    // present one adds the presence word and its own words.
    return FileSystemWatcher{GlobPattern{InL(Pattern{std::move(glob)})}, kind};
}

// ---- hashing ------------------------------------------------------------------------------

TEST(CapabilitiesHash, Vectors) {
    // Expected values are fixed words or the steps written out from S. An absent field mixes 0; a
    // present one mixes the presence word and then its value, with 0 or 1 for a boolean, so absent
    // and false differ. A tagged alternative mixes 0 for left or 1 for right before its payload.
    // Salt 0 with nothing present stays 0, whatever the number of fields. No record name enters
    // the hash: "options, folders empty" and "window, progress false" share 0x7513a93aa9f1cafb
    // because each mixes the presence word and then three zeros.
    const std::vector<HashCase> cases = {
        // WorkspaceEditClientCapabilities on its own.
        {"edit, all absent", hash(WEC{}), 0x2d0db40694cef54fULL},
        {"edit, all absent, salt 0", hashWithSalt(0, WEC{}), 0},
        {"edit, true/absent/text-only/false/grouped",
         hash(WEC{true, std::nullopt, FailureHandlingKind_TextOnlyTransactional, false,
                  ChangeAnnotationsSupportOptions{true}}),
         0xc4432077b04785d2ULL},
        {"edit, annotation support with its field absent",
         hash(with<WEC>([](WEC& e) { e._changeAnnotationSupport = ChangeAnnotationsSupportOptions{}; })),
         0xcbf4c8ab24eec0f6ULL},

        // The lists, each element hashed from the running salt, then the list finaliser.
        {"list of File", listHash(D, std::vector{SymbolKind_File}), fin(0xc70b7d317e33bf45ULL, 1)},
        {"list of Module", listHash(D, std::vector{SymbolKind_Module}), fin(0x6d979832135505d9ULL, 1)},
        {"list of Namespace", listHash(D, std::vector{SymbolKind_Namespace}), fin(0x028dd6b2e3a197b4ULL, 1)},
        {"list of TypeParameter", listHash(D, std::vector{SymbolKind_TypeParameter}), fin(0x13e9d5ca122dc901ULL, 1)},
        {"list of Deprecated", listHash(D, std::vector{SymbolTag_Deprecated}), fin(0xefd01f60ba992926ULL, 1)},
        {"list of Create", listHash(D, std::vector{ResourceOperationKind_Create}), fin(0xc70b7d317e33bf45ULL, 1)},
        {"list of Rename", listHash(D, std::vector{ResourceOperationKind_Rename}), fin(0x6d979832135505d9ULL, 1)},
        {"list of Delete", listHash(D, std::vector{ResourceOperationKind_Delete}), fin(0x028dd6b2e3a197b4ULL, 1)},
        {"list of all 26 kinds", listHash(D, allSymbolKinds()), fin(0x591aa92d0b9abcb8ULL, 26)},
        {"empty list", listHash(S, std::vector<SymbolTag>{}), fin(S, 0)},

        // FileOperationRegistrationOptions: its list of filters; an absent scheme is not an empty one.
        {"file registration, no filters", hashWithSalt(S, FileOperationRegistrationOptions{}), fin(S, 0)},
        {"file registration, scheme absent", hashWithSalt(S, FileOperationRegistrationOptions{{filter(std::nullopt, "g")}}),
         fin(mix(mix(th(mix(S, 0), "g"), 0), 0), 1)},
        {"file registration, scheme empty", hashWithSalt(S, FileOperationRegistrationOptions{{filter(Text(""), "g")}}),
         fin(mix(mix(th(th(mix(S, M), ""), "g"), 0), 0), 1)},

        // WorkspaceOptions and WorkspaceFoldersServerCapabilities.
        {"options, all absent", hash(WorkspaceOptions{}), 0xc70b7d317e33bf45ULL},
        {"options, all absent, salt 0", hashWithSalt(0, WorkspaceOptions{}), 0},
        {"options, folders empty", hash(WorkspaceOptions{WorkspaceFoldersServerCapabilities{}, std::nullopt}),
         0x7513a93aa9f1cafbULL},
        {"options, file operations empty", hash(WorkspaceOptions{std::nullopt, FileOperationOptions{}}),
         0x43f58312e8385ab4ULL},
        {"options, supported false", hash(WorkspaceOptions{WorkspaceFoldersServerCapabilities{false, std::nullopt}, {}}),
         0x8e19106e63d76189ULL},
        {"options, supported true", hash(WorkspaceOptions{WorkspaceFoldersServerCapabilities{true, std::nullopt}, {}}),
         0xb850762566f43b8aULL},
        {"options, notifications false",
         hash(WorkspaceOptions{WorkspaceFoldersServerCapabilities{std::nullopt, InR(false)}, {}}),
         0x30e653a4ea4845f6ULL},
        {"options, one empty registration",
         hashWithSalt(S, WorkspaceOptions{std::nullopt,
                                          with<FileOperationOptions>([](auto& o) { o._didCreate = FileOperationRegistrationOptions{}; })}),
         zeros(fin(mix(mix(mix(S, 0), M), M), 0), 5)},
        {"folders, all absent", hash(WorkspaceFoldersServerCapabilities{}), 0xc70b7d317e33bf45ULL},
        {"folders, supported true", hash(WorkspaceFoldersServerCapabilities{true, std::nullopt}), 0xe74e4f6686b4c00dULL},
        {"folders, notifications empty text",
         hashWithSalt(S, WorkspaceFoldersServerCapabilities{std::nullopt, InL(Text(""))}), th(mix(mix(mix(S, 0), M), 0), "")},

        // DidChangeWatchedFilesRegistrationOptions: kinds mix their positions, not wire values.
        {"watchers, none", hashWithSalt(S, DidChangeWatchedFilesRegistrationOptions{}), fin(S, 0)},
        {"watcher, kind absent", hashWithSalt(S, DidChangeWatchedFilesRegistrationOptions{{watcher("**", std::nullopt)}}),
         fin(mix(th(mix(S, 0), "**"), 0), 1)},
        {"watcher, Delete", hashWithSalt(S, DidChangeWatchedFilesRegistrationOptions{{watcher("**", WatchKind_Delete)}}),
         fin(mix(mix(mix(th(mix(S, 0), "**"), M), 2), 0), 1)},
        {"watcher, custom 1",
         hashWithSalt(S, DidChangeWatchedFilesRegistrationOptions{{watcher("**", WatchKind_Custom(1))}}),
         fin(mix(mix(mix(th(mix(S, 0), "**"), M), 3), 1), 1)},

        // DidChangeConfigurationRegistrationOptions.
        {"section absent", hashWithSalt(S, DidChangeConfigurationRegistrationOptions{}), mix(S, 0)},
        {"section empty text", hashWithSalt(S, DidChangeConfigurationRegistrationOptions{InL(Text(""))}),
         th(mix(mix(S, M), 0), "")},
        {"section empty list", hashWithSalt(S, DidChangeConfigurationRegistrationOptions{InR(std::vector<Text>{})}),
         fin(mix(mix(S, M), 1), 0)},
        {"section two texts", hashWithSalt(S, DidChangeConfigurationRegistrationOptions{InR(std::vector<Text>{"a", "b"})}),
         fin(th(th(mix(mix(S, M), 1), "a"), "b"), 2)},

        // Window, show-message, regular expressions, stale requests.
        {"window, all absent", hash(WindowClientCapabilities{}), 0x25e8787123a65baeULL},
        {"window, progress true", hash(WindowClientCapabilities{true, {}, {}}), 0x3a605d10c1de8512ULL},
        {"window, progress false", hash(WindowClientCapabilities{false, {}, {}}), 0x7513a93aa9f1cafbULL},
        {"window, show message empty", hash(WindowClientCapabilities{{}, ShowMessageRequestClientCapabilities{}, {}}),
         0x5d05e956d7a557b3ULL},
        {"window, show document true", hash(WindowClientCapabilities{{}, {}, ShowDocumentClientCapabilities{true}}),
         0x3eb43a41273110c9ULL},
        {"window, show document false", hash(WindowClientCapabilities{{}, {}, ShowDocumentClientCapabilities{false}}),
         0xb8c8fc5a7f31658cULL},
        {"show message, absent", hash(ShowMessageRequestClientCapabilities{}), 0xefd01f60ba992926ULL},
        {"show message, inner absent", hash(ShowMessageRequestClientCapabilities{ClientShowMessageActionItemOptions{}}),
         0xdc56b6a16a9622d1ULL},
        {"show message, false", hash(ShowMessageRequestClientCapabilities{ClientShowMessageActionItemOptions{false}}),
         0x07a82ad7303ad77fULL},
        {"show message, true", hash(ShowMessageRequestClientCapabilities{ClientShowMessageActionItemOptions{true}}),
         0x523a53f806930c27ULL},
        {"regex, no version", hashWithSalt(S, RegularExpressionsClientCapabilities{RegularExpressionEngineKind{"a"}, {}}),
         mix(th(S, "a"), 0)},
        {"regex, version", hashWithSalt(S, RegularExpressionsClientCapabilities{RegularExpressionEngineKind{"a"}, Text("1")}),
         th(mix(th(S, "a"), M), "1")},
        {"stale, false and none", hashWithSalt(S, StaleRequestSupportOptions{false, {}}), fin(mix(S, 0), 0)},
        {"stale, true and a, b", hashWithSalt(S, StaleRequestSupportOptions{true, {"a", "b"}}),
         fin(th(th(mix(S, 1), "a"), "b"), 2)},

        // WorkspaceClientCapabilities: the leading fields.
        {"workspace, all absent", hash(WCC{}), 0x2f6437f88ff86f21ULL},
        {"workspace, all absent, salt 0", hashWithSalt(0, WCC{}), 0},
        {"workspace, applyEdit false", hash(with<WCC>([](WCC& w) { w._applyEdit = false; })), 0xd2c4f22641cf5832ULL},
        {"workspace, applyEdit true", hash(with<WCC>([](WCC& w) { w._applyEdit = true; })), 0xd7ff01dfebc1e569ULL},
        {"workspace, applyEdit true, salt 0", hashWithSalt(0, with<WCC>([](WCC& w) { w._applyEdit = true; })),
         0x6cc4cec8904e64f8ULL},
        {"workspace, edit Undo, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._workspaceEdit = with<WEC>([](WEC& e) { e._failureHandling = FailureHandlingKind_Undo; }); })),
         0xe45ca26c65f3fe23ULL},
        {"workspace, configuration change false, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._didChangeConfiguration = DidChangeConfigurationClientCapabilities{false}; })),
         0x8f4143c5ede2de96ULL},
        {"workspace, every field present, records empty",
         hash(WCC{true, WEC{}, DidChangeConfigurationClientCapabilities{}, DidChangeWatchedFilesClientCapabilities{},
                  WorkspaceSymbolClientCapabilities{}, ExecuteCommandClientCapabilities{}, true, true,
                  SemanticTokensWorkspaceClientCapabilities{}, CodeLensWorkspaceClientCapabilities{}, FOC{},
                  InlineValueWorkspaceClientCapabilities{}, InlayHintWorkspaceClientCapabilities{},
                  DiagnosticWorkspaceClientCapabilities{}}),
         0x22d7b75e23619fd2ULL},
        // The salt from which the whole record's hash takes a present `_workspaceEdit`.
        {"salt at the workspace edit", mix(mix(D, 0), M), atWorkspaceEdit},

        // The watched-files capabilities.
        {"watched files, both absent",
         hash(with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{}; })),
         0xe897e0cd337c7b8eULL},
        {"watched files, first false",
         hash(with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{false, {}}; })),
         0xdc828be7b42887daULL},
        {"watched files, first true",
         hash(with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{true, {}}; })),
         0x865d95461b6ef116ULL},
        {"watched files, second true",
         hash(with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{{}, true}; })),
         0x8e97f39a60d2b9e2ULL},
        {"watched files, both absent, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{}; })),
         0xc51b719455bcb9b3ULL},
        {"watched files, first true, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{true, {}}; })),
         0x247f960c79b9704bULL},
        {"watched files, second true, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._didChangeWatchedFiles = DidChangeWatchedFilesClientCapabilities{{}, true}; })),
         0x9894b938d6aef224ULL},

        // The symbol capabilities.
        {"symbol, all absent", hash(with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{}; })),
         0x61f213e92ab51d38ULL},
        {"symbol, all absent, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{}; })), 0x8e65302ddccda7f9ULL},
        {"symbol, dynamic registration true",
         hash(with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{true, {}, {}, {}}; })),
         0x94d0cd07ad8c4b47ULL},
        {"symbol, dynamic registration false",
         hash(with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{false, {}, {}, {}}; })),
         0xb9c632de778a64ceULL},
        {"symbol, kinds without value set",
         hash(with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{{}, ClientSymbolKindOptions{}, {}, {}}; })),
         0xe3577b4fefac0071ULL},

        // The execute-command capabilities.
        {"execute command, field absent",
         hash(with<WCC>([](WCC& w) { w._executeCommand = ExecuteCommandClientCapabilities{}; })), 0x0d36ae8aab89cfb4ULL},
        {"execute command, false",
         hash(with<WCC>([](WCC& w) { w._executeCommand = ExecuteCommandClientCapabilities{false}; })), 0x762968796593263fULL},
        {"execute command, true",
         hash(with<WCC>([](WCC& w) { w._executeCommand = ExecuteCommandClientCapabilities{true}; })), 0x541208f40942bfd7ULL},
        {"execute command, true, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._executeCommand = ExecuteCommandClientCapabilities{true}; })),
         0x11d51c7a0e4cd22aULL},

        // The closing fields; a present `_fileOperations` mixes its presence word once.
        {"code lens, field absent", hash(with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{}; })),
         0x840164dcf63b9eaeULL},
        {"code lens, field absent, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{}; })),
         0xfd741e7cf3094512ULL},
        {"code lens, false", hash(with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{false}; })),
         0x296a200585e59a17ULL},
        {"code lens, false, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{false}; })),
         0x235680ec61870e09ULL},
        {"code lens, true", hash(with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{true}; })),
         0x7fea7b10d03cf085ULL},
        {"code lens, true, salt 0",
         hashWithSalt(0, with<WCC>([](WCC& w) { w._codeLens = CodeLensWorkspaceClientCapabilities{true}; })),
         0x323b28f1b98777dbULL},
        {"inline value, field absent",
         hash(with<WCC>([](WCC& w) { w._inlineValue = InlineValueWorkspaceClientCapabilities{}; })), 0x0d07d20ce49e87c1ULL},
        {"inline value, true",
         hash(with<WCC>([](WCC& w) { w._inlineValue = InlineValueWorkspaceClientCapabilities{true}; })), 0x0d4029dc2e44a1dfULL},
        {"code lens and inline value, true", hash(with<WCC>([](WCC& w) {
             // Sets two fields that are not neighbours. `_fileOperations` lies between them in
             // field order and stays absent, so one 0 is mixed after the words of the code lens
             // and before the presence word of the inline value.
             w._codeLens = CodeLensWorkspaceClientCapabilities{true};
             w._inlineValue = InlineValueWorkspaceClientCapabilities{true};
         })),
         0x2cc45d232a49744eULL},
        {"diagnostics, false",
         hash(with<WCC>([](WCC& w) { w._diagnostics = DiagnosticWorkspaceClientCapabilities{false}; })), 0x8b3e0cc76c199bbcULL},
        {"diagnostics, true",
         hash(with<WCC>([](WCC& w) { w._diagnostics = DiagnosticWorkspaceClientCapabilities{true}; })), 0x0b311f976286ff58ULL},
    };
    // EXPECT_EQ does not stop the test, so one run reports every row that differs. The actual
    // hashes were computed while the table was being built, which leaves the label as the only
    // hint to which input a row came from.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// A present `_workspaceEdit` from the salt the record's hash reaches it with: what the nested
// record's own hash gives there, and the whole record's hash.
TEST(CapabilitiesHash, WorkspaceEditInsideTheWorkspaceRecord) {
    // One edit record with two expected hashes, so that a difference can be placed. If step
    // matches and whole does not, the nested record hashes as expected and the change lies in how
    // the enclosing record goes on from it.
    struct Case {
        std::string label;
        WEC edit;
        // step is the nested record's hash when it starts from `atWorkspaceEdit`. whole is the
        // hash of a workspace record in which only this field is set: `_applyEdit` adds a 0 and
        // the field its presence word before the step, and the twelve absent fields after it add a
        // 0 each.
        std::uint64_t step, whole;
    };
    // Sets the failure handling alone. k is captured by value, and the inner lambda runs before
    // `failing` returns, so the result holds no reference to the argument.
    auto failing = [](FailureHandlingKind k) { return with<WEC>([k](WEC& e) { e._failureHandling = k; }); };
    // In the positional rows a bare `{}` stands for an empty optional, not for a present default
    // value. `WEC{{}, {}, {}, false, {}}` thus sets only the fourth field,
    // `_normalizesLineEndings`. Adding or moving a field in the record shifts the meaning of these
    // rows.
    const std::vector<Case> cases = {
        {"all five absent", WEC{}, 0x2a10ebc385e3fe7cULL, 0x6ddac48b87a117bfULL},
        {"documentChanges false", WEC{false, {}, {}, {}, {}}, 0xd1216778bda0aaafULL, 0x3c66ae74ea3c7436ULL},
        {"documentChanges true", WEC{true, {}, {}, {}, {}}, 0xf82c4954af630fbdULL, 0xe6dabb8c41378545ULL},
        {"Abort", failing(FailureHandlingKind_Abort), 0x0392715e5af631a1ULL, 0x7449526c7744f910ULL},
        {"Transactional", failing(FailureHandlingKind_Transactional), 0x46c2146405e56702ULL, 0x792e40b8e01c113fULL},
        {"TextOnlyTransactional", failing(FailureHandlingKind_TextOnlyTransactional), 0x45f1268995399166ULL,
         0x0b7a794cf427c4eeULL},
        {"Undo", failing(FailureHandlingKind_Undo), 0x410f2bfd43484638ULL, 0x4d1328c9e3eecb68ULL},
        {"normalizesLineEndings false", WEC{{}, {}, {}, false, {}}, 0x57ce4f16df773629ULL, 0x9508d72df342cfe9ULL},
        {"normalizesLineEndings true", WEC{{}, {}, {}, true, {}}, 0x0f5d23f272f3722bULL, 0xeaade27e45c27849ULL},
    };
    for (const auto& c : cases) {
        // The salt has to be `atWorkspaceEdit` here. The default salt would give the hash of a
        // standalone edit record, such as 0x2d0db40694cef54f for the empty one, instead of
        // 0x2a10ebc385e3fe7c.
        EXPECT_EQ(hashWithSalt(atWorkspaceEdit, c.edit), c.step) << c.label;
        // The same edit is placed in an otherwise empty workspace record and hashed from the
        // default salt. Capturing c by reference is enough, because `with` calls the lambda at
        // once and the assignment copies the edit.
        EXPECT_EQ(hash(with<WCC>([&](WCC& w) { w._workspaceEdit = c.edit; })), c.whole) << c.label;
    }
}

// A present `_fileOperations` mixes its presence word once, then its seven flags.
TEST(CapabilitiesHash, FileOperationsInsideTheWorkspaceRecord) {
    // One set of file operations with the hash of the workspace record that holds it. Unlike the
    // table for the workspace edit, this one has no hash of the nested record by itself; both
    // numbers belong to the enclosing record.
    struct Case {
        std::string label;
        FOC ops;
        std::uint64_t hashed;
        // Expected hash from salt 0, or empty where a row states none, as in the two rows that set
        // `_didDelete` alone. With salt 0 the ten absent fields in front leave the running value
        // at 0, so the presence word is the first step that changes it.
        std::optional<std::uint64_t> salt0;
    };
    // The positions are dynamic registration, did and will create, did and will rename, did and
    // will delete. With the same value in each, this row and the next cannot reveal two flags read
    // in the wrong order; the rows that set a single flag do that, since `_didDelete` alone and
    // `_willDelete` alone have different hashes.
    const FOC allTrue{true, true, true, true, true, true, true};
    const FOC allFalse{false, false, false, false, false, false, false};
    // For the first row the steps are ten zeros for the fields in front, the presence word once,
    // seven zeros for the flags and three zeros for the fields behind. An empty but present record
    // therefore differs from an absent one, and its hash from salt 0 is 0xe2133f51079b0036, not 0.
    // Mixing the presence word a second time would change each row.
    const std::vector<Case> cases = {
        {"all seven absent", FOC{}, 0x8e146e26bae1ccdbULL, 0xe2133f51079b0036ULL},
        {"willRename false", with<FOC>([](FOC& f) { f._willRename = false; }), 0x4f97d5ffda2443c2ULL, 0x985c617ff5d6d8bbULL},
        {"willRename true", with<FOC>([](FOC& f) { f._willRename = true; }), 0x7a278f08d6bdd64aULL, 0x3eaebaae4874363aULL},
        {"didDelete false", with<FOC>([](FOC& f) { f._didDelete = false; }), 0x0615e64c403382a7ULL, std::nullopt},
        {"didDelete true", with<FOC>([](FOC& f) { f._didDelete = true; }), 0x12167eecffd3e228ULL, std::nullopt},
        {"willDelete false", with<FOC>([](FOC& f) { f._willDelete = false; }), 0x83b725412d4c1989ULL, 0x6911d5c0970bc315ULL},
        {"willDelete true", with<FOC>([](FOC& f) { f._willDelete = true; }), 0x06a0423e62cda6c5ULL, 0xf7732e9d518f2a39ULL},
        {"didDelete and willDelete true", with<FOC>([](FOC& f) { f._didDelete = f._willDelete = true; }),
         0x10c6a141592fef5aULL, 0x31f15116cd1be6baULL},
        {"all seven true", allTrue, 0x1c78df1483b84c51ULL, 0x8699aad7d09a9016ULL},
        {"all seven false", allFalse, 0x4c41a505cbf197a3ULL, 0x8d0ce768305c926eULL},
    };
    for (const auto& c : cases) {
        // The record is built once and hashed from both salts, so the two expectations of a row
        // are about the same value.
        const WCC w = with<WCC>([&](WCC& x) { x._fileOperations = c.ops; });
        EXPECT_EQ(hash(w), c.hashed) << c.label;
        // Rows without a salt 0 value are skipped rather than compared with a default, since 0 is
        // itself a possible hash: it is what the wholly absent record gives from salt 0.
        if (c.salt0) EXPECT_EQ(hashWithSalt(0, w), *c.salt0) << c.label;
    }
    // With a code lens in front of it.
    const std::vector<std::pair<std::optional<Bool>, std::uint64_t>> withCodeLens = {
        {std::nullopt, 0x282b89068facc1adULL}, {false, 0x427e16229a7fc04bULL}, {true, 0xf12680b8056646afULL}};
    // Here the running value has already been changed by `_codeLens`, the field directly in front
    // of `_fileOperations`, when the presence word of the latter is mixed in. The three rows cover
    // the states of the refresh flag.
    for (const auto& [lens, expected] : withCodeLens) {
        // `lens = lens` gives the lambda a variable of its own. Before C++20 a structured binding
        // could not be captured by a lambda directly, and the init-capture avoids depending on
        // that.
        EXPECT_EQ(hash(with<WCC>([&, lens = lens](WCC& w) {
                      // An empty lens still makes `_codeLens` present, holding a record whose one
                      // field is absent. The first row is therefore not the same input as the "all
                      // seven absent" row of the table above, and its hash differs.
                      w._codeLens = CodeLensWorkspaceClientCapabilities{lens};
                      w._fileOperations = FOC{};
                  })),
                  expected);
    }
}

// A salt with all bits set times the presence word carries into the product's upper half.
// Expected values from an independent implementation of the mixing step.
TEST(CapabilitiesHash, FullWidthProduct) {
    // The largest 64-bit value, 2^64 - 1. Multiplied by a word w above 0 it gives (w - 1) * 2^64 +
    // (2^64 - w), so both halves of the 128-bit product are filled for w above 1. A multiplication
    // cut to 64 bits would lose the upper half.
    constexpr std::uint64_t ones = ~0ULL;
    // Checks the mixing step alone first. The two record hashes below begin with this very step,
    // so if this line fails they are expected to fail with it.
    EXPECT_EQ(mix(ones, M), 0xe9b1b81f18f7ac98ULL);
    // The steps are the presence word and 1 for `_dynamicRegistration`, then six zeros for the
    // remaining flags.
    EXPECT_EQ(hashWithSalt(ones, with<FOC>([](FOC& f) { f._dynamicRegistration = true; })), 0x39c4fd190c3fa107ULL);
    // This starts with the same two words as the line above and goes on with thirteen zeros
    // instead of six, one for each workspace field after `_applyEdit`. The two results differ only
    // through the number of trailing steps.
    EXPECT_EQ(hashWithSalt(ones, with<WCC>([](WCC& w) { w._applyEdit = true; })), 0xfa0c8dc3db6ebd81ULL);
}

// ---- rendering ----------------------------------------------------------------------------

const std::string allAbsentWorkspace =
    "WorkspaceClientCapabilities {_applyEdit = Nothing, _workspaceEdit = Nothing, _didChangeConfiguration = Nothing, "
    "_didChangeWatchedFiles = Nothing, _symbol = Nothing, _executeCommand = Nothing, _workspaceFolders = Nothing, "
    "_configuration = Nothing, _semanticTokens = Nothing, _codeLens = Nothing, _fileOperations = Nothing, "
    "_inlineValue = Nothing, _inlayHint = Nothing, _diagnostics = Nothing}";
// The text must end in the value of `_willDelete`: one rendering case cuts off the last eight
// characters, `Nothing}`, and appends `Just False}`. A new last field would make that case alter
// the wrong one. The string also serves as the nested part of the workspace rendering.
const std::string allAbsentFileOps =
    "FileOperationClientCapabilities {_dynamicRegistration = Nothing, _didCreate = Nothing, _willCreate = Nothing, "
    "_didRename = Nothing, _willRename = Nothing, _didDelete = Nothing, _willDelete = Nothing}";
// Compared both bare and wrapped in parentheses. Labels keep their leading underscore, fields are
// separated by a comma and a space, and there is no space just inside the braces.
const std::string allAbsentEdit =
    "WorkspaceEditClientCapabilities {_documentChanges = Nothing, _resourceOperations = Nothing, "
    "_failureHandling = Nothing, _normalizesLineEndings = Nothing, _changeAnnotationSupport = Nothing}";

// Guards the expected literals, not the renderer. They are joined from several pieces, and a space
// lost or doubled at a joint is hard to see; a wrong length shows it here before the longer
// comparisons are read.
TEST(CapabilitiesRender, Lengths) {
    // The sum is 33 for the type name, space and opening brace, 153 for the seven fields with ` =
    // Nothing`, 12 for the six separators and 1 for the closing brace.
    EXPECT_EQ(allAbsentFileOps.size(), 199u);
    // Counted in the same way: 33 + 147 + 8 + 1, with five fields and four separators.
    EXPECT_EQ(allAbsentEdit.size(), 189u);
    EXPECT_EQ(allAbsentWorkspace.size(), 391u);
}

// n characters of a rendering, from a field's label on.
std::string from(const std::string& label, std::size_t n, const std::string& text) {
    // The first occurrence of the label counts, so a label must not occur earlier in the text;
    // `_symbol` works because the field comes before the `_symbolKind` nested in it. A label that
    // is missing makes find return npos, and substr then throws std::out_of_range, so the test
    // fails instead of comparing an empty text. Passing npos as n takes everything to the end.
    return text.substr(text.find(label), n);
}

TEST(CapabilitiesRender, Texts) {
    // A symbol record with its four fields absent. Assigned to `_symbol` it makes the field
    // present, which renders as `Just (...)` around four times `Nothing` and not as a plain
    // `Nothing`.
    const WorkspaceSymbolClientCapabilities noSymbol{};
    // A record gets parentheses at precedence 11 and none at 10, at -1 or through `show`. Field
    // values are rendered without outer parentheses, hence `_engine = RegularExpressionEngineKind
    // "e"`, while the argument of `Just` is wrapped if it is a record or a tagged alternative:
    // `Just (InR True)` but `Just True` and `Just [...]`. List elements are separated by a comma
    // with no space, unlike the fields of a record.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {show(FOC{}), allAbsentFileOps},
        {at(11, FOC{}), "(" + allAbsentFileOps + ")"},
        {at(-1, FOC{}), allAbsentFileOps},
        {show(with<FOC>([](FOC& f) { f._willDelete = false; })),
         allAbsentFileOps.substr(0, allAbsentFileOps.size() - 8) + "Just False}"},
        {show(WEC{}), allAbsentEdit},
        {at(11, WEC{}), "(" + allAbsentEdit + ")"},
        {at(10, WEC{}), allAbsentEdit},
        {show(WEC{true, std::vector<ResourceOperationKind>{}, FailureHandlingKind_Undo, std::nullopt,
                  ChangeAnnotationsSupportOptions{false}}),
         "WorkspaceEditClientCapabilities {_documentChanges = Just True, _resourceOperations = Just [], "
         "_failureHandling = Just FailureHandlingKind_Undo, _normalizesLineEndings = Nothing, "
         "_changeAnnotationSupport = Just (ChangeAnnotationsSupportOptions {_groupsOnLabel = Just False})}"},
        {show(with<WEC>([](WEC& e) {
             // Rename stands before Create on purpose: the expected text has them in the same
             // order, which shows that the list is rendered as given and not sorted by position.
             e._resourceOperations = std::vector{ResourceOperationKind_Rename, ResourceOperationKind_Create};
         })),
         "WorkspaceEditClientCapabilities {_documentChanges = Nothing, _resourceOperations = Just "
         "[ResourceOperationKind_Rename,ResourceOperationKind_Create], _failureHandling = Nothing, "
         "_normalizesLineEndings = Nothing, _changeAnnotationSupport = Nothing}"},
        {show(FileOperationRegistrationOptions{}), "FileOperationRegistrationOptions {_filters = []}"},
        {at(11, FileOperationRegistrationOptions{}), "(FileOperationRegistrationOptions {_filters = []})"},
        {show(WorkspaceOptions{}), "WorkspaceOptions {_workspaceFolders = Nothing, _fileOperations = Nothing}"},
        {at(11, WorkspaceOptions{}), "(WorkspaceOptions {_workspaceFolders = Nothing, _fileOperations = Nothing})"},
        {show(WorkspaceOptions{std::nullopt, FileOperationOptions{}}),
         "WorkspaceOptions {_workspaceFolders = Nothing, _fileOperations = Just (FileOperationOptions {_didCreate = "
         "Nothing, _willCreate = Nothing, _didRename = Nothing, _willRename = Nothing, _didDelete = Nothing, "
         "_willDelete = Nothing})}"},
        {show(WorkspaceFoldersServerCapabilities{}),
         "WorkspaceFoldersServerCapabilities {_supported = Nothing, _changeNotifications = Nothing}"},
        {show(WorkspaceFoldersServerCapabilities{false, InL(Text("id"))}),
         "WorkspaceFoldersServerCapabilities {_supported = Just False, _changeNotifications = Just (InL \"id\")}"},
        {at(11, WorkspaceFoldersServerCapabilities{std::nullopt, InR(true)}),
         "(WorkspaceFoldersServerCapabilities {_supported = Nothing, _changeNotifications = Just (InR True)})"},
        {show(DidChangeWatchedFilesRegistrationOptions{}), "DidChangeWatchedFilesRegistrationOptions {_watchers = []}"},
        {at(11, DidChangeWatchedFilesRegistrationOptions{}),
         "(DidChangeWatchedFilesRegistrationOptions {_watchers = []})"},
        {show(DidChangeConfigurationRegistrationOptions{}), "DidChangeConfigurationRegistrationOptions {_section = Nothing}"},
        {at(11, DidChangeConfigurationRegistrationOptions{}),
         "(DidChangeConfigurationRegistrationOptions {_section = Nothing})"},
        {show(DidChangeConfigurationRegistrationOptions{InR(std::vector<Text>{"a", "b"})}),
         "DidChangeConfigurationRegistrationOptions {_section = Just (InR [\"a\",\"b\"])}"},
        {show(DidChangeConfigurationRegistrationOptions{InR(std::vector<Text>{})}),
         "DidChangeConfigurationRegistrationOptions {_section = Just (InR [])}"},
        {show(WindowClientCapabilities{}),
         "WindowClientCapabilities {_workDoneProgress = Nothing, _showMessage = Nothing, _showDocument = Nothing}"},
        {at(11, WindowClientCapabilities{}),
         "(WindowClientCapabilities {_workDoneProgress = Nothing, _showMessage = Nothing, _showDocument = Nothing})"},
        {show(ShowMessageRequestClientCapabilities{}), "ShowMessageRequestClientCapabilities {_messageActionItem = Nothing}"},
        {show(ShowMessageRequestClientCapabilities{ClientShowMessageActionItemOptions{true}}),
         "ShowMessageRequestClientCapabilities {_messageActionItem = Just (ClientShowMessageActionItemOptions "
         "{_additionalPropertiesSupport = Just True})}"},
        {show(RegularExpressionsClientCapabilities{RegularExpressionEngineKind{"ECMAScript"}, Text("ES2020")}),
         "RegularExpressionsClientCapabilities {_engine = RegularExpressionEngineKind \"ECMAScript\", "
         "_version = Just \"ES2020\"}"},
        {at(11, RegularExpressionsClientCapabilities{RegularExpressionEngineKind{"e"}, std::nullopt}),
         "(RegularExpressionsClientCapabilities {_engine = RegularExpressionEngineKind \"e\", _version = Nothing})"},
        {show(StaleRequestSupportOptions{true, {"a", "b"}}),
         "StaleRequestSupportOptions {_cancel = True, _retryOnContentModified = [\"a\",\"b\"]}"},
        {at(11, StaleRequestSupportOptions{false, {}}),
         "(StaleRequestSupportOptions {_cancel = False, _retryOnContentModified = []})"},
        {show(WCC{}), allAbsentWorkspace},
        {at(11, WCC{}), "(" + allAbsentWorkspace + ")"},
        {at(-1, WCC{}), allAbsentWorkspace},
        {show(with<WCC>([](WCC& w) { w._applyEdit = true; })),
         std::string(allAbsentWorkspace).replace(allAbsentWorkspace.find("Nothing"), 7, "Just True")},
        {from("_workspaceFolders", 80, show(with<WCC>([](WCC& w) {
             // Two neighbouring booleans get opposite values, so rendering one in the place of the
             // other would show. The 80 characters taken from the text end inside the next field,
             // after the `No` of `Nothing`, which also fixes the separators around both.
             w._workspaceFolders = false;
             w._configuration = true;
         }))),
         "_workspaceFolders = Just False, _configuration = Just True, _semanticTokens = No"},
        {from("_symbol", std::string::npos, show(with<WCC>([&](WCC& w) { w._symbol = noSymbol; }))),
         "_symbol = Just (WorkspaceSymbolClientCapabilities {_dynamicRegistration = Nothing, _symbolKind = Nothing, "
         "_tagSupport = Nothing, _resolveSupport = Nothing})" + allAbsentWorkspace.substr(allAbsentWorkspace.find(", _executeCommand"))},
        {from("_fileOperations", std::string::npos, show(with<WCC>([](WCC& w) { w._fileOperations = FOC{}; }))),
         "_fileOperations = Just (" + allAbsentFileOps + "), _inlineValue = Nothing, _inlayHint = Nothing, "
                                                          "_diagnostics = Nothing}"},
        {from("_diagnostics", std::string::npos,
              at(11, with<WCC>([](WCC& w) { w._diagnostics = DiagnosticWorkspaceClientCapabilities{true}; }))),
         "_diagnostics = Just (DiagnosticWorkspaceClientCapabilities {_refreshSupport = Just True})})"},
        {showList(std::vector<WCC>{}), "[]"},
        {showList(std::vector<WCC>{WCC{}, WCC{}}), "[" + allAbsentWorkspace + "," + allAbsentWorkspace + "]"},
    };
    // These rows carry no label. A failure prints both texts, and the type name at their start, or
    // the field name for the cases that use `from`, tells which row it was.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Checks that rendering appends to the caller's string. The text already there must survive, and
// nothing such as a space or line break may follow the closing parenthesis.
TEST(CapabilitiesRender, TailFollowsDirectly) {
    std::string out = "<";
    // Precedence 11 is used so that the parentheses are part of what is appended: the opening one
    // has to land after the existing `<`, not at the start of the string.
    showsPrec(out, 11, WCC{});
    out += ">";
    EXPECT_EQ(out, "<(" + allAbsentWorkspace + ")>");
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(CapabilitiesJson, DecodeThenEncode) {
    // Rows with one text expect the encoder to give back the same JSON; rows with two state what
    // is left after decoding. Absent fields are left out and not written as null, while false, an
    // empty text, an empty list and an empty nested object are present values and are kept.
    // Unknown members are dropped both at the top and inside nested records, as
    // `snippetEditSupport` is within `workspaceEdit`. A field sent as null also disappears, so
    // `"symbol":{"symbolKind":null}` comes back as `"symbol":{}`.
    const std::vector<JsonCase> cases = {
        jc<FOC>("{}"),
        jc<FOC>(R"({"didCreate":false,"didDelete":true,"didRename":false,"dynamicRegistration":true,)"
                R"("willCreate":true,"willDelete":false,"willRename":true})"),
        jc<WEC>("{}"),
        jc<WEC>(R"({"resourceOperations":[]})"),
        jc<WEC>(R"({"failureHandling":"abort"})"),
        jc<WEC>(R"({"failureHandling":"transactional"})"),
        jc<WEC>(R"({"failureHandling":"textOnlyTransactional"})"),
        jc<WEC>(R"({"failureHandling":"undo"})"),
        jc<WEC>(R"({"changeAnnotationSupport":{"groupsOnLabel":true},"documentChanges":true,)"
                R"("failureHandling":"textOnlyTransactional","normalizesLineEndings":true,)"
                R"("resourceOperations":["create","rename","delete"]})"),
        // Members newer than these types are not kept.
        jc<WEC>(R"({"documentChanges":true,"metadataSupport":true,"snippetEditSupport":true})",
                R"({"documentChanges":true})"),
        jc<FileOperationRegistrationOptions>(R"({"filters":[]})"),
        jc<FileOperationRegistrationOptions>(R"({"filters":[],"other":1})", R"({"filters":[]})"),
        jc<FileOperationRegistrationOptions>(
            R"({"filters":[{"pattern":{"glob":"**","matches":"folder"},"scheme":"file"},{"pattern":{"glob":"*"}}]})"),
        jc<WorkspaceOptions>("{}"),
        jc<WorkspaceOptions>(R"({"other":{}})", "{}"),
        jc<WorkspaceOptions>(R"({"fileOperations":{}})"),
        jc<WorkspaceOptions>(R"({"fileOperations":{"didCreate":{"filters":[]},"willRename":{"filters":[)"
                             R"({"pattern":{"glob":"**/*.ts","matches":"file"},"scheme":"file"}]}},)"
                             R"("workspaceFolders":{"changeNotifications":true,"supported":true}})"),
        jc<WorkspaceFoldersServerCapabilities>("{}"),
        jc<WorkspaceFoldersServerCapabilities>(R"({"supported":false})"),
        jc<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":""})"),
        jc<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":"true"})"),
        jc<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":false})"),
        jc<DidChangeWatchedFilesRegistrationOptions>(R"({"watchers":[]})"),
        jc<DidChangeWatchedFilesRegistrationOptions>(R"({"watchers":[],"x":null})", R"({"watchers":[]})"),
        jc<DidChangeWatchedFilesRegistrationOptions>(
            R"({"watchers":[{"globPattern":"**/a.json","kind":7},{"globPattern":{"baseUri":"file:///b","pattern":"**"}}]})"),
        jc<DidChangeConfigurationRegistrationOptions>("{}"),
        jc<DidChangeConfigurationRegistrationOptions>(R"({"other":1})", "{}"),
        jc<DidChangeConfigurationRegistrationOptions>(R"({"section":""})"),
        jc<DidChangeConfigurationRegistrationOptions>(R"({"section":[]})"),
        jc<DidChangeConfigurationRegistrationOptions>(R"({"section":["a","b"]})"),
        jc<WindowClientCapabilities>("{}"),
        jc<WindowClientCapabilities>(R"({"workDoneProgress":false})"),
        jc<WindowClientCapabilities>(R"({"workDoneProgress":false,"unknown":[1]})", R"({"workDoneProgress":false})"),
        jc<WindowClientCapabilities>(R"({"showDocument":{"support":false},"showMessage":{"messageActionItem":)"
                                     R"({"additionalPropertiesSupport":false}},"workDoneProgress":true})"),
        jc<ShowMessageRequestClientCapabilities>("{}"),
        jc<ShowMessageRequestClientCapabilities>(R"({"messageActionItem":{}})"),
        jc<RegularExpressionsClientCapabilities>(R"({"engine":"ECMAScript"})"),
        jc<RegularExpressionsClientCapabilities>(R"({"engine":"ECMAScript","version":"ES2020"})"),
        jc<StaleRequestSupportOptions>(R"({"cancel":false,"retryOnContentModified":[]})"),
        jc<StaleRequestSupportOptions>(R"({"cancel":true,"retryOnContentModified":["textDocument/semanticTokens/full"]})"),
        jc<WCC>("{}"),
        jc<WCC>(R"({"applyEdit":false})"),
        jc<WCC>(R"({"symbol":{}})"),
        jc<WCC>(R"({"codeLens":{},"diagnostics":{"refreshSupport":true},"didChangeConfiguration":{},)"
                R"("didChangeWatchedFiles":{"dynamicRegistration":true,"relativePatternSupport":false},)"
                R"("executeCommand":{"dynamicRegistration":false},"fileOperations":{"willDelete":true},)"
                R"("inlayHint":{"refreshSupport":false},"inlineValue":{},"semanticTokens":{"refreshSupport":true},)"
                R"("symbol":{"resolveSupport":{"properties":["location.range"]},"symbolKind":{"valueSet":[1,26]},)"
                R"("tagSupport":{"valueSet":[1]}},"workspaceFolders":true,"configuration":false,"applyEdit":true,)"
                R"("workspaceEdit":{"resourceOperations":["delete"]}})"),
        // Real clients send null for capability members that admit none, and members newer
        // than these types: both read as absent.
        jc<WCC>(R"({"applyEdit":null,"workspaceEdit":{"failureHandling":null,"documentChanges":true,)"
                R"("snippetEditSupport":true},"foldingRange":{"refreshSupport":true},)"
                R"("textDocumentContent":{"dynamicRegistration":true},"symbol":{"symbolKind":null}})",
                R"({"symbol":{},"workspaceEdit":{"documentChanges":true}})"),
    };
    expectJsonCases(cases);
}

// Compares decoded values with values built in C++. A round trip through JSON cannot show which
// alternative the decoder chose or whether two different values share one encoding; equality of
// the decoded value can.
TEST(CapabilitiesJson, DecodedValues) {
    // A JSON string is the text alternative, a boolean the boolean one.
    EXPECT_EQ(decode<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":"true"})").value(),
              (WorkspaceFoldersServerCapabilities{std::nullopt, InL(Text("true"))}));
    // The parentheses around the expected value are needed: the preprocessor does not treat braces
    // as grouping, so the comma between the two members would otherwise split the macro's
    // argument.
    EXPECT_EQ(decode<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":true})").value(),
              (WorkspaceFoldersServerCapabilities{std::nullopt, InR(true)}));
    // A single section name is decoded into the text alternative as it stands. It is not turned
    // into a list with one element, so the value differs from the one decoded from `["a"]`.
    EXPECT_EQ(decode<DidChangeConfigurationRegistrationOptions>(R"({"section":"a"})").value(),
              DidChangeConfigurationRegistrationOptions{InL(Text("a"))});
    // An array selects the list alternative even with a single element. Code that reads `_section`
    // has to handle both forms.
    EXPECT_EQ(decode<DidChangeConfigurationRegistrationOptions>(R"({"section":["a"]})").value(),
              DidChangeConfigurationRegistrationOptions{InR(std::vector<Text>{"a"})});

    // A present empty list is kept apart from an absent one.
    const WEC emptyOps = decode<WEC>(R"({"resourceOperations":[]})").value();
    // The member was sent, so the optional must be engaged although its list holds nothing.
    // Reading an empty list as absent would lose what the client stated.
    EXPECT_TRUE(emptyOps._resourceOperations.has_value());
    // Equality has to see the same distinction. Comparing only list contents, with absent taken as
    // empty, would make these two equal.
    EXPECT_NE(emptyOps, WEC{});

    // A custom kind holding a known value writes like the named member, and reads back as it.
    const auto create = DidChangeWatchedFilesRegistrationOptions{{watcher("**", WatchKind_Create)}};
    // `WatchKind_Custom(1)` holds the number that `WatchKind_Create` has on the wire. The lines
    // below check where the two are told apart, in comparison and hash, and where they are not, in
    // JSON.
    const auto custom1 = DidChangeWatchedFilesRegistrationOptions{{watcher("**", WatchKind_Custom(1))}};
    EXPECT_NE(create, custom1);
    // A custom kind sorts after the named one although the numbers are equal, because the
    // alternative is compared before any payload.
    EXPECT_LT(create, custom1);
    // Unequal hashes fit the unequal values. For a custom kind the hash takes position 3 and then
    // the number held, as the "watcher, custom 1" vector spells out.
    EXPECT_NE(hash(create), hash(custom1));
    // The encoder writes just the number, so two unequal values have one encoding. JSON output
    // must not be used to decide whether two registrations are equal.
    EXPECT_EQ(toJSON(create), toJSON(custom1));
    // Decoding prefers the named member, so custom1 does not survive a round trip: it returns as
    // `WatchKind_Create`. Anything that compares a value with its decoded copy has to allow for
    // this.
    EXPECT_EQ(parseJSON<DidChangeWatchedFilesRegistrationOptions>(toJSON(custom1)).value(), create);
}

// Makes the failure case for a record decoder that is given something other than an object.
// encountered is the JSON type name as the message spells it, such as `Array` or `Null`. No path
// is passed, since the failure is at the root.
template <class T>
FailCase notObject(std::string input, std::string encountered) {
    // The type name comes from `Meta<T>`, so the cases need not repeat it. For
    // `notObject<WEC>("null", "Null")` the text is `parsing WorkspaceEditClientCapabilities
    // failed, expected Object, but encountered Null`. The explicit std::string makes the name
    // usable with `+` between the literals.
    return fc<T>(input, "parsing " + std::string(Meta<T>::name) + " failed, expected Object, but encountered " + encountered);
}

TEST(CapabilitiesJson, Failures) {
    // Shared by the cases that put a text where a boolean belongs. Several of them hold a second
    // wrong member as well, so the path given with this message decides whether the right one was
    // reported.
    const std::string boolFromString = "parsing Bool failed, expected Boolean, but encountered String";
    // The third argument is the path of the failure. A missing key is reported at the object that
    // lacks it, so an empty `showDocument` gives `$.showDocument`, not a path ending in `support`.
    // A wrong list element adds its index, as in `$.retryOnContentModified[1]`, but under a field
    // with two alternatives the path stops at the field: the bad element of `section` gives
    // `$.section`. Decoding ends at the first failure in declaration order. Null is refused for a
    // required member such as `cancel`, unlike for an optional one.
    const std::vector<FailCase> cases = {
        notObject<FOC>("[]", "Array"),
        notObject<WEC>("null", "Null"),
        notObject<WEC>("\"x\"", "String"),
        notObject<FileOperationRegistrationOptions>("[]", "Array"),
        notObject<FileOperationRegistrationOptions>("null", "Null"),
        notObject<WorkspaceOptions>("1", "Number"),
        notObject<WorkspaceFoldersServerCapabilities>("[]", "Array"),
        notObject<DidChangeWatchedFilesRegistrationOptions>("null", "Null"),
        notObject<DidChangeConfigurationRegistrationOptions>("true", "Boolean"),
        notObject<WindowClientCapabilities>("[]", "Array"),
        notObject<ShowMessageRequestClientCapabilities>("[]", "Array"),
        notObject<RegularExpressionsClientCapabilities>("\"ECMAScript\"", "String"),
        notObject<StaleRequestSupportOptions>("false", "Boolean"),
        notObject<WCC>("[]", "Array"),
        notObject<WCC>("null", "Null"),

        // Wire texts match exactly; a number is not a text.
        fc<WEC>(R"({"failureHandling":"Undo"})", "unrecognized enum value \"Undo\"", "$.failureHandling"),
        fc<WEC>(R"({"failureHandling":1})", "parsing Text failed, expected String, but encountered Number",
                "$.failureHandling"),
        fc<WEC>(R"({"resourceOperations":["move"]})", "unrecognized enum value \"move\"", "$.resourceOperations[0]"),
        // Members are read in declaration order, wherever they stand in the text.
        fc<WEC>(R"({"changeAnnotationSupport":5,"documentChanges":"x"})", boolFromString, "$.documentChanges"),
        fc<FOC>(R"({"willDelete":1,"dynamicRegistration":"x"})", boolFromString, "$.dynamicRegistration"),

        fc<FileOperationRegistrationOptions>("{}", "key \"filters\" not found"),
        fc<FileOperationRegistrationOptions>(R"({"filters":{}})", "parsing [] failed, expected Array, but encountered Object",
                                             "$.filters"),
        fc<WorkspaceOptions>(R"({"fileOperations":5,"workspaceFolders":[]})",
                             "parsing WorkspaceFoldersServerCapabilities failed, expected Object, but encountered Array",
                             "$.workspaceFolders"),
        fc<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":5,"supported":"yes"})", boolFromString,
                                               "$.supported"),
        fc<WorkspaceFoldersServerCapabilities>(R"({"changeNotifications":5})", "", "$.changeNotifications"),
        fc<DidChangeWatchedFilesRegistrationOptions>("{}", "key \"watchers\" not found"),
        fc<DidChangeWatchedFilesRegistrationOptions>(R"({"watchers":null})",
                                                     "parsing [] failed, expected Array, but encountered Null", "$.watchers"),
        fc<DidChangeConfigurationRegistrationOptions>(R"({"section":5})", "", "$.section"),
        fc<DidChangeConfigurationRegistrationOptions>(R"({"section":["a",1]})", "", "$.section"),
        fc<WindowClientCapabilities>(R"({"showMessage":[],"workDoneProgress":"x"})", boolFromString, "$.workDoneProgress"),
        fc<WindowClientCapabilities>(R"({"showDocument":{}})", "key \"support\" not found", "$.showDocument"),
        fc<RegularExpressionsClientCapabilities>("{}", "key \"engine\" not found"),
        fc<RegularExpressionsClientCapabilities>(R"({"engine":1,"version":2})",
                                                 "parsing Text failed, expected String, but encountered Number", "$.engine"),
        fc<StaleRequestSupportOptions>(R"({"retryOnContentModified":[]})", "key \"cancel\" not found"),
        fc<StaleRequestSupportOptions>(R"({"cancel":true})", "key \"retryOnContentModified\" not found"),
        fc<StaleRequestSupportOptions>(R"({"cancel":null,"retryOnContentModified":[]})",
                                       "parsing Bool failed, expected Boolean, but encountered Null", "$.cancel"),
        fc<StaleRequestSupportOptions>(R"({"cancel":true,"retryOnContentModified":"a"})",
                                       "parsing [] failed, expected Array, but encountered String",
                                       "$.retryOnContentModified"),
        fc<StaleRequestSupportOptions>(R"({"cancel":true,"retryOnContentModified":["a",1]})",
                                       "parsing Text failed, expected String, but encountered Number",
                                       "$.retryOnContentModified[1]"),
        fc<WCC>(R"({"applyEdit":"yes"})", boolFromString, "$.applyEdit"),
        fc<WCC>(R"({"diagnostics":5,"workspaceEdit":5})",
                "parsing WorkspaceEditClientCapabilities failed, expected Object, but encountered Number",
                "$.workspaceEdit"),
        fc<WCC>(R"({"symbol":{"tagSupport":{}}})", "key \"valueSet\" not found", "$.symbol.tagSupport"),
    };
    expectFailures(cases);
}

// ---- order --------------------------------------------------------------------------------

// Each value orders strictly before the next.
template <class T>
void expectAscending(const std::string& label, const std::vector<T>& xs) {
    // Written as `i + 1 < size` because size is unsigned: `size - 1` on an empty list would wrap
    // to the largest value and the loop would read past the end. Lists with fewer than two values
    // check nothing. Only neighbours are compared, so n values give n - 1 pairs.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // The trace adds the list's label and the pair's index to each failure in this pass; `#2`
        // means the third value against the fourth. It ends with the scope, so the indexes do not
        // pile up.
        SCOPED_TRACE(label + " #" + std::to_string(i));
        // Bound by reference, so no record is copied for the comparisons.
        const T &a = xs[i], &b = xs[i + 1];
        // The three-way comparison is checked in both directions. One direction alone would not
        // notice an ordering that answers less whichever way round it is asked.
        EXPECT_EQ(compare(a, b), std::strong_ordering::less);
        EXPECT_EQ(compare(b, a), std::strong_ordering::greater);
        EXPECT_NE(a, b);
        // The operators are checked apart from `compare` because callers may use either, and the
        // two must agree. These four have to hold and the four on the next line must not, which
        // covers both argument orders of each operator.
        EXPECT_TRUE(a < b && b > a && a <= b && b >= a);
        EXPECT_FALSE(b < a || a > b || b <= a || a >= b);
    }
}

// Each list is written in the order expected of the type. The common rules are that fields are
// compared in declaration order and the first difference decides, that absent comes before
// present, and that enumerators and alternatives are compared by position before any payload.
TEST(CapabilitiesOrder, Ascending) {
    // `ops({})` passes an empty list and so gives a present, empty field, which must sort after
    // `WEC{}`, where the field is absent.
    auto ops = [](std::vector<ResourceOperationKind> l) { return with<WEC>([&](WEC& e) { e._resourceOperations = l; }); };
    auto failing = [](FailureHandlingKind k) { return with<WEC>([k](WEC& e) { e._failureHandling = k; }); };
    // Lists compare element by element, and length matters only when one is the start of the
    // other. So [Create] comes before [Create, Create], but [Create, Rename] comes before [Rename,
    // Create] because their first elements already differ.
    expectAscending<WEC>("resource operations",
                         {WEC{}, ops({}), ops({ResourceOperationKind_Create}),
                          ops({ResourceOperationKind_Create, ResourceOperationKind_Create}),
                          ops({ResourceOperationKind_Create, ResourceOperationKind_Rename}),
                          ops({ResourceOperationKind_Rename, ResourceOperationKind_Create})});
    // The wire texts would give another order: `textOnlyTransactional` sorts before
    // `transactional` alphabetically, whereas by position Transactional comes first.
    expectAscending<WEC>("failure handling by position, not wire text",
                         {failing(FailureHandlingKind_Abort), failing(FailureHandlingKind_Transactional),
                          failing(FailureHandlingKind_TextOnlyTransactional), failing(FailureHandlingKind_Undo)});
    // The smaller record has later fields that are present and large, while those of the greater
    // one are absent. It still sorts first, since false against true in `_documentChanges` settles
    // the matter before the others are looked at.
    expectAscending<WEC>("the first field decides",
                         {WEC{false, std::vector{ResourceOperationKind_Delete}, FailureHandlingKind_Undo, true,
                              ChangeAnnotationsSupportOptions{true}},
                          WEC{true, {}, {}, {}, {}}});
    // Three levels of one nested option: the record is absent, the record is present with its
    // field absent, and the field is false. Treating the first two as equal would fail the first
    // pair.
    expectAscending<WEC>("annotation support",
                         {WEC{}, with<WEC>([](WEC& e) { e._changeAnnotationSupport = ChangeAnnotationsSupportOptions{}; }),
                          with<WEC>([](WEC& e) { e._changeAnnotationSupport = ChangeAnnotationsSupportOptions{false}; })});
    // An absent flag is its own lowest state and not another way to say false, although a client
    // may mean the same by both.
    expectAscending<FOC>("absent, false, true",
                         {FOC{}, with<FOC>([](FOC& f) { f._dynamicRegistration = false; }),
                          with<FOC>([](FOC& f) { f._dynamicRegistration = true; })});
    // `_cancel` is compared before the list, so true with an empty list comes after false with any
    // of the lists here. Within false, ["a", "b"] sorts before ["b"] although it is longer.
    expectAscending<StaleRequestSupportOptions>(
        "stale requests", {{false, {}}, {false, {"a"}}, {false, {"a", "b"}}, {false, {"b"}}, {true, {}}});
    // Takes both parts by value and moves them into the record. An empty `{}` for the version
    // means none was given.
    auto regex = [](Text engine, std::optional<Text> version) {
        return RegularExpressionsClientCapabilities{RegularExpressionEngineKind{std::move(engine)}, std::move(version)};
    };
    // The engine name decides first and is compared by character code, so "B" comes before "a".
    // The version counts only between equal names: "a" with version "2" still sorts before "ab"
    // with none. A missing version comes before a present one.
    expectAscending<RegularExpressionsClientCapabilities>(
        "regular expressions",
        {regex("B", {}), regex("a", {}), regex("a", Text("1")), regex("a", Text("2")), regex("ab", {}), regex("b", {})});
    // `_supported` is the first field, so all rows without it come before the rows that have it,
    // whatever their notifications hold. Within `_changeNotifications` the text alternative
    // precedes the boolean one, which puts the text "true" before the boolean false.
    expectAscending<WorkspaceFoldersServerCapabilities>(
        "workspace folders",
        {{}, {std::nullopt, InL(Text("a"))}, {std::nullopt, InL(Text("ab"))}, {std::nullopt, InL(Text("b"))},
         {std::nullopt, InL(Text("true"))}, {std::nullopt, InR(false)}, {std::nullopt, InR(true)}, {false, std::nullopt},
         {true, std::nullopt}});
    using Section = DidChangeConfigurationRegistrationOptions;
    // The third text is the two UTF-8 bytes of a single accented letter. It has to follow the
    // plain letters; comparing the bytes as signed characters would make 0xc3 negative and put it
    // in front of "B". Any text precedes any list, so even the empty list comes after it.
    expectAscending<Section>("sections",
                             {Section{}, Section{InL(Text("B"))}, Section{InL(Text("a"))}, Section{InL(Text("\xc3\xa9"))},
                              Section{InR(std::vector<Text>{})}, Section{InR(std::vector<Text>{"a"})},
                              Section{InR(std::vector<Text>{"a", "b"})}});
    // `_workspaceFolders` is compared before `_fileOperations`. The four rows are the combinations
    // of absent and present, and the second against the third shows that a present first field
    // outweighs a present second one.
    expectAscending<WorkspaceOptions>("workspace options",
                                      {WorkspaceOptions{}, WorkspaceOptions{std::nullopt, FileOperationOptions{}},
                                       WorkspaceOptions{WorkspaceFoldersServerCapabilities{}, std::nullopt},
                                       WorkspaceOptions{WorkspaceFoldersServerCapabilities{}, FileOperationOptions{}}});
    // The two fields pull in opposite directions, and the first wins: false with true sorts before
    // true with false.
    expectAscending<DidChangeWatchedFilesClientCapabilities>("watched files, the second field decides last",
                                                             {{false, true}, {true, false}});
    // A field nearer the front weighs more. The record with only `_diagnostics`, the last field,
    // is less than the one with only `_fileOperations`, because at `_fileOperations` it has
    // nothing where the other has a value, and `_diagnostics` is not reached. `_applyEdit` as the
    // first field outweighs both, even when it is false.
    expectAscending<WCC>("workspace",
                         {WCC{}, with<WCC>([](WCC& w) { w._diagnostics = DiagnosticWorkspaceClientCapabilities{}; }),
                          with<WCC>([](WCC& w) { w._fileOperations = FOC{}; }),
                          with<WCC>([](WCC& w) { w._applyEdit = false; }), with<WCC>([](WCC& w) { w._applyEdit = true; })});
}

TEST(CapabilitiesOrder, EqualValues) {
    // The nested record is present with its fields absent, so equality has to descend into it and
    // compare absent values with each other.
    const WCC a = with<WCC>([](WCC& w) { w._symbol = WorkspaceSymbolClientCapabilities{}; });
    // A separate object with equal contents. The address checks below rely on this: with one
    // object under two names they could not tell which argument was returned.
    const WCC b = a;
    EXPECT_EQ(compare(a, b), std::strong_ordering::equal);
    // For equal arguments `max` gives back its second one, whereas std::max returns the first. The
    // check is on addresses because the values are equal and could not show the difference. It
    // also requires a reference to the argument itself and not a copy, so a result taken from
    // temporaries must not be kept past the full expression.
    EXPECT_EQ(&corvane::max(a, b), &b);
    // `min` returns the first argument when both are equal. Together with `max` returning the
    // second, the pair (min, max) of two equal values therefore still names both objects, in their
    // original order.
    EXPECT_EQ(&corvane::min(a, b), &a);
    // Neither strict operator may hold for equal values, which `compare` returning equal does not
    // prove for the operators themselves.
    EXPECT_FALSE(a < b || a > b);
    EXPECT_TRUE(a <= b && a >= b);
}

}  // namespace
