#include "corvane/VectorScans.hpp"

#include <atomic>

namespace corvane::json::detail {

namespace {
std::atomic<bool> useVectors{true};  // read as a text is looked at
}

bool vectorScans() { return useVectors.load(std::memory_order_relaxed); }
void setVectorScans(bool on) { useVectors.store(on, std::memory_order_relaxed); }

}  // namespace corvane::json::detail
