#pragma once

namespace corvane::json {

// Keeps the shared object that holds this code mapped for as long as the process lives (see
// KeepMapped.cpp); does nothing in a program linked with the static library.
void keepLibraryMapped();

}  // namespace corvane::json
