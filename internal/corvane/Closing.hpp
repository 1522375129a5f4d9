// Whether the program is exiting, or a shared build of the library being unloaded, past the
// point where simdjson's own objects (its implementations, which its validators and parsers'
// first sizing reach) may be gone: a call made then takes a way that does not reach them.
// Defined with the thread documents (Dom.cpp), which close the library as it goes.
#pragma once

namespace corvane::json {

bool libraryClosing();

}  // namespace corvane::json
