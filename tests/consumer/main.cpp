// Decodes a WorkspaceEdit, shows it and encodes it again through the installed package.
// The input is written as the encoder writes (members sorted by name, no spaces), so the
// round trip must give the same text back.
#include <iostream>
#include <string>

#include "Language/LSP/Protocol/Types.hpp"

int main() {
    const std::string text =
        R"({"changes":{"file:///a.c":[{"newText":"int","range":)"
        R"({"end":{"character":3,"line":0},"start":{"character":0,"line":0}}}]}})";

    corvane::Result<corvane::WorkspaceEdit> edit = corvane::decode<corvane::WorkspaceEdit>(text);
    if (!edit) {
        std::cerr << edit.failure().describe() << "\n";  // "Error in $.changes...: ..."
        return 1;
    }
    std::cout << corvane::show(edit.value()) << "\n";  // WorkspaceEdit {_changes = Just (fromList ...

    const std::string again = corvane::encode(edit.value());  // compact JSON text, members sorted
    std::cout << again << "\n";
    if (again != text) {
        std::cerr << "round trip changed the text; expected\n" << text << "\n";
        return 1;
    }
}
