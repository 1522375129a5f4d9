// A client's workspace capabilities, as a real client (Neovim with clangd) sent them in its
// initialize request, repeated as a list to about 2 MB.
#include "messages.hpp"

#include <string>

namespace {

// The text as the client wrote it, member order and the members newer than the types
// ("hierarchicalWorkspaceSymbolSupport") included.
const char* const workspaceCapabilities =
    R"({"fileOperations":{"willRename":true,"didCreate":true,"willCreate":true,"didRename":true,)"
    R"("dynamicRegistration":true,"didDelete":true,"willDelete":true},"applyEdit":true,)"
    R"("didChangeConfiguration":{"dynamicRegistration":true},)"
    R"("didChangeWatchedFiles":{"relativePatternSupport":true,"dynamicRegistration":true},)"
    R"("workspaceEdit":{"documentChanges":true,"resourceOperations":["create","rename","delete"],)"
    R"("failureHandling":"textOnlyTransactional","normalizesLineEndings":true,)"
    R"("changeAnnotationSupport":{"groupsOnLabel":true}},"semanticTokens":{"refreshSupport":true},)"
    R"("symbol":{"symbolKind":{"valueSet":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26]},)"
    R"("dynamicRegistration":false,"hierarchicalWorkspaceSymbolSupport":true},)"
    R"("diagnostics":{"refreshSupport":true},"codeLens":{"refreshSupport":true},)"
    R"("inlayHint":{"refreshSupport":true},"workspaceFolders":true,"configuration":true})";

}  // namespace

Message workspaceCapabilitiesList() {
    const std::string one = workspaceCapabilities;
    std::string text = "[";
    while (text.size() < 2'000'000) {
        if (text.size() > 1) text += ',';
        text += one;
    }
    text += ']';
    return {"[WorkspaceClientCapabilities]: a client's, repeated to 2 MB", "[WorkspaceClientCapabilities]",
            std::move(text)};
}
