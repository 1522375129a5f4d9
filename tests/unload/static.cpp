// A fully static program that keeps "the library" mapped as corvane does as the program exits:
// scripts/unload links it with corvane's source for that and runs it. Its link must be as quiet
// as any static program's (naming dlopen there draws the linker's warning), and the call must
// find nothing to keep and return: a static program is no shared object.
#include "corvane/KeepMapped.hpp"

int main() {
    corvane::json::keepLibraryMapped();
    return 0;
}
