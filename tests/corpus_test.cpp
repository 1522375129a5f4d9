// Real traffic: every captured sample of a type corvane has must decode, and re-encode to
// its input less the members the type does not declare. New types are picked up through
// AllTypes; CORVANE_CORPUS names another samples file of the same format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "Language/LSP/Protocol/Types.hpp"

using namespace corvane;

namespace {

struct Check {
    bool decoded;
    std::string failure;       // when not decoded
    Value reencoded;           // toJSON of the decoded value
    bool encodingAgrees;       // toEncoding writes the text of toJSON
    bool textAgrees;           // decoding the sample's text gives the same value
};

using Checker = std::function<Check(const Value&)>;

template <class T>
Check checkAs(const Value& v) {
    Result<T> r = parseJSON<T>(v);
    Result<T> fromText = decode<T>(json::write(v));
    if (!r) return {false, r.failure().describe(), {}, false, !fromText && fromText.failure() == r.failure()};
    Value back = toJSON(r.value());
    return {true, {}, back, toEncoding(r.value()) == json::write(back), fromText && fromText.value() == r.value()};
}

template <class... T>
std::map<std::string, Checker> checkers(TypeList<T...>) {
    return {{std::string(Meta<T>::name), &checkAs<T>}...};
}

const std::map<std::string, Checker>& allCheckers() {
    static const auto m = checkers(AllTypes{});
    return m;
}

// Drops members whose value is null, at every depth: a null where the type has no null
// decodes as an absent member.
Value withoutNulls(const Value& v) {
    if (v.isArray()) {
        json::Array a;
        for (const Value& e : v.asArray()) a.push_back(withoutNulls(e));
        return Value(std::move(a));
    }
    if (!v.isObject()) return v;
    std::vector<json::Member> members;
    for (const auto& [k, e] : v.asObject())
        if (!e.isNull()) members.emplace_back(k, withoutNulls(e));
    return Value(json::Object::fromSorted(std::move(members)));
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
        const json::Object& o = std::get<Value>(parsed).asObject();
        Sample s{o.find("type")->asString(), o.find("source")->asString(), *o.find("json"), {}};
        if (const Value* u = o.find("unknown_members"))
            for (const Value& k : u->asArray()) s.unknown.push_back(k.asString());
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
        Value expected = s.json;
        if (expected.isObject() && !s.unknown.empty()) {
            std::vector<json::Member> kept;
            for (const auto& [k, e] : expected.asObject())
                if (std::find(s.unknown.begin(), s.unknown.end(), k) == s.unknown.end()) kept.emplace_back(k, e);
            expected = Value(json::Object::fromSorted(std::move(kept)));
        }
        const bool same = c.reencoded == expected || c.reencoded == withoutNulls(expected);
        EXPECT_TRUE(same) << s.type << " from " << s.source << " re-encodes as\n  " << json::write(c.reencoded)
                          << "\nexpected\n  " << json::write(expected);
        EXPECT_TRUE(c.encodingAgrees) << s.type << ": toEncoding differs from writing toJSON";
        EXPECT_TRUE(c.textAgrees) << s.type << " from " << s.source << ": decoding its text gives another value";
        if (same && c.encodingAgrees && c.textAgrees) ++passed;
    }
    for (const auto& [type, counts] : perType)
        std::cout << "  " << type << ": " << counts.first << "/" << counts.second << " samples\n";
    std::cout << "  (" << skipped << " samples of types not yet built)\n";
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
