// Small messages as real peers sent them (Neovim 0.7.2 with clangd 14 and with
// typescript-language-server), for what one call costs on a short text: most protocol
// traffic is messages of a few hundred bytes to a few KB, where a cost per call shows that a
// large message hides.
#include "messages.hpp"

#include <string>
#include <vector>

namespace {

// The client's workspace capabilities in its initialize request (member order, and the
// member newer than the types, "hierarchicalWorkspaceSymbolSupport", as it wrote them).
const char* const workspaceCapabilities =
    R"({"applyEdit":true,"workspaceFolders":true,"workspaceEdit":{"resourceOperations":["rename","creat)"
    R"(e","delete"]},"symbol":{"hierarchicalWorkspaceSymbolSupport":true,"symbolKind":{"valueSet":[1,2,)"
    R"(3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26]},"dynamicRegistration":false}})";

// The same client's initialize parameters: of them the types declare the workspace folders,
// and the rest (the capabilities as a whole, the client's name, ...) is skipped.
const char* const initializeParams =
    R"({"processId":10438,"clientInfo":{"name":"Neovim","version":"0.7.2"},"trace":"off","capabilities")"
    R"(:{"callHierarchy":{"dynamicRegistration":false},"window":{"showDocument":{"support":false},"work)"
    R"(DoneProgress":true,"showMessage":{"messageActionItem":{"additionalPropertiesSupport":false}}},"t)"
    R"(extDocument":{"signatureHelp":{"signatureInformation":{"parameterInformation":{"labelOffsetSuppo)"
    R"(rt":true},"documentationFormat":["markdown","plaintext"],"activeParameterSupport":true},"dynamic)"
    R"(Registration":false},"publishDiagnostics":{"tagSupport":{"valueSet":[1,2]},"relatedInformation":)"
    R"(true},"rename":{"prepareSupport":true,"dynamicRegistration":false},"documentSymbol":{"symbolKind)"
    R"(":{"valueSet":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26]},"hierarchi)"
    R"(calDocumentSymbolSupport":true,"dynamicRegistration":false},"references":{"dynamicRegistration":)"
    R"(false},"documentHighlight":{"dynamicRegistration":false},"synchronization":{"didSave":true,"dyna)"
    R"(micRegistration":false,"willSave":false,"willSaveWaitUntil":false},"hover":{"contentFormat":["ma)"
    R"(rkdown","plaintext"],"dynamicRegistration":false},"declaration":{"linkSupport":true},"completion)"
    R"(":{"contextSupport":false,"completionItem":{"preselectSupport":false,"deprecatedSupport":false,")"
    R"(documentationFormat":["markdown","plaintext"],"snippetSupport":false,"commitCharactersSupport":f)"
    R"(alse},"dynamicRegistration":false,"completionItemKind":{"valueSet":[1,2,3,4,5,6,7,8,9,10,11,12,1)"
    R"(3,14,15,16,17,18,19,20,21,22,23,24,25]}},"implementation":{"linkSupport":true},"codeAction":{"da)"
    R"(taSupport":true,"dynamicRegistration":false,"codeActionLiteralSupport":{"codeActionKind":{"value)"
    R"(Set":["","Empty","QuickFix","Refactor","RefactorExtract","RefactorInline","RefactorRewrite","Sou)"
    R"(rce","SourceOrganizeImports","quickfix","refactor","refactor.extract","refactor.inline","refacto)"
    R"(r.rewrite","source","source.organizeImports"]}},"resolveSupport":{"properties":["edit"]}},"defin)"
    R"(ition":{"linkSupport":true},"typeDefinition":{"linkSupport":true}},"workspace":{"applyEdit":true)"
    R"(,"workspaceFolders":true,"workspaceEdit":{"resourceOperations":["rename","create","delete"]},"sy)"
    R"(mbol":{"hierarchicalWorkspaceSymbolSupport":true,"symbolKind":{"valueSet":[1,2,3,4,5,6,7,8,9,10,)"
    R"(11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26]},"dynamicRegistration":false}}},"workspaceFolde)"
    R"(rs":[{"name":"/home/dev/src/clangd-first","uri":"file:///home/dev/src/clangd-first"}],"rootUri":)"
    R"("file:///home/dev/src/clangd-first","rootPath":"/home/dev/src/clangd-first"})";

// One keystroke's incremental change.
const char* const didChange =
    R"({"textDocument":{"version":5,"uri":"file:///home/dev/src/clangd-first/main.cpp"},"contentChanges)"
    R"(":[{"text":"renamed_variable = 5","rangeLength":19,"range":{"end":{"character":25,"line":18},"st)"
    R"(art":{"character":6,"line":18}}}]})";

// A server's diagnostics for one file.
const char* const publishDiagnostics =
    R"({"uri":"file:///home/dev/src/typescript-nvim/src/index.ts","diagnostics":[{"range":{"start":{"li)"
    R"(ne":0,"character":0},"end":{"line":0,"character":34}},"message":"'readFileSync' is declared but )"
    R"(its value is never read.","severity":1,"code":6133,"source":"typescript","tags":[1]},{"range":{")"
    R"(start":{"line":0,"character":29},"end":{"line":0,"character":33}},"message":"Cannot find module )"
    R"('fs' or its corresponding type declarations.","severity":1,"code":2307,"source":"typescript","ta)"
    R"(gs":[]},{"range":{"start":{"line":2,"character":23},"end":{"line":2,"character":33}},"message":")"
    R"(File '/home/dev/src/typescript-nvim/src/Canvas.ts' is not a module.","severity":1,"code":2306,"s)"
    R"(ource":"typescript","tags":[]},{"range":{"start":{"line":22,"character":8},"end":{"line":22,"cha)"
    R"(racter":19}},"message":"'unusedValue' is declared but its value is never read.","severity":1,"co)"
    R"(de":6133,"source":"typescript","tags":[1]},{"range":{"start":{"line":27,"character":9},"end":{"l)"
    R"(ine":27,"character":26}},"message":"Cannot find name 'undefinedFunction'.","severity":1,"code":2)"
    R"(304,"source":"typescript","tags":[]}]})";

// The JSON-RPC message of a method around its params; a request where it has an id.
std::string message(const char* method, const char* params, const char* id = nullptr) {
    return std::string(R"({"jsonrpc":"2.0",)") + (id ? std::string(R"("id":)") + id + "," : "") + R"("method":")" + method +
           R"(","params":)" + params + "}";
}

}  // namespace

std::vector<SmallMessage> smallMessages() {
    // The workspace capabilities are those of the initialize request's params, where a server
    // finds them.
    const std::string initialize = message("initialize", initializeParams, "1");
    return {
        {{"WorkspaceClientCapabilities: a client's workspace capabilities", "WorkspaceClientCapabilities",
          workspaceCapabilities},
         initialize,
         {"params", "capabilities", "workspace"}},
        {{"WorkspaceFoldersInitializeParams: a client's initialize parameters", "WorkspaceFoldersInitializeParams",
          initializeParams},
         initialize,
         {"params"}},
        {{"DidChangeTextDocumentParams: one incremental change", "DidChangeTextDocumentParams", didChange},
         message("textDocument/didChange", didChange),
         {"params"}},
        {{"PublishDiagnosticsParams: 5 diagnostics", "PublishDiagnosticsParams", publishDiagnostics},
         message("textDocument/publishDiagnostics", publishDiagnostics),
         {"params"}},
    };
}
