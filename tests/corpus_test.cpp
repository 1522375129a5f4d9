// Real traffic: every captured sample of a type corvane has must decode, and re-encode to
// its input less the members its types do not declare, at any depth. New types are picked up through
// AllTypes; CORVANE_CORPUS names another samples file of the same format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "Language/LSP/Protocol/Types.hpp"
#include "corpus.hpp"

using namespace corvane;
using namespace corpus;

namespace {

const Checkers& allCheckers() {
    static const Checkers m = [] {
        Checkers all;
        for (auto add : {addCheckersPart1, addCheckersPart2, addCheckersPart3, addCheckersPart4, addCheckersPart5, addCheckersPart6})
            add(all);
        return all;
    }();
    return m;
}

std::string samplesPath(const char* variable, const char* fallback) {
    const char* p = std::getenv(variable);
    return p && *p ? p : fallback;
}

struct Sample {
    std::string type, source;
    Value json;
    std::vector<std::string> unknown;
};

std::vector<Sample> readSamples(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::vector<Sample> samples;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto parsed = json::parse(line);
        if (auto* e = std::get_if<json::ParseError>(&parsed)) {
            ADD_FAILURE() << "unreadable sample line: " << e->message;
            continue;
        }
        const Value& v = std::get<Value>(parsed);
        const Value* type = v.isObject() ? v.asObject().find("type") : nullptr;
        const Value* source = v.isObject() ? v.asObject().find("source") : nullptr;
        const Value* sample = v.isObject() ? v.asObject().find("json") : nullptr;
        if (!type || !type->isString() || !source || !source->isString() || !sample) {
            ADD_FAILURE() << "sample line without a type, source or json member: " << line.substr(0, 200);
            continue;
        }
        const json::Object& o = v.asObject();
        Sample s{type->asString(), source->asString(), *sample, {}};
        if (const Value* u = o.find("unknown_members"))
            if (u->isArray())
                for (const Value& k : u->asArray())
                    if (k.isString()) s.unknown.push_back(k.asString());
        samples.push_back(std::move(s));
    }
    return samples;
}

}  // namespace

TEST(Corpus, EverySampleDecodesAndReencodes) {
    const auto samples = readSamples(samplesPath("CORVANE_CORPUS", CORVANE_CORPUS_DEFAULT));
    std::map<std::string, std::pair<int, int>> perType;  // passed, seen
    int skipped = 0;
    for (const Sample& s : samples) {
        auto checker = allCheckers().find(s.type);
        if (checker == allCheckers().end()) {
            ++skipped;
            continue;
        }
        auto& [passed, seen] = perType[s.type];
        ++seen;
        Check c = checker->second(s.json);
        if (!c.decoded) {
            ADD_FAILURE() << s.type << " from " << s.source << " did not decode: " << c.failure;
            continue;
        }
        const bool same = c.reencoded == c.declared;
        // The members the capture lists as undeclared are among those left out.
        for (const std::string& k : s.unknown)
            EXPECT_TRUE(!c.declared.isObject() || !c.declared.asObject().find(k)) << s.type << " keeps " << k;
        EXPECT_TRUE(same) << s.type << " from " << s.source << " re-encodes as\n  " << json::write(c.reencoded)
                          << "\nexpected\n  " << json::write(c.declared);
        EXPECT_TRUE(c.encodingAgrees) << s.type << ": toEncoding differs from writing toJSON";
        EXPECT_TRUE(c.textAgrees) << s.type << " from " << s.source << ": decoding its text gives another value";
        if (same && c.encodingAgrees && c.textAgrees) ++passed;
    }
    for (const auto& [type, counts] : perType)
        std::cout << "  " << type << ": " << counts.first << "/" << counts.second << " samples\n";
    std::cout << "  (" << skipped << " samples of types not yet built)\n";
}

// A client that sends a document version where only the address is declared: the version is
// dropped inside the nested identifier, and the comparison leaves it out there too.
TEST(Corpus, UndeclaredMembersAreLeftOutAtAnyDepth) {
    const Value input = std::get<Value>(json::parse(
        R"({"textDocument":{"uri":"file:///a.c","version":10},"extra":null,"text":null})"));
    Check c = allCheckers().at("DidSaveTextDocumentParams")(input);
    ASSERT_TRUE(c.decoded) << c.failure;
    EXPECT_EQ(json::write(c.declared), R"({"textDocument":{"uri":"file:///a.c"}})");
    EXPECT_EQ(c.reencoded, c.declared);
}

// Values real clients sent that do not have their type's shape: each fails with a message
// and a path into the value.
TEST(Corpus, RejectedSamplesFailWithPath) {
    const auto samples = readSamples(samplesPath("CORVANE_REJECTED", CORVANE_REJECTED_DEFAULT));
    for (const Sample& s : samples) {
        auto checker = allCheckers().find(s.type);
        if (checker == allCheckers().end()) continue;
        Check c = checker->second(s.json);
        EXPECT_FALSE(c.decoded) << s.type << " from " << s.source << " decoded";
        EXPECT_NE(c.failure.find("expected Object, but encountered Array"), std::string::npos) << c.failure;
        EXPECT_TRUE(c.textAgrees) << s.type << ": decoding its text fails otherwise";
    }
}

TEST(Corpus, RejectedWorkspaceFolderPathPointsAtTheElement) {
    Result<WorkspaceFoldersChangeEvent> r = decode<WorkspaceFoldersChangeEvent>(
        R"({"added": [{"uri": "file:///a", "name": "a"}], "removed": [[]]})");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure().path, "$.removed[0]");
    EXPECT_EQ(r.failure().message, "parsing WorkspaceFolder failed, expected Object, but encountered Array");
}
