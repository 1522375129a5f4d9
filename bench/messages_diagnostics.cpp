// Diagnostics messages for the benchmark: a big file's published diagnostics and a workspace
// diagnostic report, built deterministically.
#include <random>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

namespace {

std::mt19937_64 rng(20261217);

std::uint64_t below(std::uint64_t n) { return rng() % n; }

const char* const messagesText[] = {
    "unused variable 'count'",
    "implicit conversion loses integer precision: 'long' to 'int'",
    "use of undeclared identifier 'bufer'; did you mean 'buffer'?",
    "'parseHeader' is deprecated: use parseHeaderV2 instead",
    "no matching function for call to 'write'",
    "comparison of integers of different signs: 'int' and 'size_t'",
};

// A diagnostic as compilers and linters report them: every other one with a numeric code, the
// rest with a text code and a link; some with tags, related places or data.
Diagnostic diagnostic(int i, const Uri& here) {
    Diagnostic d;
    d._range = rangeAt(static_cast<UInt>(i) * 3 + below(3), below(80), 1 + below(20));
    static const DiagnosticSeverity severities[] = {DiagnosticSeverity_Error, DiagnosticSeverity_Warning,
                                                    DiagnosticSeverity_Information, DiagnosticSeverity_Hint};
    d._severity = severities[below(4)];
    if (i % 2 == 0) {
        d._code = InL(static_cast<Int32>(1000 + below(9000)));
    } else {
        d._code = InR(Text("-W") + (i % 3 ? "unused-variable" : "sign-compare"));
        d._codeDescription = CodeDescription{Uri("https://clang.llvm.org/docs/DiagnosticsReference.html#w" +
                                                 std::to_string(i % 40))};
    }
    d._source = Text(i % 5 ? "clang" : "clang-tidy");
    d._message = messagesText[below(std::size(messagesText))];
    if (i % 4 == 0) d._tags = std::vector<DiagnosticTag>{i % 8 ? DiagnosticTag_Unnecessary : DiagnosticTag_Deprecated};
    if (i % 3 == 0) {
        std::vector<DiagnosticRelatedInformation> related;
        for (UInt r = 0; r < 1 + below(2); ++r)
            related.push_back({Location{r ? fileUri(static_cast<int>(below(1000))) : here, rangeAt(below(5000), below(60), 8)},
                               "previous declaration is here"});
        d._relatedInformation = std::move(related);
    }
    if (i % 10 == 0) d._data_ = Value(json::Object::fromSorted({{"fixId", Value(std::int64_t{i})}}));
    return d;
}

Message publishDiagnostics() {
    PublishDiagnosticsParams p;
    p._uri = fileUri(7);
    p._version = 42;
    for (int i = 0; i < 5000; ++i) p._diagnostics.push_back(diagnostic(i, p._uri));
    return {"PublishDiagnosticsParams: 5000 diagnostics", "PublishDiagnosticsParams", toEncoding(p)};
}

// A workspace diagnostic report: 1,000 files, two in three with a full report (up to 12
// diagnostics), the rest unchanged since an earlier result.
Message workspaceDiagnosticReport() {
    WorkspaceDiagnosticReport report;
    int n = 0;
    for (int f = 0; f < 1000; ++f) {
        const Uri uri = fileUri(f);
        const Or<Int32, Null> version = f % 7 ? Or<Int32, Null>(InL(static_cast<Int32>(below(100)))) : InR(Null{});
        if (f % 3 == 2) {
            report._items.push_back({InR(WorkspaceUnchangedDocumentDiagnosticReport{{}, "r" + std::to_string(f), uri, version})});
            continue;
        }
        WorkspaceFullDocumentDiagnosticReport full{{}, Text("r" + std::to_string(f)), {}, uri, version};
        for (UInt i = 0, count = below(13); i < count; ++i) full._items.push_back(diagnostic(n++, uri));
        report._items.push_back({InL(std::move(full))});
    }
    return {"WorkspaceDiagnosticReport: 1000 files", "WorkspaceDiagnosticReport", toEncoding(report)};
}

}  // namespace

void appendDiagnosticsMessages(std::vector<Message>& out) {
    out.push_back(publishDiagnostics());
    out.push_back(workspaceDiagnosticReport());
}
