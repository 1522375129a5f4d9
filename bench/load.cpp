/*
 * Takes samples in the constructor before the thread exists, on the thread every 10 s, and in
 * stop() after the join, so no two overlap. The getters take no lock, so the figures are to be
 * read after stop().
 */
#include "load.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

// The 1-minute load average, the first figure of /proc/loadavg.
std::optional<double> loadAverage() {
    const int fd = ::open("/proc/loadavg", O_RDONLY);
    if (fd < 0) return std::nullopt;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    char* end = nullptr;
    const double load = std::strtod(text, &end);
    if (end == text) return std::nullopt;
    return load;
}

}  // namespace

LoadSampler::LoadSampler() {
    sample();
    // Copied before the thread starts; empty if that first read failed, even when later ones
    // succeed.
    first_ = last_;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; })) sample();
    });
}

LoadSampler::~LoadSampler() { stop(); }

void LoadSampler::stop() {
    {
        std::lock_guard lock(mutex_);
        // The destructor calls stop() again after an explicit stop(); joining twice would throw.
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sample();
}

void LoadSampler::sample() {
    const std::optional<double> load = loadAverage();
    if (!load) return;
    last_ = load;
    // An empty optional takes the first successful sample.
    if (!least_ || *load < *least_) least_ = load;
    if (!most_ || *load > *most_) most_ = load;
}
