#pragma once

namespace corvane::json {

// Keeps the shared object that holds the library's code mapped for as long as the process lives
// (see KeepMapped.cpp); does nothing where that code is the program's own. Hidden, so that its
// address is always this copy's, where a process holds more than one.
[[gnu::visibility("hidden")]] void keepLibraryMapped();

}  // namespace corvane::json
