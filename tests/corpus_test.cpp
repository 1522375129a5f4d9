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

using namespace corvane;

namespace {

struct Check {
    bool decoded;
    std::string failure;       // when not decoded
    Value reencoded;           // toJSON of the decoded value
    Value declared;            // the input less what the decoded types do not declare
    bool encodingAgrees;       // toEncoding writes the text of toJSON
    bool textAgrees;           // decoding the sample's text gives the same value
};

using Checker = std::function<Check(const Value&)>;

// The part of a sample that a decoded value can give back: the input less every member its
// types do not declare, and less every null member that an optional field reads as absent, at
// any depth. It follows the decoded value, so a union's members are those of the alternative
// it holds.
template <class T>
Value declaredPart(const T& decoded, const Value& input);

template <class T>
struct Declared {
    static Value of(const T& x, const Value& input) {
        if constexpr (core::isRecord<T>) {
            if (!input.isObject()) return input;
            std::vector<json::Member> kept;
            core::forEachField<T>([&](const auto& field) {
                const Value* member = input.asObject().find(field.key);
                if (!member) return;
                const auto& v = x.*field.member;
                if constexpr (core::IsOptional<std::remove_cvref_t<decltype(v)>>::value) {
                    if (v) kept.emplace_back(field.key, declaredPart(*v, *member));
                } else {
                    kept.emplace_back(field.key, declaredPart(v, *member));
                }
            });
            std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            return Value(json::Object::fromSorted(std::move(kept)));
        } else if constexpr (core::isWrapper<T>) {
            return declaredPart(x.value, input);
        } else {
            return input;  // leaves, enumerations and untyped values keep what they were given
        }
    }
};

// A single-precision float keeps a number to float precision: a component sent with more
// digits comes back as the nearest float, which is the type's and not a loss of the decoder.
template <>
struct Declared<Float> {
    static Value of(Float x, const Value& input) {
        if (input.isNumber() && static_cast<Float>(input.asNumber().approx()) == x) return core::encodeFloat(x);
        return input;
    }
};

template <class A, class B>
struct Declared<Or<A, B>> {
    static Value of(const Or<A, B>& x, const Value& input) {
        return x.isLeft() ? declaredPart(x.left(), input) : declaredPart(x.right(), input);
    }
};

template <class E>
struct Declared<std::vector<E>> {
    static Value of(const std::vector<E>& xs, const Value& input) {
        if (!input.isArray() || input.asArray().size() != xs.size()) return input;
        json::Array a;
        for (std::size_t i = 0; i < xs.size(); ++i) a.push_back(declaredPart(xs[i], input.asArray()[i]));
        return Value(std::move(a));
    }
};

template <class K, class V>
struct Declared<std::map<K, V>> {
    static Value of(const std::map<K, V>& m, const Value& input) {
        if (!input.isObject()) return input;
        std::vector<json::Member> kept;
        for (const auto& [k, v] : m)
            if (const Value* member = input.asObject().find(core::Key<K>::text(k)))
                kept.emplace_back(core::Key<K>::text(k), declaredPart(v, *member));
        return Value(json::Object::fromSorted(std::move(kept)));
    }
};

template <class T>
Value declaredPart(const T& decoded, const Value& input) { return Declared<T>::of(decoded, input); }

template <class T>
Check checkAs(const Value& v) {
    Result<T> r = parseJSON<T>(v);
    Result<T> fromText = decode<T>(json::write(v));
    if (!r) return {false, r.failure().describe(), {}, {}, false, !fromText && fromText.failure() == r.failure()};
    Value back = toJSON(r.value());
    return {true, {}, back, declaredPart(r.value(), v), toEncoding(r.value()) == json::write(back),
            fromText && fromText.value() == r.value()};
}

template <class... T>
std::map<std::string, Checker> checkers(TypeList<T...>) {
    return {{std::string(Meta<T>::name), &checkAs<T>}...};
}

const std::map<std::string, Checker>& allCheckers() {
    static const auto m = checkers(AllTypes{});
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
