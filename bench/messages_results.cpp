// Results of language features, built deterministically: document highlights, document links
// carrying data for resolving, and selection range chains.
#include "messages.hpp"

#include <random>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

namespace {

std::mt19937_64 rng(20261217);

UInt below(UInt n) { return rng() % n; }

Range span(UInt line, UInt column, UInt length) { return Range{Position{line, column}, Position{line, column + length}}; }

// Every use of a symbol in a long file: 20,000 highlights, most of them with a kind.
Message highlights() {
    static const DocumentHighlightKind kinds[] = {DocumentHighlightKind_Text, DocumentHighlightKind_Read,
                                                  DocumentHighlightKind_Write};
    std::vector<DocumentHighlight> xs;
    for (UInt i = 0; i < 20000; ++i) {
        DocumentHighlight h{span(i / 3 + below(4), below(100), 1 + below(24)), std::nullopt};
        if (i % 5 != 0) h._kind = kinds[below(3)];
        xs.push_back(std::move(h));
    }
    return {"[DocumentHighlight]: 20,000 highlights", "[DocumentHighlight]", toEncodingList(xs)};
}

// Every include and URL of a project's files: 10,000 links, each with the data a server
// needs to resolve it later. The data objects are written as servers write them, in the
// server's own member order (not sorted by key): strings, a boolean, a list of search paths
// and a score with a fraction.
Message links() {
    static const char* const scores[] = {"0.75", "0.5", "0.0007", "0.125", "0.9", "1.25"};
    std::string text = "[";
    for (UInt i = 0; i < 10000; ++i) {
        if (i != 0) text += ',';
        text += "{\"range\":" + toEncoding(span(i, 9, 20 + below(40)));
        if (i % 2 == 0) text += ",\"target\":\"file:///home/dev/src/project/include/header_" + std::to_string(i % 300) + ".h\"";
        if (i % 7 == 0) text += ",\"tooltip\":\"Follow link (ctrl + click)\"";
        const std::string module = "/home/dev/src/project/module" + std::to_string(i / 50);
        text += ",\"data\":{\"uri\":\"file://" + module + "/source_" + std::to_string(i) + ".cpp\"";
        text += std::string(",\"kind\":\"") + (i % 3 == 0 ? "url" : "include") + "\"";
        text += std::string(",\"resolved\":") + (below(4) != 0 ? "true" : "false");
        text += ",\"searchPaths\":[\"" + module + "/include\",\"/home/dev/src/project/include\"";
        if (i % 4 == 0) text += ",\"/usr/local/include\"";
        text += "],\"score\":" + std::string(scores[below(std::size(scores))]);
        if (i % 3 != 0) text += ",\"line\":" + std::to_string(below(1000));
        text += "}}";
    }
    text += "]";
    return {"[DocumentLink]: 10,000 links with data", "[DocumentLink]", std::move(text)};
}

// Selection ranges for 200 cursor positions, each a chain of 50 enclosing ranges.
Message selectionRanges() {
    std::vector<SelectionRange> xs;
    for (UInt c = 0; c < 200; ++c) {
        const UInt line = 40 * c + below(40), column = below(80);
        SelectionRange chain{Range{Position{0, 0}, Position{9000, 0}}, std::nullopt};
        for (UInt level = 49; level-- > 0;) {
            const UInt reach = level;  // the innermost range is the smallest
            chain = SelectionRange{Range{Position{line - std::min(line, reach), column / (reach + 1)},
                                         Position{line + reach, column + reach + 1}},
                                   std::move(chain)};
        }
        xs.push_back(std::move(chain));
    }
    return {"[SelectionRange]: 200 chains, 50 deep", "[SelectionRange]", toEncodingList(xs)};
}

}  // namespace

std::vector<Message> resultMessages() { return {highlights(), links(), selectionRanges()}; }
