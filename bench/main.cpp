// Throughput of corvane on large protocol messages, beside a bare simdjson parse (and
// simdjson's, nlohmann::json's and Boost.JSON's parsing and writing) of the same text,
// measured in the same run. Every figure is MB/s of the message's JSON text; the table at
// the end also gives each operation's speed as a ratio to the simdjson parse of that message.
// Every library is measured alike: what a parse or decode builds is destroyed outside the
// timing (each also has a row that times the destruction with it), and heap use is counted
// in a pass of its own, so the timed runs allocate at the plain malloc's cost.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <boost/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <thread>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "Language/LSP/Protocol/Types.hpp"
#include "messages.hpp"

using namespace corvane;

// Live heap bytes, counted by the allocator's functions below, to tell how much memory a
// decoded value holds: operator new and the library's own blocks (which it allocates with
// malloc, to give back their unused ends with realloc) both reach them. They count only in the
// separate pass that measures it (countHeap), each block at its usable size, and hand the
// work to glibc's own functions.
static std::atomic<long long> liveHeapBytes{0};
static bool countHeap = false;

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    if (countHeap && p != nullptr) [[unlikely]]
        liveHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    if (countHeap && p != nullptr) [[unlikely]]
        liveHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* realloc(void* p, std::size_t n) {
    const long long was = countHeap && p != nullptr ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, n);
    if (countHeap && (q != nullptr || n == 0)) [[unlikely]]
        liveHeapBytes += (q != nullptr ? static_cast<long long>(malloc_usable_size(q)) : 0) - was;
    return q;
}
void free(void* p) {
    if (countHeap && p != nullptr) [[unlikely]]
        liveHeapBytes -= static_cast<long long>(malloc_usable_size(p));
    __libc_free(p);
}
}

// Boost.JSON refuses nesting beyond 32 levels by default; the messages go deeper (selection
// ranges), and our own parser allows 512.
static boost::json::value boostParse(const std::string& text) {
    boost::json::parse_options options;
    options.max_depth = 512;
    return boost::json::parse(text, {}, options);
}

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

// Times making a result only: the one made last is destroyed outside the timing.
template <class F>
void runKeeping(benchmark::State& state, const Message& m, F&& make) {
    std::optional<decltype(make())> kept;
    for (auto _ : state) {
        kept.emplace(make());
        benchmark::DoNotOptimize(*kept);
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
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

// Heap bytes the decoded value holds, per byte of the message's text (the parser's own
// buffers, kept per thread and reused, are warmed up first and not counted).
template <class T>
double heapBytesPerTextByte(const Message& m) {
    (void)decoded<T>(m);
    countHeap = true;
    const long long before = liveHeapBytes;
    long long held;
    {
        T x = decoded<T>(m);
        held = liveHeapBytes - before;
        benchmark::DoNotOptimize(x);
    }
    countHeap = false;
    return static_cast<double>(held) / static_cast<double>(m.text.size());
}

std::map<std::size_t, double> heapRatios;

// Kilobytes of a line of /proc/self/status (VmRSS, VmHWM); -1 where there is none.
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

// Heap bytes the decoding thread still holds once what it decoded is freed (its parsers'
// buffers, kept for its next message), by message.
std::map<std::size_t, long long> keptBytes;

// Bytes the allocator holds, from its own count.
long long allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// Peak resident bytes of decoding the text, above what was resident before, per byte of
// text: the decoded value, the parser's buffers and the copy of the text. It decodes on a
// fresh thread, whose parsers start without buffers as on a server's first message, and
// notes in keptBytes[i] what that thread keeps afterwards. -1 where the system cannot tell
// (resetting the peak needs Linux's /proc/self/clear_refs).
template <class T>
double peakResidentPerTextByte(const std::string& text, std::size_t i) {
    // The allocator's default thresholds while measuring, as in a program that does not tune
    // them: a large buffer is mapped for itself and given back to the system when freed.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    malloc_trim(0);  // memory the allocator keeps from earlier work is not the decode's
    double ratio = -1;
    const long before = statusKilobytes("VmRSS");
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the peak starts again from what is resident now
    reset.close();
    if (reset && before >= 0) {
        std::thread([&text, i] {
            const long long start = allocatedBytes();
            benchmark::DoNotOptimize(decode<T>(text));
            keptBytes[i] = allocatedBytes() - start;
        }).join();
        const long peak = statusKilobytes("VmHWM");
        if (peak >= 0) ratio = static_cast<double>(peak - before) * 1024.0 / static_cast<double>(text.size());
    }
    mallopt(M_TRIM_THRESHOLD, 1 << 30);  // back to main's settings for the timed runs
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return ratio;
}

std::map<std::size_t, double> peakRatios;

template <class T>
void registerMessage(std::size_t i) {
    const Message& m = messages()[i];
    heapRatios[i] = heapBytesPerTextByte<T>(m);
    peakRatios[i] = peakResidentPerTextByte<T>(m.text, i);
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
        runKeeping(s, m, [&] { return nlohmann::json::parse(m.text); });
    });
    add("nlohmann parse + destroy", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(m.text)); });
    });
    add("nlohmann dump", [&m](benchmark::State& s) {
        nlohmann::json doc = nlohmann::json::parse(m.text);
        run(s, m, [&] { benchmark::DoNotOptimize(doc.dump()); });
    });
    add("boost parse", [&m](benchmark::State& s) {
        runKeeping(s, m, [&] { return boostParse(m.text); });
    });
    // Boost.JSON's own fast path: one parser reused from text to text, each value built in a
    // monotonic_resource of its own (an arena freed at once). The arena goes with the value,
    // outside the timing.
    add("boost parse (arena, reused parser)", [&m](benchmark::State& s) {
        boost::json::parse_options options;
        options.max_depth = 512;
        boost::json::parser parser({}, options);
        std::optional<boost::json::monotonic_resource> arena;
        std::optional<boost::json::value> kept;
        for (auto _ : s) {
            arena.emplace();
            parser.reset(&*arena);
            parser.write(m.text);
            kept.emplace(parser.release());
            benchmark::DoNotOptimize(*kept);
            s.PauseTiming();
            kept.reset();
            arena.reset();
            s.ResumeTiming();
        }
        s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(m.text.size()));
    });
    add("boost parse + destroy", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(boostParse(m.text)); });
    });
    add("boost serialize", [&m](benchmark::State& s) {
        boost::json::value doc = boostParse(m.text);
        run(s, m, [&] { benchmark::DoNotOptimize(boost::json::serialize(doc)); });
    });
    add("corvane parse to Value", [&m](benchmark::State& s) {
        runKeeping(s, m, [&] { return json::parse(m.text); });
    });
    add("corvane write Value", [&m](benchmark::State& s) {
        Value v = std::get<Value>(json::parse(m.text));
        run(s, m, [&] { benchmark::DoNotOptimize(json::write(v)); });
    });
    add("decode (text to typed)", [&m](benchmark::State& s) {
        runKeeping(s, m, [&] { return decode<T>(m.text); });
    });
    add("decode + destroy", [&m](benchmark::State& s) {
        run(s, m, [&] { benchmark::DoNotOptimize(decode<T>(m.text)); });
    });
    add("decode (from Value)", [&m](benchmark::State& s) {
        Value v = std::get<Value>(json::parse(m.text));
        runKeeping(s, m, [&] { return parseJSON<T>(v); });
    });
    add("encode", [&m](benchmark::State& s) {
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
    // Two equal deep copies, so that the order walks the whole value, as sorting and
    // de-duplicating values does; through <=>, as a program writes it (on a list, the
    // standard library's order over the elements' own).
    add("order of equal copies", [&m](benchmark::State& s) {
        T x = decoded<T>(m), y = x;
        run(s, m, [&] { benchmark::DoNotOptimize(x <=> y); });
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

const std::vector<SmallMessage>& small() {
    static const std::vector<SmallMessage> m = smallMessages();
    return m;
}

// A small message's rows, named "s<k>/<operation>", in ns per call: the simdjson parse of its
// text, its decode as a program does it message after message (the value is destroyed in the
// timing, as it is once handled), and where it comes with its notification, the decode of the
// params out of the whole message: parsed into a Value, the member found, parseJSON on it.
template <class T>
void registerSmall(std::size_t k) {
    const SmallMessage& m = small()[k];
    (void)decoded<T>(m.params);
    const std::string p = "s" + std::to_string(k) + "/";
    auto add = [&](const std::string& op, auto f) {
        benchmark::RegisterBenchmark((p + op).c_str(), f)->MinTime(0.3)->Unit(benchmark::kNanosecond);
    };
    add("simdjson parse", [&m](benchmark::State& s) {
        simdjson::dom::parser parser;
        simdjson::padded_string text(m.params.text);
        for (auto _ : s) benchmark::DoNotOptimize(parser.parse(text).error());
    });
    add("decode", [&m](benchmark::State& s) {
        for (auto _ : s) benchmark::DoNotOptimize(decode<T>(m.params.text));
    });
    // The untyped writer beside Boost.JSON's, each writing its own tree of the params' text.
    add("corvane write Value", [&m](benchmark::State& s) {
        const Value v = std::get<Value>(json::parse(m.params.text));
        for (auto _ : s) benchmark::DoNotOptimize(json::write(v));
    });
    add("boost serialize", [&m](benchmark::State& s) {
        const boost::json::value doc = boostParse(m.params.text);
        for (auto _ : s) benchmark::DoNotOptimize(boost::json::serialize(doc));
    });
    if (m.notification.empty()) return;
    add("params through a Value", [&m](benchmark::State& s) {
        for (auto _ : s) {
            auto parsed = json::parse(m.notification);
            const Value* params = std::get<Value>(parsed).asObject().find("params");
            benchmark::DoNotOptimize(parseJSON<T>(*params));
        }
    });
}

std::map<std::size_t, Message> largeBuilt;  // the large messages' texts, once built

const std::vector<LargeMessage>& large() {
    static const std::vector<LargeMessage> m = largeMessages();
    return m;
}

// A message of about 100 MB: its decode alone, numbered after the others. Its text is built
// when the benchmark first runs, and its memory is measured then.
template <class T>
void registerLarge(std::size_t i, const LargeMessage& message) {
    benchmark::RegisterBenchmark((std::to_string(i) + "/decode (text to typed)").c_str(), [i, &message](benchmark::State& s) {
        Message& m = largeBuilt[i];
        if (m.text.empty()) {
            m = Message{message.name, message.type, message.build()};
            peakRatios[i] = peakResidentPerTextByte<T>(m.text, i);
            // Which also warms the allocator for the timed runs: a refusal gets the same warm-up.
            if (!message.refused) heapRatios[i] = heapBytesPerTextByte<T>(m);
            else benchmark::DoNotOptimize(decode<T>(m.text));
        }
        run(s, m, [&] { benchmark::DoNotOptimize(decode<T>(m.text)); });
    })->MinTime(0.3);
}

// Collects MB/s per (message, operation) while printing the usual console output.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::size_t, std::vector<std::pair<std::string, double>>> rates;
    std::map<std::size_t, std::vector<std::pair<std::string, double>>> smallNs;  // ns per call

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const std::size_t slash = name.find('/');
            if (name[0] == 's' && slash != std::string::npos) {
                const std::string op = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
                smallNs[std::stoul(name.substr(1, slash - 1))].emplace_back(op, r.GetAdjustedRealTime());
                continue;
            }
            auto it = r.counters.find("bytes_per_second");
            if (slash == std::string::npos || it == r.counters.end()) continue;
            const std::string op = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            rates[std::stoul(name.substr(0, slash))].emplace_back(op, it->second.value / 1e6);
        }
    }
};

}  // namespace

// A large message's rows: its decode (or refusal), the memory it took and kept, and beside the
// message it is compared with, the ratio of their times and of their peaks.
void printLarge(std::size_t i, const Collector& collector) {
    const Message& m = largeBuilt[i];
    const LargeMessage& about = large()[i - messages().size()];
    std::printf("\n%s (%.2f MB)\n", m.name.c_str(), m.text.size() / 1e6);
    const auto seconds = [&](std::size_t k) {  // of one decode of message k
        const auto& rows = collector.rates.at(k);
        return rows.empty() || rows.front().second <= 0 ? 0.0 : largeBuilt[k].text.size() / 1e6 / rows.front().second;
    };
    for (const auto& [op, r] : collector.rates.at(i)) std::printf("  %-38s %12.1f\n", op.c_str(), r);
    std::printf("  %-38s %12.3f\n", about.refused ? "seconds per refusal" : "seconds per decode", seconds(i));
    if (!about.refused) std::printf("  %-38s %12.2f\n", "heap bytes per text byte", heapRatios[i]);
    std::printf("  %-38s %12.2f\n", "peak resident bytes per text byte", peakRatios[i]);
    std::printf("  %-38s %12.1f\n", "MB the thread keeps afterwards", keptBytes[i] / 1048576.0);
    const std::size_t base = messages().size() + static_cast<std::size_t>(about.comparedTo);
    if (about.comparedTo < 0 || !collector.rates.count(base)) return;
    const double time = seconds(base) > 0 ? seconds(i) / seconds(base) : 0;
    const double peak = peakRatios[base] > 0 ? peakRatios[i] * m.text.size() / (peakRatios[base] * largeBuilt[base].text.size()) : 0;
    const auto verdict = [&](double ratio) { return !about.refused ? "" : ratio <= 1.2 ? "met" : "NOT MET"; };
    std::printf("  %-38s %12.2f %10s\n", about.refused ? "goal: time / the valid one's <= 1.2" : "time / the plain one's", time,
                verdict(time));
    std::printf("  %-38s %12.2f %10s\n", about.refused ? "goal: peak / the valid one's <= 1.2" : "peak / the plain one's", peak,
                verdict(peak));
}

// The ratio of two operations' figures, a's to b's; none where either was not run (a
// filtered run).
std::optional<double> ratioOf(const std::map<std::string, double>& figures, const std::string& a, const std::string& b) {
    const auto x = figures.find(a), y = figures.find(b);
    if (x == figures.end() || y == figures.end() || y->second <= 0) return std::nullopt;
    return x->second / y->second;
}

// A message's rows: each operation's figure, and beside it what toSimdjson gives for it ("-"
// where it gives none).
template <class Ratio>
void printRows(const std::vector<std::pair<std::string, double>>& rows, Ratio toSimdjson) {
    for (const auto& [op, figure] : rows) {
        if (const std::optional<double> x = toSimdjson(op)) std::printf("  %-38s %12.1f %10.2f\n", op.c_str(), figure, *x);
        else std::printf("  %-38s %12.1f %10s\n", op.c_str(), figure, "-");
    }
}

// The small messages' rows: ns per call, and each operation's speed as a ratio to the
// simdjson parse of the same text (the params through a Value also to the params' own decode).
void printSmall(const Collector& collector) {
    if (collector.smallNs.empty()) return;
    std::printf("\n%-40s %12s %10s\n", "small message (bytes of JSON)", "ns per call", "x simdjson");
    for (const auto& [k, rows] : collector.smallNs) {
        const Message& m = small()[k].params;
        std::printf("\n%s (%zu bytes)\n", m.name.c_str(), m.text.size());
        const std::map<std::string, double> ns(rows.begin(), rows.end());
        // How many times faster a is than b: the ratio of b's time to a's.
        auto speed = [&](const std::string& a, const std::string& b) { return ratioOf(ns, b, a); };
        printRows(rows, [&](const std::string& op) { return speed(op, "simdjson parse"); });
        if (const std::optional<double> x = speed("params through a Value", "decode"))
            std::printf("  %-38s %12.2f\n", "params through a Value / decode", *x);
        if (const std::optional<double> x = speed("corvane write Value", "boost serialize"))
            std::printf("  %-38s %12.2f %10s\n", "goal: write Value / boost serialize >= 1", *x, *x >= 1 ? "met" : "NOT MET");
    }
}

int main(int argc, char** argv) {
    // Keep freed memory in the process: a fresh page's first touch is slow on these machines.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // One heap for every thread, so that malloc_trim gives back what the threads that measure
    // peak memory freed before the next one starts.
    mallopt(M_ARENA_MAX, 1);

    // What made the run, after the lines scripts/bench prints above it: the compiler, and the
    // flags the library and the benchmark were compiled with (CMake's, as configured).
#if defined(__clang__)
    std::printf("compiler: %s\n", __VERSION__);
#elif defined(__GNUC__)
    std::printf("compiler: g++ %s\n", __VERSION__);
#endif
    std::printf("flags: %s\n", CORVANE_BENCH_FLAGS);

    for (std::size_t i = 0; i < messages().size(); ++i) {
        const std::string& type = messages()[i].type;
        if (type == "WorkspaceEdit") registerMessage<WorkspaceEdit>(i);
        else if (type == "DidChangeTextDocumentParams") registerMessage<DidChangeTextDocumentParams>(i);
        else if (type == "[TextEdit]") registerMessage<std::vector<TextEdit>>(i);
        else if (type == "PublishDiagnosticsParams") registerMessage<PublishDiagnosticsParams>(i);
        else if (type == "WorkspaceDiagnosticReport") registerMessage<WorkspaceDiagnosticReport>(i);
        else if (type == "SignatureHelp") registerMessage<SignatureHelp>(i);
        else if (type == "SemanticTokens") registerMessage<SemanticTokens>(i);
        else if (type == "SemanticTokensDelta") registerMessage<SemanticTokensDelta>(i);
        else if (type == "[WorkspaceClientCapabilities]") registerMessage<std::vector<WorkspaceClientCapabilities>>(i);
        else if (type == "[DocumentHighlight]") registerMessage<std::vector<DocumentHighlight>>(i);
        else if (type == "[DocumentLink]") registerMessage<std::vector<DocumentLink>>(i);
        else if (type == "[SelectionRange]") registerMessage<std::vector<SelectionRange>>(i);
    }
    for (std::size_t i = 0; i < large().size(); ++i) {
        if (large()[i].type == "WorkspaceEdit") registerLarge<WorkspaceEdit>(messages().size() + i, large()[i]);
        else if (large()[i].type == "SemanticTokens") registerLarge<SemanticTokens>(messages().size() + i, large()[i]);
    }
    for (std::size_t k = 0; k < small().size(); ++k) {
        const std::string& type = small()[k].params.type;
        if (type == "WorkspaceClientCapabilities") registerSmall<WorkspaceClientCapabilities>(k);
        else if (type == "WorkspaceFoldersInitializeParams") registerSmall<WorkspaceFoldersInitializeParams>(k);
        else if (type == "DidChangeTextDocumentParams") registerSmall<DidChangeTextDocumentParams>(k);
        else if (type == "PublishDiagnosticsParams") registerSmall<PublishDiagnosticsParams>(k);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-40s %12s %10s\n", "operation", "MB/s", "x simdjson");
    for (const auto& [i, rows] : collector.rates) {
        if (i >= messages().size()) {
            printLarge(i, collector);
            continue;
        }
        const Message& m = messages()[i];
        std::printf("\n%s (%.2f MB)\n", m.name.c_str(), m.text.size() / 1e6);
        const std::map<std::string, double> rate(rows.begin(), rows.end());
        auto ratio = [&](const std::string& a, const std::string& b) { return ratioOf(rate, a, b); };
        printRows(rows, [&](const std::string& op) { return ratio(op, "simdjson parse"); });
        // The goals, each as the ratio it is judged by; "-" and "not run" where an operation it
        // compares was not run.
        auto goal = [](const char* what, std::optional<double> value, double target, bool atMost = false) {
            if (!value) {
                std::printf("  %-38s %12s %10s\n", what, "-", "not run");
                return;
            }
            const bool met = atMost ? *value <= target : *value >= target;
            std::printf("  %-38s %12.2f %10s\n", what, *value, met ? "met" : "NOT MET");
        };
        auto info = [](const char* what, std::optional<double> value) {
            if (value) std::printf("  %-38s %12.2f\n", what, *value);
            else std::printf("  %-38s %12s %10s\n", what, "-", "not run");
        };
        goal("goal: decode / simdjson parse >= 0.5", ratio("decode (text to typed)", "simdjson parse"), 0.5);
        goal("goal: decode / nlohmann parse >= 4", ratio("decode (text to typed)", "nlohmann parse"), 4);
        info("decode / boost parse", ratio("decode (text to typed)", "boost parse"));
        goal("goal: parse to Value / boost arena >= 1", ratio("corvane parse to Value", "boost parse (arena, reused parser)"), 1);
        if (m.type == "[DocumentLink]") {
            goal("goal: decode / boost arena >= 1", ratio("decode (text to typed)", "boost parse (arena, reused parser)"), 1);
            goal("goal: decode / simdjson parse >= 0.35", ratio("decode (text to typed)", "simdjson parse"), 0.35);
        }
        goal("goal: encode / simdjson write >= 1.5", ratio("encode", "simdjson write"), 1.5);
        goal("goal: encode / nlohmann dump >= 3", ratio("encode", "nlohmann dump"), 3);
        info("encode / boost serialize", ratio("encode", "boost serialize"));
        goal("goal: write Value / boost serialize >= 1", ratio("corvane write Value", "boost serialize"), 1);
        goal("goal: hash / simdjson parse >= 1", ratio("hash", "simdjson parse"), 1);
        goal("goal: heap bytes per text byte <= 1.5", heapRatios[i], 1.5, true);
        std::printf("  %-38s %12.2f\n", "peak resident bytes per text byte", peakRatios[i]);
    }
    printSmall(collector);
    benchmark::Shutdown();
}
