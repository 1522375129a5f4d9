// Objects keep one member per key, the last the input gave: after a stable sort by key, the
// last of each run of equal keys.
#pragma once

#include <cstddef>
#include <utility>

namespace corvane::json {

// Of each run of equal keys in the n members at m (sorted by key, equal keys in the order they
// came), keeps the last, moving the kept ones down to close the gaps; `drop` sees each member
// let go just before it is overwritten. Returns the number kept.
template <class M, class Drop>
std::size_t keepLastOfEachKey(M* m, std::size_t n, Drop&& drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept > 0 && m[kept - 1].first == m[i].first) {
            drop(m[kept - 1]);
            m[kept - 1] = std::move(m[i]);
        } else if (kept != i) {
            m[kept++] = std::move(m[i]);
        } else {
            ++kept;
        }
    }
    return kept;
}

}  // namespace corvane::json
