// Throughput of corvane on large protocol messages, beside a bare simdjson parse (and
// simdjson's, nlohmann::json's and Boost.JSON's parsing and writing) of the same text,
// measured in the same run, and the cost per call of small ones. Every benchmark runs several
// times, its repetitions interleaved at random with all the others', so that each operation
// and each baseline sees the same load; report.cpp makes the medians, ratios and goals of it.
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
#include "load.hpp"
#include "messages.hpp"
#include "report.hpp"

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

RunFacts facts;  // what the run measures besides the timings

// Registers a benchmark with the 10th and 90th percentiles among its statistics.
template <class F>
benchmark::internal::Benchmark* add(const std::string& name, F f) {
    return benchmark::RegisterBenchmark(name.c_str(), f)
        ->ComputeStatistics("p10", tenthPercentile)
        ->ComputeStatistics("p90", ninetiethPercentile);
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

// Kilobytes of a line of /proc/self/status (VmRSS, VmHWM); -1 where there is none.
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

// Bytes the allocator holds, from its own count.
long long allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// Peak resident bytes of decoding the text, above what was resident before, per byte of
// text: the decoded value, the parser's buffers and the copy of the text. It decodes on a
// fresh thread, whose parsers start without buffers as on a server's first message, and
// notes in `kept` what that thread keeps afterwards. -1 where the system cannot tell
// (resetting the peak needs Linux's /proc/self/clear_refs).
template <class T>
double peakResidentPerTextByte(const std::string& text, long long& kept) {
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
        std::thread([&text, &kept] {
            const long long start = allocatedBytes();
            benchmark::DoNotOptimize(decode<T>(text));
            kept = allocatedBytes() - start;
        }).join();
        const long peak = statusKilobytes("VmHWM");
        if (peak >= 0) ratio = static_cast<double>(peak - before) * 1024.0 / static_cast<double>(text.size());
    }
    mallopt(M_TRIM_THRESHOLD, 1 << 30);  // back to main's settings for the timed runs
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return ratio;
}

template <class T>
void registerMessage(std::size_t i) {
    const Message& m = messages()[i];
    MessageFacts& about = facts.large[i];
    about.name = m.name;
    about.bytes = m.text.size();
    about.heap = heapBytesPerTextByte<T>(m);
    about.peak = peakResidentPerTextByte<T>(m.text, about.kept);
    const std::string p = std::to_string(i) + "/";
    auto add = [&](const std::string& op, auto f) { ::add(p + op, f); };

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

// The value the members `at` lead to from a message, each an object's member.
const Value* within(const Value& message, const std::vector<std::string>& at) {
    const Value* v = &message;
    for (const std::string& member : at) v = v->asObject().find(member);
    return v;
}

const std::vector<SmallMessage>& small() {
    static const std::vector<SmallMessage> m = smallMessages();
    return m;
}

// A small message's rows, named "s<k>/<operation>", in ns per call: the simdjson parse of its
// text, its decode as a program does it message after message (the value is destroyed in the
// timing, as it is once handled), and the decode of the params out of the whole JSON-RPC
// message, as a server does it: parsed into a Value, the members found, parseJSON on the last.
template <class T>
void registerSmall(std::size_t k) {
    const SmallMessage& m = small()[k];
    (void)decoded<T>(m.params);
    facts.small.push_back({m.params.name, m.params.text.size()});
    const std::string p = "s" + std::to_string(k) + "/";
    auto add = [&](const std::string& op, auto f) { ::add(p + op, f)->Unit(benchmark::kNanosecond); };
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
    if (!parseJSON<T>(*within(std::get<Value>(json::parse(m.message)), m.at))) {
        std::fprintf(stderr, "%s does not decode out of its message\n", m.params.name.c_str());
        std::exit(1);
    }
    add("params through a Value", [&m](benchmark::State& s) {
        for (auto _ : s) {
            auto parsed = json::parse(m.message);
            benchmark::DoNotOptimize(parseJSON<T>(*within(std::get<Value>(parsed), m.at)));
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
    MessageFacts& about = facts.large[i];
    about.name = message.name;
    about.refused = message.refused;
    about.comparedTo = message.comparedTo;
    add(std::to_string(i) + "/decode (text to typed)", [i, &message, &about](benchmark::State& s) {
        Message& m = largeBuilt[i];
        if (m.text.empty()) {
            m = Message{message.name, message.type, message.build()};
            about.bytes = m.text.size();
            about.peak = peakResidentPerTextByte<T>(m.text, about.kept);
            // Which also warms the allocator for the timed runs: a refusal gets the same warm-up.
            if (!message.refused) about.heap = heapBytesPerTextByte<T>(m);
            else benchmark::DoNotOptimize(decode<T>(m.text));
        }
        run(s, m, [&] { benchmark::DoNotOptimize(decode<T>(m.text)); });
    });
}

}  // namespace

// How the benchmark runs by default: each benchmark 15 times, for at least 0.1 s each, the
// repetitions of all of them in one random order, so that a change of the machine's load
// falls on every operation alike. Any of these flags given to the benchmark takes their place.
const char* const defaultArguments[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.1",
                                        "--benchmark_enable_random_interleaving=true",
                                        "--benchmark_display_aggregates_only=true"};

// The benchmark's own flags, taken out before Google Benchmark reads the rest: where to write
// the tables the README shows (--tables=PATH), and what made the run, for their first line
// (--made-by=TEXT).
struct Options {
    std::vector<std::string> benchmarkArguments;
    std::string tables, madeBy = "the benchmark";
    int repetitions = 1;
    double minTime = 0.5;  // Google Benchmark's own default
    bool interleaved = false;
};

Options readOptions(int argc, char** argv) {
    Options o;
    o.benchmarkArguments.push_back(argv[0]);
    o.benchmarkArguments.insert(o.benchmarkArguments.end(), std::begin(defaultArguments), std::end(defaultArguments));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.starts_with("--tables=")) o.tables = a.substr(9);
        else if (a.starts_with("--made-by=")) o.madeBy = a.substr(10);
        else o.benchmarkArguments.push_back(a);
    }
    // The last of each flag holds, as Google Benchmark reads them.
    for (const std::string& a : o.benchmarkArguments) {
        if (a.starts_with("--benchmark_repetitions=")) o.repetitions = std::atoi(a.c_str() + 24);
        else if (a.starts_with("--benchmark_min_time=")) o.minTime = std::atof(a.c_str() + 21);
        else if (a == "--benchmark_enable_random_interleaving") o.interleaved = true;
        else if (a.starts_with("--benchmark_enable_random_interleaving="))
            o.interleaved = a.substr(39) == "true" || a.substr(39) == "1";
    }
    return o;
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
    const std::string compiler = __VERSION__;
#else
    const std::string compiler = std::string("g++ ") + __VERSION__;
#endif
    std::printf("compiler: %s\n", compiler.c_str());
    std::printf("flags: %s\n", CORVANE_BENCH_FLAGS);
    const Options options = readOptions(argc, argv);
    std::printf("repetitions: %d of at least %g s each%s\n", options.repetitions, options.minTime,
                options.interleaved ? ", interleaved at random" : "");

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
    facts.withBaselines = messages().size();
    facts.madeBy = options.madeBy + "; " + compiler + ", " + CORVANE_BENCH_FLAGS;
    facts.repetitions = options.repetitions;
    facts.minTime = options.minTime;
    facts.interleaved = options.interleaved;
    int count = static_cast<int>(options.benchmarkArguments.size());
    std::vector<char*> arguments;
    for (const std::string& a : options.benchmarkArguments) arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

    Collector collector;
    LoadSampler load;
    benchmark::RunSpecifiedBenchmarks(&collector);
    load.stop();
    facts.leastLoad = load.least();
    facts.mostLoad = load.most();
    // A message that did not run (a filtered run) is left out of what is judged and shown.
    std::erase_if(facts.large, [&](const auto& m) { return !collector.ran(std::to_string(m.first) + "/"); });

    printSummary(collector, facts);
    benchmark::Shutdown();
    if (!options.tables.empty()) {
        if (!writeTables(collector, facts, options.tables)) {
            std::fprintf(stderr, "cannot write %s\n", options.tables.c_str());
            return 1;
        }
        std::printf("\nwrote %s\n", options.tables.c_str());
    }
}
