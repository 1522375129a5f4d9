/*
 * Builds large typed protocol values, with lines, columns and words partly drawn from one seeded
 * generator, and encodes each to JSON text. buildMessages() gathers them with the messages built
 * elsewhere. The builders share the generator's state, so adding a draw to one changes the texts
 * of those that run after it.
 */
#include "messages.hpp"

#include <random>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

namespace {

// Its state carries on from call to call, so a second buildMessages() in the same process would
// give other texts; main.cpp keeps the first result.
std::mt19937_64 rng(20261216);

// Gives 0 to n - 1, so below(3) is 0, 1 or 2; n must not be zero.
std::uint64_t below(std::uint64_t n) { return rng() % n; }

Text identifier() {
    static const char* const words[] = {"count", "buffer", "parseHeader", "result", "index", "node",
                                        "writer", "config", "totalBytes", "m_handle"};
    return words[below(std::size(words))];
}

// A rename across a project: 1,000 files, 20 edits each.
Message renameEdit() {
    std::map<Uri, std::vector<TextEdit>> changes;
    for (int f = 0; f < 1000; ++f) {
        std::vector<TextEdit> edits;
        for (int e = 0; e < 20; ++e) edits.push_back(TextEdit{rangeAt(e * 7 + below(5), below(80), 11), "renamedSymbol"});
        changes.emplace(fileUri(f), std::move(edits));
    }
    WorkspaceEdit w{};
    w._changes = std::move(changes);
    return {"WorkspaceEdit: rename, 1000 files x 20 edits", "WorkspaceEdit", toEncoding(w)};
}

// Document changes: versioned edits (some annotated), a few created files, annotations.
Message documentChangesEdit() {
    using Change = Or<TextDocumentEdit, Or<CreateFile, Or<RenameFile, DeleteFile>>>;
    std::vector<Change> changes;
    std::map<ChangeAnnotationIdentifier, ChangeAnnotation> annotations;
    for (int a = 0; a < 8; ++a)
        annotations.emplace(ChangeAnnotationIdentifier{"annotation-" + std::to_string(a)},
                            ChangeAnnotation{"Rename in module " + std::to_string(a), true, "Renames the symbol"});
    for (int f = 0; f < 600; ++f) {
        // True for f = 0, 100, up to 500: six creates beside the 600 edits. Their URIs start at
        // 100000, clear of the edited files.
        if (f % 100 == 0) {
            CreateFile c{};
            c._uri = fileUri(100000 + f);
            c._annotationId = ChangeAnnotationIdentifier{"annotation-1"};
            // The nesting of Change picks the alternative: right past TextDocumentEdit, then left
            // for CreateFile.
            changes.push_back(InR(InL(std::move(c))));
        }
        TextDocumentEdit d{};
        d._textDocument = OptionalVersionedTextDocumentIdentifier{fileUri(f), InL(Int32(f % 17))};
        for (int e = 0; e < 25; ++e) {
            // Edits 0, 4, 8 up to 24 are annotated, 7 of the 25, and e % 8 is then 0 or 4, so they
            // name only annotation-0 and annotation-4, both declared above.
            TextEdit plain{rangeAt(e * 3, below(60), 8), identifier() + "(x, \"y\")"};
            if (e % 4 == 0)
                d._edits.push_back(InR(AnnotatedTextEdit{plain._range, plain._newText,
                                                         ChangeAnnotationIdentifier{"annotation-" + std::to_string(e % 8)}}));
            else
                d._edits.push_back(InL(std::move(plain)));
        }
        changes.push_back(InL(std::move(d)));
    }
    WorkspaceEdit w{};
    w._documentChanges = std::move(changes);
    w._changeAnnotations = std::move(annotations);
    return {"WorkspaceEdit: 600 document edits, annotations, creates", "WorkspaceEdit", toEncoding(w)};
}

// Source text full of what a JSON writer must escape: quotes, backslashes, tabs, non-ASCII.
Text sourceText(std::size_t bytes) {
    static const char* const lines[] = {
        "\tstd::printf(\"%s\\n\", \"héllo wörld\");\n",
        "    // Grüße, 日本語のコメント, emoji \xf0\x9f\x98\x80\n",
        "\tconst char* path = \"C:\\\\Users\\\\dev\\\\file.txt\";\n",
        "    return a < b && c > d ? \"yes\" : \"no\";\n",
        "}\n",
    };
    // Whole lines are added until the target is reached, so the text may run past it by part of a
    // line but never ends inside a multi-byte character. The target counts the text before JSON
    // escaping, which makes the message longer.
    Text t;
    while (t.size() < bytes) t += lines[below(std::size(lines))];
    return t;
}

Message wholeDocumentChange() {
    DidChangeTextDocumentParams p{};
    p._textDocument = VersionedTextDocumentIdentifier{fileUri(1), 42};
    p._contentChanges.push_back(TextDocumentContentChangeEvent{InR(TextDocumentContentChangeWholeDocument{sourceText(2'000'000)})});
    return {"DidChangeTextDocumentParams: whole document, 2 MB", "DidChangeTextDocumentParams", toEncoding(p)};
}

Message rangeChanges() {
    DidChangeTextDocumentParams p{};
    p._textDocument = VersionedTextDocumentIdentifier{fileUri(2), 7};
    // One change per line, with a length of 0 to 2; a length of 0 gives an empty range, which is
    // an insertion.
    for (int i = 0; i < 5000; ++i)
        p._contentChanges.push_back(TextDocumentContentChangeEvent{
            InL(TextDocumentContentChangePartial{rangeAt(i, below(40), below(3)), std::nullopt, identifier()})});
    return {"DidChangeTextDocumentParams: 5000 range changes", "DidChangeTextDocumentParams", toEncoding(p)};
}

Message textEdits() {
    std::vector<TextEdit> edits;
    for (int i = 0; i < 20000; ++i) edits.push_back(TextEdit{rangeAt(i, below(100), below(12)), identifier()});
    return {"[TextEdit]: 20000 edits", "[TextEdit]", toEncodingList(edits)};
}

}  // namespace

std::vector<Message> buildMessages() {
    // A braced list is evaluated left to right, which fixes the order in which the builders draw.
    // A message's place in the list is also the number its benchmarks carry in main.cpp, so new
    // ones at the end leave the others' numbers alone.
    std::vector<Message> all{renameEdit(), documentChangesEdit(), wholeDocumentChange(), rangeChanges(), textEdits()};
    appendDiagnosticsMessages(all);
    all.push_back(signatureHelpMessage());
    all.push_back(semanticTokensBigFile());
    all.push_back(semanticTokensDelta());
    all.push_back(workspaceCapabilitiesList());
    for (Message& m : resultMessages()) all.push_back(std::move(m));
    return all;
}
