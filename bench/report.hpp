// What the benchmark makes of its runs: each figure as the median of its repetitions with their
// spread, the ratios the goals are judged by with the range those spreads allow, each
// goal as met, missed or unsettled, printed at the end of the run and written as the tables
// the README shows.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Google Benchmark's statistics for the 10th and 90th percentile of a figure's repetitions,
// beside its own median (linear between the nearest repetitions, as its median is for an even
// number of them): the spread of the middle four fifths, which one stray repetition does not
// widen. (The quartiles proved too narrow: from one run to the next, a third of the ratios'
// medians fell outside the other run's range between quartiles.)
double tenthPercentile(const std::vector<double>& repetitions);
double ninetiethPercentile(const std::vector<double>& repetitions);

// A figure over the repetitions, in the unit it is measured in (MB/s, or ns per call): its
// median, and its 10th and 90th percentiles.
struct Figure {
    double median, low, high;
};

// The figures of a run, by benchmark ("<message>/<operation>"), taken from the aggregates
// Google Benchmark computes, while it prints its usual console output. A benchmark run once
// (one repetition) has no aggregates: its one run stands for all three.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    std::optional<Figure> find(const std::string& name) const;
    bool ran(const std::string& prefix) const;  // whether any benchmark named "<prefix>..." gave a figure

private:
    std::map<std::string, Figure> figures_;
};

// What the run measured besides the timings, for a message.
struct MessageFacts {
    std::string name;
    std::size_t bytes = 0;
    std::optional<double> heap;  // heap bytes per text byte that the decoded value holds
    double peak = -1;            // peak resident bytes per text byte of a decode; -1: not known
    long long kept = 0;          // bytes the decoding thread keeps once the value is freed
    bool refused = false;        // a text that must be refused (a large one cut short)
    int comparedTo = -1;         // the large message it is measured beside, by number
};

struct RunFacts {
    std::map<std::size_t, MessageFacts> large;  // by number: the messages with baselines, then the ~100 MB ones
    std::size_t withBaselines = 0;              // how many of them have baselines
    std::vector<MessageFacts> small;            // by number
    std::string madeBy;                         // commit, date, machine, core, build: what made the run
    int repetitions = 1;
    double minTime = 0;                                  // seconds a repetition runs at least
    bool interleaved = false;                            // the repetitions run in a random order
    std::optional<double> leastLoad, mostLoad;           // the machine's load average while it ran
};

// The run's figures, ratios and goals, as the benchmark's last output.
void printSummary(const Collector& collector, const RunFacts& facts);

// The same as Markdown tables, for the README; false where the file cannot be written.
bool writeTables(const Collector& collector, const RunFacts& facts, const std::string& path);
