// The machine's load while the benchmark runs: the 1-minute load average, read from
// /proc/loadavg when the sampler starts, every 10 s after, and when it stops, so that a run's
// figures say how busy the machine was. The sampling thread sleeps in between; it reads with a
// buffer of its own and allocates nothing, so it leaves the heap counts alone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class LoadSampler {
public:
    LoadSampler();
    ~LoadSampler();

    void stop();  // takes the last sample; the figures below stay

    // The least and the most of the samples; none where the system has no /proc/loadavg.
    std::optional<double> least() const { return least_; }
    std::optional<double> most() const { return most_; }
    std::optional<double> first() const { return first_; }
    std::optional<double> last() const { return last_; }

private:
    void sample();

    std::optional<double> least_, most_, first_, last_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
