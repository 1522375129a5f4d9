#pragma once

#include <cstddef>

// Whether the library reads a text with the processor's vector instructions where it has code
// for them (SSE2, which every x86-64 processor has), or with its portable code, which a build
// for any other processor runs. On unless turned off; the tests and the fuzz targets turn it
// off to run the portable code on this machine too. Both give the same values.
namespace corvane::json::detail {

bool vectorScans();
void setVectorScans(bool on);

// From this length on, a text's marks (whether "-0" or a long run of digits may stand in it)
// are noted with the vector code while the text is copied for the parser, in the same pass. A
// shorter text is copied plainly, and its marks are looked for only if a number needs them
// (most short messages hold no double, and many no zero), in a scan of their own: a short
// text is still in the first-level cache then, so that the scan costs no more than the fused
// one, while on a text of a few hundred bytes the fused scan takes a tenth of the decode.
inline constexpr std::size_t markedCopyMinimum = std::size_t(16) << 10;

// The same, for the tests, which see no internal header.
std::size_t markedCopyLength();

}  // namespace corvane::json::detail
