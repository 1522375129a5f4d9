// Throughput of corvane on large protocol messages, beside a bare simdjson parse (and
// simdjson's and nlohmann::json's writing) of the same text, measured in the same run.
// Every figure is MB/s of the message's JSON text; the table at the end also gives each
// operation's speed as a ratio to the simdjson parse of that message.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

namespace {

const std::vector<Message>& messages() {
    static const std::vector<Message> m = buildMessages();
    return m;
}

template <class F>
void run(benchmark::State& state, const Message& m, F&& f) {
    for (auto _ : state) f();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(m.text.size()));
}

template <class T>
T decoded(const Message& m) {
    Result<T> r = decode<T>(m.text);
    if (!r) {
        std::fprintf(stderr, "%s does not decode: %s\n", m.name.c_str(), r.failure().describe().c_str());
        std::exit(1);
    }
    return std::move(r).value();
}

template <class T>
void registerMessage(std::size_t i) {
    const Message& m = messages()[i];
    const std::string p = std::to_string(i) + "/";
    auto add = [&](const std::string& op, auto f) { benchmark::RegisterBenchmark((p + op).c_str(), f)->MinTime(0.3); };

    add("simdjson parse", [&m](benchmark::State& s) {
        simdjson::dom::parser parser;
        simdjson::padded_string text(m.text);
        run(s, m, [&] { benchmark::DoNotOptimize(parser.parse(text).error()); });
    });
    add("simdjson write", [&m](benchmark::State& s) {
        simdjson::dom::parser parser;
        simdjson::padded_string text(m.text);
        simdjson::dom::element doc = parser.parse(text).value();
        run(s, m, [&] { benchmark::DoNotOptimize(simdjson::to_string(doc)); });
    });
    add("nlohmann parse", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(m.text)); });
    });
    add("nlohmann dump", [&m](benchmark::State& s) {
        nlohmann::json doc = nlohmann::json::parse(m.text);
        run(s, m, [&] { benchmark::DoNotOptimize(doc.dump()); });
    });
    add("corvane parse to Value", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(json::parse(m.text)); });
    });
    add("corvane write Value", [&m](benchmark::State& s) {
        Value v = std::get<Value>(json::parse(m.text));
        run(s, m, [&] { benchmark::DoNotOptimize(json::write(v)); });
    });
    add("decode (text to typed)", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(decode<T>(m.text)); });
    });
    add("decode (from Value)", [&m](benchmark::State& s) {
        Value v = std::get<Value>(json::parse(m.text));
        run(s, m, [&] { benchmark::DoNotOptimize(parseJSON<T>(v)); });
    });
    add("toEncoding", [&m](benchmark::State& s) {
        T x = decoded<T>(m);
        run(s, m, [&] { benchmark::DoNotOptimize(encode(x)); });
    });
    add("toJSON + write", [&m](benchmark::State& s) {
        T x = decoded<T>(m);
        run(s, m, [&] { benchmark::DoNotOptimize(json::write(core::Codec<T>::encode(x))); });
    });
    add("hash", [&m](benchmark::State& s) {
        T x = decoded<T>(m);
        run(s, m, [&] { benchmark::DoNotOptimize(core::Codec<T>::hash(hashing::defaultSalt, x)); });
    });
    add("compare equal values", [&m](benchmark::State& s) {
        T x = decoded<T>(m), y = x;
        run(s, m, [&] { benchmark::DoNotOptimize(core::Codec<T>::order(x, y)); });
    });
    add("show", [&m](benchmark::State& s) {
        T x = decoded<T>(m);
        run(s, m, [&] {
            std::string out;
            core::Codec<T>::render(out, 0, x);
            benchmark::DoNotOptimize(out);
        });
    });
}

// Collects MB/s per (message, operation) while printing the usual console output.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::size_t, std::vector<std::pair<std::string, double>>> rates;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const std::size_t slash = name.find('/');
            auto it = r.counters.find("bytes_per_second");
            if (slash == std::string::npos || it == r.counters.end()) continue;
            const std::string op = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            rates[std::stoul(name.substr(0, slash))].emplace_back(op, it->second.value / 1e6);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Keep freed memory in the process: a fresh page's first touch is slow on these machines.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);

    for (std::size_t i = 0; i < messages().size(); ++i) {
        const std::string& type = messages()[i].type;
        if (type == "WorkspaceEdit") registerMessage<WorkspaceEdit>(i);
        else if (type == "DidChangeTextDocumentParams") registerMessage<DidChangeTextDocumentParams>(i);
        else if (type == "[TextEdit]") registerMessage<std::vector<TextEdit>>(i);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-40s %12s %10s\n", "operation", "MB/s", "x simdjson");
    for (const auto& [i, rows] : collector.rates) {
        const Message& m = messages()[i];
        std::printf("\n%s (%.2f MB)\n", m.name.c_str(), m.text.size() / 1e6);
        double base = 0;
        for (const auto& [op, rate] : rows)
            if (op == "simdjson parse") base = rate;
        for (const auto& [op, rate] : rows) std::printf("  %-38s %12.1f %10.2f\n", op.c_str(), rate, base > 0 ? rate / base : 0.0);
    }
    benchmark::Shutdown();
}
