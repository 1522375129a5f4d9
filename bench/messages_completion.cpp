// Completion and signature help messages for the benchmark.
#include <random>
#include <string>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

// A signature help result of 500 overloads, each with markdown documentation and parameters
// labelled by their offsets in the signature's label.
Message signatureHelpMessage() {
    // The seed is fixed and draws are reduced with %, not through a distribution, whose results
    // vary between standard libraries, so the text comes out the same each time. Adding or
    // reordering a draw changes everything drawn after it.
    std::mt19937_64 rng(20261217);
    static const char* const types[] = {"int", "const std::string&", "std::size_t", "double", "const Options&",
                                        "std::span<const char>"};
    static const char* const names[] = {"count", "path", "offset", "scale", "options", "bytes", "label"};
    SignatureHelp help{};
    help._signatures.reserve(500);
    for (int s = 0; s < 500; ++s) {
        SignatureInformation info{};
        std::string label = "render_" + std::to_string(s) + "(";
        std::vector<ParameterInformation> params;
        const int arity = 1 + static_cast<int>(rng() % 6);
        for (int p = 0; p < arity; ++p) {
            if (p) label += ", ";
            // Taken after the separator, so that the range covers the parameter alone. With
            // "render_0(" (9 characters) and a first parameter "int count", the offsets are 9 and
            // 18, and the next parameter starts at 20.
            const UInt start = label.size();
            label += types[rng() % std::size(types)];
            label += ' ';
            label += names[rng() % std::size(names)];
            ParameterInformation param{};
            // The end is exclusive: the label's length just after the name went in. The pieces are
            // ASCII, so bytes and UTF-16 units count the same.
            param._label = InR(std::pair{start, UInt{label.size()}});
            if (p % 2 == 0)
                param._documentation = InR(MarkupContent{MarkupKind_Markdown, "The `" + std::string(names[p % std::size(names)]) +
                                                                                  "` to use; see **Notes**."});
            params.push_back(std::move(param));
        }
        label += ") -> std::string";
        // The documentation below quotes info._label, so the label must be moved in first; the
        // local string is not read again.
        info._label = std::move(label);
        info._documentation = InR(MarkupContent{
            MarkupKind_Markdown, "```cpp\n" + info._label + "\n```\n\nRenders overload " + std::to_string(s) +
                                     " of the shape.\n\n- *Thread-safe*: yes\n- Returns \"the text\", escaped\n"});
        info._parameters = std::move(params);
        if (s % 3 == 0) info._activeParameter = InL(UInt{0});
        help._signatures.push_back(std::move(info));
    }
    help._activeSignature = UInt{17};
    help._activeParameter = InL(UInt{1});
    return {"SignatureHelp: 500 signatures, markdown, offset labels", "SignatureHelp", toEncoding(help)};
}
