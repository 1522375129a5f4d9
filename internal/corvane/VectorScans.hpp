#pragma once

#include <cstddef>

// Whether the library reads a text with the processor's vector instructions where it has code
// for them (SSE2, which every x86-64 processor has), or with its portable code, which a build
// for any other processor runs. On unless turned off; the tests and the fuzz targets turn it
// off to run the portable code on this machine too. Both give the same values.
namespace corvane::json::detail {

bool vectorScans();
void setVectorScans(bool on);

}  // namespace corvane::json::detail
