/*
 * Turns benchmark runs into figures (a median with a low and a high end), and those into ratios,
 * verdicts on goals, a console summary and a Markdown file of tables. Collector files each figure
 * under its benchmark's name while the runs are reported; printSummary and writeTables read them
 * afterwards through Rows, which joins a message's prefix to an operation's name. The operation
 * strings here therefore have to equal the registered benchmark names, since a name that is not
 * found counts as not run. Both outputs take their verdicts from judge, so they agree on each
 * goal.
 */
#include "report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Interpolates linearly between the two sorted values around position p * (n - 1). The vector is
// taken by value because it is sorted here, and the caller's order has to stay as it was. An empty
// one gives 0.
double quantile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    // Where the position falls on the last value (a single repetition, or p = 1), the upper
    // neighbour is that value itself, which keeps the index in range and adds nothing.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

}  // namespace

// With the repetitions 10, 20, 30, 40 and 50 the position is 0.1 * 4 = 0.4, so the result is 10 +
// 0.4 * 10 = 14.
double tenthPercentile(const std::vector<double>& repetitions) { return quantile(repetitions, 0.1); }
// With the same five values the position is 3.6, so the result is 40 + 0.6 * 10 = 46.
double ninetiethPercentile(const std::vector<double>& repetitions) { return quantile(repetitions, 0.9); }

// A large message's benchmarks report their speed (the bytes_per_second counter, whose
// aggregates are those of each repetition's rate), a small one's their time per call.
void Collector::ReportRuns(const std::vector<Run>& runs) {
    // The base class still prints its usual console lines; the loop below only takes figures from
    // the same runs.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run leaves no figure, so its operation later reads as not run instead of
        // entering a ratio with a meaningless number.
        if (run.error_occurred) continue;
        const auto rate = run.counters.find("bytes_per_second");
        // The counter decides the unit: MB/s (millions of bytes) where it is there, otherwise the
        // time per iteration in the benchmark's own time unit, which the tables label as ns. Rows
        // has to be told which of the two it reads, because a higher speed is better but a higher
        // time is worse.
        const double value = rate != run.counters.end() ? rate->second.value / 1e6 : run.GetAdjustedRealTime();
        // The function name leaves out suffixes such as the repetition count, so a benchmark's
        // repetitions and its aggregates meet in one entry.
        Figure& f = figures_[run.run_name.function_name];
        // A single repetition thus gives a figure with no spread. With more, each repetition
        // overwrites the one before until the aggregates replace the three fields, so they have to
        // be reported after the repetitions. Other aggregates, such as the mean, are ignored.
        if (run.run_type == Run::RT_Iteration) f = {value, value, value};  // the aggregates, where any, follow
        else if (run.aggregate_name == "median") f.median = value;
        else if (run.aggregate_name == "p10") f.low = value;
        else if (run.aggregate_name == "p90") f.high = value;
    }
}

// A missing name is an ordinary outcome, as a filter may leave benchmarks out; callers skip the
// row or write "not run".
std::optional<Figure> Collector::find(const std::string& name) const {
    const auto it = figures_.find(name);
    if (it == figures_.end()) return std::nullopt;
    return it->second;
}

// In sorted order the names that start with a prefix come directly from the prefix's own place on,
// so looking at the first key not below it is enough. The slash that ends the callers' prefixes
// keeps "s1/" from matching "s10/decode".
bool Collector::ran(const std::string& prefix) const {
    const auto it = figures_.lower_bound(prefix);
    return it != figures_.end() && it->first.starts_with(prefix);
}

namespace {

// How many times faster one operation is than another, at the median and at the ends of the
// range the two figures' spreads allow: the first's low end against the other's high end, and
// the other way round.
struct Ratio {
    // Above 1 the first operation is the faster one. Speeds of 100 (90-110) over 50 (40-60) give a
    // median of 2, a low of 90 / 60 = 1.5 and a high of 110 / 40 = 2.75.
    double median, low, high;
};

// From speeds (MB/s): a over b.
Ratio ofSpeeds(const Figure& a, const Figure& b) { return {a.median / b.median, a.low / b.high, a.high / b.low}; }
// From times per call (ns): b over a.
Ratio ofTimes(const Figure& a, const Figure& b) { return {b.median / a.median, b.low / a.high, b.high / a.low}; }

// Unsettled means measured but not decided: the range straddles the line, or there were too few
// repetitions. An operation that did not run has no Verdict at all, which Judged holds as an empty
// optional.
enum class Verdict { met, missed, unsettled };

const char* word(Verdict v) { return v == Verdict::met ? "met" : v == Verdict::missed ? "missed" : "unsettled"; }

// Met where the whole range clears the line, missed where it lies wholly below it.
Verdict atLeast(const Ratio& r, double line) {
    // For a line of 0.5, the range 0.52-0.60 is met, 0.40-0.49 missed and 0.45-0.55 unsettled. A
    // low end exactly on the line counts as met, a high end exactly on it as unsettled.
    return r.low >= line ? Verdict::met : r.high < line ? Verdict::missed : Verdict::unsettled;
}

// The goals, as the README words them: corvane's operation against a baseline's, at least
// `line` times as fast; the heap goal has no baseline and is a count, not a timing.
struct Goal {
    const char* text;
    // Null marks the heap goal: judge then reads the message's heap count and leaves the baseline
    // alone.
    const char* operation;
    const char* baseline;
    // A lower bound for a ratio, but an upper bound for the heap count.
    double line;
};

// The order matters beyond printing: writeTables judges the goals in this order and picks its
// cells by index, 0, 1, 2 and 8 for the decoding table and 3 to 7 for the writing table. A goal
// put in anywhere but at the end moves the cells after it under the wrong headings.
constexpr Goal largeGoals[] = {
    {"decode at least 0.5x the simdjson parse", "decode (text to typed)", "simdjson parse", 0.5},
    {"decode at least 4x nlohmann's parse", "decode (text to typed)", "nlohmann parse", 4},
    {"decode at least Boost.JSON's arena parse", "decode (text to typed)", "boost parse (arena, reused parser)", 1},
    {"encode at least 1.5x simdjson's writing", "encode", "simdjson write", 1.5},
    {"encode at least 3x nlohmann's dump", "encode", "nlohmann dump", 3},
    {"hash at least the simdjson parse", "hash", "simdjson parse", 1},
    {"json::parse at least Boost.JSON's arena parse", "corvane parse to Value", "boost parse (arena, reused parser)", 1},
    {"json::write at least Boost.JSON's serialize", "corvane write Value", "boost serialize", 1},
    {"at most 1.5 heap bytes per byte of text", nullptr, nullptr, 1.5},
};
// writeTables picks these by index too: 0 for the decode column and 1 for the json::write column.
constexpr Goal smallGoals[] = {
    {"decode at least 0.5x the simdjson parse", "decode", "simdjson parse", 0.5},
    {"json::write at least Boost.JSON's serialize", "corvane write Value", "boost serialize", 1},
};

// The operations of a message with baselines, in the order they are printed.
constexpr const char* largeOperations[] = {
    "simdjson parse", "simdjson write", "nlohmann parse", "nlohmann parse + destroy", "nlohmann dump", "boost parse",
    "boost parse (arena, reused parser)", "boost parse + destroy", "boost serialize", "corvane parse to Value",
    "corvane write Value", "decode (text to typed)", "decode + destroy", "decode (from Value)", "encode", "toJSON + write",
    "hash", "order of equal copies", "show"};
// Names as the small benchmarks use them: "decode" here, where the large messages have "decode
// (text to typed)".
constexpr const char* smallOperations[] = {"simdjson parse", "decode", "params through a Value", "corvane write Value",
                                           "boost serialize"};

// The spec has to hold exactly one conversion, for a double. Text beyond 63 characters would be
// cut off by snprintf.
std::string format(const char* spec, double value) {
    char text[64];
    std::snprintf(text, sizeof text, spec, value);
    return text;
}

// A speed or a time, to the precision that matters at its size.
std::string amount(double value) { return format(value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value); }
// Each number picks its own precision, so a median of 120.4 with ends 98.76 and 130 reads "120
// (98.8-130)".
std::string amountRange(const Figure& f) { return amount(f.median) + " (" + amount(f.low) + "-" + amount(f.high) + ")"; }
// Ratios keep two decimals whatever their size, as in "2.00 (1.50-2.75)".
std::string ratioRange(const Ratio& r) {
    return format("%.2f", r.median) + " (" + format("%.2f", r.low) + "-" + format("%.2f", r.high) + ")";
}

// The figures of one message, found by its benchmarks' prefix ("3/", "s1/").
class Rows {
public:
    // `times` has to match what Collector stored under the prefix: false for the large messages'
    // speeds, true for the small ones' times. The wrong value turns each ratio upside down.
    Rows(const Collector& collector, std::string prefix, bool times)
        : collector_(collector), prefix_(std::move(prefix)), times_(times) {}

    std::optional<Figure> figure(const std::string& operation) const { return collector_.find(prefix_ + operation); }

    // How many times faster a is than b; none where either was not run (a filtered run).
    std::optional<Ratio> ratio(const std::string& a, const std::string& b) const {
        const std::optional<Figure> x = figure(a), y = figure(b);
        if (!x || !y) return std::nullopt;
        return times_ ? ofTimes(*x, *y) : ofSpeeds(*x, *y);
    }

private:
    // Held by reference, so the collector must outlive the Rows; here they are locals of the
    // functions that are handed the collector.
    const Collector& collector_;
    std::string prefix_;
    bool times_;
};

// A goal's verdict on a message; none where what it compares was not run.
struct Judged {
    std::optional<Ratio> ratio;  // none for the heap goal
    double value = 0;            // the ratio's median, or the heap's count
    // Empty means not run, and `value` then holds only its default 0. That is why printGoal,
    // goalCell and Tally::add test this field before they use the others.
    std::optional<Verdict> verdict;
};

// With fewer repetitions than this there is no spread to judge a timing by: its goals are
// unsettled.
constexpr int fewestRepetitions = 3;

// Gives an empty Judged where the figures or the heap count are absent. The heap goal is decided
// by its count alone, without regard to the repetitions; a timed goal goes through the ratio's
// range.
Judged judge(const Goal& goal, const Rows& rows, const MessageFacts& facts, int repetitions) {
    if (!goal.operation) {  // the heap: counted once, exactly
        if (!facts.heap) return {};
        // The comparison runs the other way from atLeast: a count of 1.4 meets a line of 1.5 and
        // 1.6 misses it. An exact count has no range, so it cannot be unsettled.
        return {std::nullopt, *facts.heap, *facts.heap <= goal.line ? Verdict::met : Verdict::missed};
    }
    const std::optional<Ratio> r = rows.ratio(goal.operation, goal.baseline);
    if (!r) return {};
    // With too few repetitions the ratio is still handed on and printed; only the verdict is
    // withheld.
    return {r, r->median, repetitions < fewestRepetitions ? Verdict::unsettled : atLeast(*r, goal.line)};
}

void printGoal(const Goal& goal, const Judged& judged) {
    const std::string what = std::string("goal: ") + goal.text;
    if (!judged.verdict) {
        std::printf("  %-58s %8s %13s %10s\n", what.c_str(), "-", "", "not run");
        return;
    }
    // The heap goal has no range; an empty string in its place keeps the verdict in its column.
    const std::string range =
        judged.ratio ? format("%.2f", judged.ratio->low) + "-" + format("%.2f", judged.ratio->high) : "";
    std::printf("  %-58s %8.2f %13s %10s\n", what.c_str(), judged.value, range.c_str(), word(*judged.verdict));
}

void printFigure(const std::string& operation, const Figure& f, std::optional<Ratio> toSimdjson) {
    // Two spaces and 38 characters fill the 40 of the heading's first column, so the widths here
    // and in the headings that printSummary prints have to change together.
    std::printf("  %-38s %12.1f %12.1f %12.1f", operation.c_str(), f.median, f.low, f.high);
    // Only the ratio's median has a column. The dash stands for a simdjson parse that was not run,
    // or for a caller that passes no ratio, as printHuge does.
    if (toSimdjson) std::printf(" %10.2f\n", toSimdjson->median);
    else std::printf(" %10s\n", "-");
}

// A ~100 MB message: its decode (or refusal), the memory it took and kept, and beside the
// message it is measured against, the ratio of their times and of their peaks.
void printHuge(std::size_t i, const Collector& collector, const RunFacts& facts) {
    // at() throws for an unknown index; printSummary passes only indices it has just read from the
    // same container.
    const MessageFacts& m = facts.large.at(i);
    const Rows rows(collector, std::to_string(i) + "/", false);
    const std::optional<Figure> decode = rows.figure("decode (text to typed)");
    // Without a decode figure nothing is printed, not even the heading, so a filtered run leaves
    // no empty section.
    if (!decode) return;
    // Millions of bytes, the same unit as in Collector's speeds, so that dividing by a speed gives
    // seconds.
    const double megabytes = static_cast<double>(m.bytes) / 1e6;
    std::printf("\n%s (%.2f MB)\n", m.name.c_str(), megabytes);
    printFigure("decode (text to typed)", *decode, std::nullopt);
    // Dividing by a speed swaps the ends: the highest speed gives the shortest time. 100 MB at 400
    // (320-500) MB/s takes 0.250 s, from 0.200 to 0.313.
    std::printf("  %-38s %12.3f %12.3f %12.3f\n", m.refused ? "seconds per refusal" : "seconds per decode",
                megabytes / decode->median, megabytes / decode->high, megabytes / decode->low);
    if (m.heap) std::printf("  %-38s %12.2f\n", "heap bytes per text byte", *m.heap);
    std::printf("  %-38s %12.2f\n", "peak resident bytes per text byte", m.peak);
    // Divided by 1024 * 1024, unlike the text sizes, which count in millions of bytes.
    std::printf("  %-38s %12.1f\n", "MB the thread keeps afterwards", static_cast<double>(m.kept) / 1048576.0);
    // A negative index means that the message has no other to be measured against.
    if (m.comparedTo < 0) return;
    // comparedTo counts among the ~100 MB messages, whose benchmarks are numbered after those with
    // baselines: with 12 of the latter, 0 stands for the benchmarks under "12/".
    const std::size_t base = facts.withBaselines + static_cast<std::size_t>(m.comparedTo);
    const std::optional<Figure> plain = collector.find(std::to_string(base) + "/decode (text to typed)");
    const auto b = facts.large.find(base);
    // A filter may have left out the plain message even though this one ran.
    if (!plain || b == facts.large.end()) return;
    // Times per byte, as the two texts differ a little in length.
    const Ratio time = ofSpeeds(*plain, *decode);
    // Plain speed over this one's speed is this one's time over the plain one's, so above 1 means
    // slower here.
    std::printf("  %-38s %12.2f %12.2f %12.2f\n", "time / the plain one's", time.median, time.low, time.high);
    // Peaks are stored per byte of text, so each is multiplied by its text's size to compare the
    // whole peaks. The test keeps a peak of 0 from being divided by or shown as a ratio.
    if (m.peak > 0 && b->second.peak > 0)
        std::printf("  %-38s %12.2f\n", "peak / the plain one's",
                    m.peak * static_cast<double>(m.bytes) / (b->second.peak * static_cast<double>(b->second.bytes)));
}

}  // namespace

// Prints the large messages with their goals, the ~100 MB ones through printHuge, and then the
// small ones in a table of their own, as their figures are times and not speeds.
void printSummary(const Collector& collector, const RunFacts& facts) {
    std::printf("\nEach figure: the median of %d repetitions of at least %g s%s, and its 10th and 90th\n"
                "percentiles. A ratio's range runs from the one figure's 10th percentile over the other's 90th\n"
                "to its 90th over the other's 10th; a goal is met where the whole range clears its line, missed\n"
                "where the range lies wholly below it, and otherwise unsettled.\n",
                facts.repetitions, facts.minTime, facts.interleaved ? ", interleaved at random" : "");
    if (facts.repetitions < fewestRepetitions)
        std::printf("With fewer than %d repetitions there is no spread: each timed goal is unsettled.\n",
                    fewestRepetitions);
    if (facts.leastLoad && facts.mostLoad)
        std::printf("load average while it ran: %.2f to %.2f\n", *facts.leastLoad, *facts.mostLoad);
    std::printf("\n%-40s %12s %12s %12s %10s\n", "operation", "MB/s", "10th pc", "90th pc", "x simdjson");
    for (const auto& [i, m] : facts.large) {
        // Indices from withBaselines on are the ~100 MB messages, which have no baselines and so
        // no goals to judge.
        if (i >= facts.withBaselines) {
            printHuge(i, collector, facts);
            continue;
        }
        const Rows rows(collector, std::to_string(i) + "/", false);
        std::printf("\n%s (%.2f MB)\n", m.name.c_str(), static_cast<double>(m.bytes) / 1e6);
        for (const char* op : largeOperations)
            if (const std::optional<Figure> f = rows.figure(op)) printFigure(op, *f, rows.ratio(op, "simdjson parse"));
        // Operations without a figure are left out above, but a goal keeps its line and says "not
        // run".
        for (const Goal& goal : largeGoals) printGoal(goal, judge(goal, rows, m, facts.repetitions));
        // This ratio and the next have no goal behind them, so they are printed without a verdict.
        if (const std::optional<Ratio> r = rows.ratio("decode (text to typed)", "boost parse"))
            std::printf("  %-58s %8.2f %13s\n", "decode / boost parse", r->median, "");
        if (const std::optional<Ratio> r = rows.ratio("encode", "boost serialize"))
            std::printf("  %-58s %8.2f %13s\n", "encode / boost serialize", r->median, "");
        std::printf("  %-38s %12.2f\n", "peak resident bytes per text byte", m.peak);
    }
    bool anySmall = false;
    // Looks through the small messages first, so that the heading is not printed over an empty
    // table when a filter left them all out.
    for (std::size_t k = 0; k < facts.small.size(); ++k) anySmall = anySmall || collector.ran("s" + std::to_string(k) + "/");
    if (!anySmall) return;
    std::printf("\n%-40s %12s %12s %12s %10s\n", "small message (bytes of JSON)", "ns per call", "10th pc", "90th pc",
                "x simdjson");
    for (std::size_t k = 0; k < facts.small.size(); ++k) {
        const MessageFacts& m = facts.small[k];
        const Rows rows(collector, "s" + std::to_string(k) + "/", true);
        if (!rows.figure("simdjson parse") && !rows.figure("decode") && !rows.figure("corvane write Value")) continue;
        std::printf("\n%s (%zu bytes)\n", m.name.c_str(), m.bytes);
        for (const char* op : smallOperations)
            if (const std::optional<Figure> f = rows.figure(op)) printFigure(op, *f, rows.ratio(op, "simdjson parse"));
        // As ratio() says how many times faster its first argument is, a value below 1 means that
        // the way through a Value is slower: 2500 ns against a decode of 1000 ns prints 0.40.
        if (const std::optional<Ratio> r = rows.ratio("params through a Value", "decode"))
            std::printf("  %-38s %12.2f %12.2f %12.2f\n", "params through a Value x decode", r->median, r->low, r->high);
        for (const Goal& goal : smallGoals) printGoal(goal, judge(goal, rows, m, facts.repetitions));
    }
}

namespace {

// A goal's cell: the ratio, its range and its verdict.
std::string goalCell(const Judged& judged) {
    // Tested first, because without a verdict the value is only a default. A full cell reads like
    // "4.20 (3.90-4.60), met"; the heap's has no brackets.
    if (!judged.verdict) return "not run";
    const std::string value = judged.ratio ? ratioRange(*judged.ratio) : format("%.2f", judged.value);
    return value + ", " + word(*judged.verdict);
}

// For columns that no goal covers: the same range as in goalCell, but no verdict.
std::string ratioCell(const std::optional<Ratio>& r) { return r ? ratioRange(*r) : "not run"; }
std::string amountCell(const std::optional<Figure>& f) { return f ? amountRange(*f) : "not run"; }

// The verdicts of each goal over the messages: how many met, missed and unsettled, and which
// messages the last two are.
struct Tally {
    // `runs` is the sum of the met, the missed and the unsettled. Met messages are only counted,
    // as the table names just the others.
    int met = 0, runs = 0;
    std::vector<std::string> missed, unsettled;
    void add(const Judged& judged, const std::string& message) {
        // A goal that was not run leaves `runs` alone, so the "3 of 5" in the table counts only
        // messages that were judged.
        if (!judged.verdict) return;
        ++runs;
        if (*judged.verdict == Verdict::met) ++met;
        else (*judged.verdict == Verdict::missed ? missed : unsettled).push_back(message);
    }
};

// Joined by semicolons, because the messages' names contain commas themselves. An empty list gives
// an empty string.
std::string names(const std::vector<std::string>& messages) {
    std::string out;
    for (const std::string& m : messages) out += (out.empty() ? "" : "; ") + m;
    return out;
}

// A message's name without its type ("WorkspaceEdit: rename, ..." -> "rename, ..."), for the
// lists of the goals' table.
std::string shortName(const std::string& name) {
    // The first ": " ends the type, so "[DocumentLink]: 10,000 links with data" becomes "10,000
    // links with data". A name without one is returned whole.
    const std::size_t colon = name.find(": ");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// One Markdown row, such as "| goal | 3 of 5 | 1: name | 0 |"; the colon and the names appear only
// where a list has entries. The text goes in unescaped, so a goal or message name must not contain
// a vertical bar.
void tallyRow(std::ostream& out, const std::string& goal, const Tally& t) {
    out << "| " << goal << " | " << t.met << " of " << t.runs << " | " << t.missed.size()
        << (t.missed.empty() ? "" : ": " + names(t.missed)) << " | " << t.unsettled.size()
        << (t.unsettled.empty() ? "" : ": " + names(t.unsettled)) << " |\n";
}

}  // namespace

// Builds the whole text in memory and opens the file only at the end. The goals' table stands
// first in the text but needs the tallies that are gathered while the later tables' rows are made.
bool writeTables(const Collector& collector, const RunFacts& facts, const std::string& path) {
    std::ostringstream out;
    out << "<!-- Written by scripts/bench from its run; a run of scripts/bench replaces it. -->\n\n";
    out << "From the run of " << facts.madeBy;
    if (facts.leastLoad && facts.mostLoad)
        out << format("; the machine's load average was %.1f", *facts.leastLoad) << format(" to %.1f", *facts.mostLoad)
            << " while it ran (the benchmark's own 1 included)";
    out << ". Each figure is the median of " << facts.repetitions << " repetitions of at least "
        << format("%g", facts.minTime)
        << " s" << (facts.interleaved ? ", each benchmark's repetitions run in a random order among all the others'" : "")
        << ", with its 10th and 90th percentiles in brackets (the middle four fifths of the repetitions). A ratio's "
           "brackets run from the one figure's 10th percentile over the other's 90th to its 90th over the other's 10th. "
           "A goal is met where that whole range clears its line, missed where it lies wholly below it, and unsettled "
           "where the run cannot tell. The heap bytes are counted, not timed.";
    if (facts.repetitions < fewestRepetitions)
        out << " With fewer than " << fewestRepetitions << " repetitions there is no spread: each timed goal is unsettled.";
    out << "\n\n";

    // One tally for each goal at the goal's own index, which is how the loops below pair them.
    std::vector<Tally> large(std::size(largeGoals)), small(std::size(smallGoals));
    std::ostringstream decoding, writing, smallTable, huge;
    // The heading, the rule line under it and the rows written below must have the same number of
    // cells, here seven; a new column has to be added in all three places.
    decoding << "| message (MB of JSON) | decode, MB/s | x simdjson parse | x nlohmann parse | x Boost parse | "
                "x Boost arena parse | heap bytes / text byte |\n|---|---:|---:|---:|---:|---:|---:|\n";
    writing << "| message | `encode`, MB/s | x simdjson write | x nlohmann dump | x Boost serialize | "
               "`hash` x simdjson parse | order of equal copies, MB/s | `json::parse` x Boost arena parse | "
               "`json::write` x Boost serialize |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    huge << "| message (MB of JSON) | seconds per decode | x the plain one's time | peak bytes / text byte | "
            "MB the thread keeps |\n|---|---:|---:|---:|---:|\n";
    bool anyHuge = false;
    for (const auto& [i, m] : facts.large) {
        const Rows rows(collector, std::to_string(i) + "/", false);
        const std::string label = m.name + format(" (%.1f)", static_cast<double>(m.bytes) / 1e6);
        if (i >= facts.withBaselines) {
            const std::optional<Figure> decode = rows.figure("decode (text to typed)");
            if (!decode) continue;
            anyHuge = true;
            const double mb = static_cast<double>(m.bytes) / 1e6;
            // Stays empty, not "not run", for a message that is compared to none, and also where
            // the plain one's decode was filtered out.
            std::string vsPlain = "";
            if (m.comparedTo >= 0)
                if (const std::optional<Figure> plain = collector.find(
                        std::to_string(facts.withBaselines + static_cast<std::size_t>(m.comparedTo)) +
                        "/decode (text to typed)"))
                    vsPlain = ratioRange(ofSpeeds(*plain, *decode));
            // The speeds' ends are swapped as in printHuge, so that the brackets run from the
            // shortest time to the longest.
            huge << "| " << label << (m.refused ? ", refused" : "") << " | "
                 << amountRange({mb / decode->median, mb / decode->high, mb / decode->low}) << " | " << vsPlain << " | "
                 << format("%.2f", m.peak) << " | " << format("%.1f", static_cast<double>(m.kept) / 1048576.0)
                 << " |\n";
            continue;
        }
        std::vector<Judged> judged;
        for (std::size_t g = 0; g < std::size(largeGoals); ++g) {
            // The entries follow the order of largeGoals, which the fixed indices in the rows
            // below rely on.
            judged.push_back(judge(largeGoals[g], rows, m, facts.repetitions));
            large[g].add(judged.back(), shortName(m.name));
        }
        // Goals 0 to 2 are the decode ratios and 8 is the heap count. The plain Boost parse has no
        // goal, hence a ratioCell among the goalCells.
        decoding << "| " << label << " | " << amountCell(rows.figure("decode (text to typed)")) << " | "
                 << goalCell(judged[0]) << " | " << goalCell(judged[1]) << " | "
                 << ratioCell(rows.ratio("decode (text to typed)", "boost parse")) << " | " << goalCell(judged[2])
                 << " | " << goalCell(judged[8]) << " |\n";
        // Goals 3 and 4 are encode, 5 is hash, and 6 and 7 are the untyped parse and write.
        writing << "| " << shortName(m.name) << " | " << amountCell(rows.figure("encode")) << " | "
                << goalCell(judged[3]) << " | " << goalCell(judged[4]) << " | "
                << ratioCell(rows.ratio("encode", "boost serialize")) << " | " << goalCell(judged[5]) << " | "
                << amountCell(rows.figure("order of equal copies")) << " | " << goalCell(judged[6]) << " | "
                << goalCell(judged[7]) << " |\n";
    }
    smallTable << "| message (bytes of JSON) | simdjson parse, ns | decode, ns | decode x simdjson parse | "
                  "params through a `Value`, ns | through a `Value` x decode | `json::write`, ns | Boost serialize, ns | "
                  "`json::write` x Boost serialize |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t k = 0; k < facts.small.size(); ++k) {
        const MessageFacts& m = facts.small[k];
        const Rows rows(collector, "s" + std::to_string(k) + "/", true);
        // A message with no benchmark run gets no row and is not judged.
        if (!collector.ran("s" + std::to_string(k) + "/")) continue;
        std::vector<Judged> judged;
        for (std::size_t g = 0; g < std::size(smallGoals); ++g) {
            judged.push_back(judge(smallGoals[g], rows, m, facts.repetitions));
            small[g].add(judged.back(), shortName(m.name));
        }
        smallTable << "| " << m.name << " (" << m.bytes << ") | " << amountCell(rows.figure("simdjson parse")) << " | "
                   << amountCell(rows.figure("decode")) << " | " << goalCell(judged[0]) << " | "
                   << amountCell(rows.figure("params through a Value")) << " | "
                   << ratioCell(rows.ratio("params through a Value", "decode")) << " | "
                   << amountCell(rows.figure("corvane write Value")) << " | "
                   << amountCell(rows.figure("boost serialize")) << " | " << goalCell(judged[1]) << " |\n";
    }

    out << "The goals, by how many messages meet them:\n\n| goal | met | missed | unsettled |\n|---|---|---|---|\n";
    for (std::size_t g = 0; g < std::size(largeGoals); ++g) tallyRow(out, largeGoals[g].text, large[g]);
    // The prefix is needed because both goals have the same wording as goals of the large messages
    // in this one table.
    for (std::size_t g = 0; g < std::size(smallGoals); ++g)
        tallyRow(out, std::string("small messages: ") + smallGoals[g].text, small[g]);
    out << "\nDecoding the large messages, in MB/s of their JSON text and as ratios to the others' parse:\n\n"
        << decoding.str() << "\nEncoding, hashing and ordering them, and the untyped `Value`'s parse and write:\n\n"
        << writing.str()
        << "\nThe small messages, in ns per call: decode with the destruction of its value, as a program handles one "
           "message after another, beside the simdjson parse of the same text (already padded, so without the copy "
           "corvane makes); the params decoded out of the whole JSON-RPC message through a `Value` (the workspace "
           "capabilities out of the initialize request's `params.capabilities.workspace`); `json::write` of the "
           "params' `Value` beside Boost.JSON's `serialize` of its own:\n\n"
        << smallTable.str();
    // The section is left out entirely when none of these messages was decoded, as a table with
    // only a heading would say nothing.
    if (anyHuge)
        out << "\nMessages of about 100 MB, decoded alone: the time of one decode (or refusal), as a ratio to the plain "
               "rename's per byte, the peak resident memory of a decode on a fresh thread per byte of text, and what "
               "that thread keeps once the value is freed:\n\n"
            << huge.str();

    // Opening replaces what the file held before. The directory has to exist, since ofstream does
    // not create one.
    std::ofstream file(path);
    file << out.str();
    // A file that could not be opened leaves the stream in a failed state and the write does
    // nothing, so the caller gets false.
    return static_cast<bool>(file);
}
