// Calls made as the program exits, from the destructor of an object at namespace scope: this
// file's objects are made before the library's, so they are destroyed after the library's own
// objects and simdjson's are gone. Each call must give its value or say that memory ran out;
// none may end the process. The program prints what each call gave, and ends with 1 where one
// gave anything else:
//   corvane_exit_call first   the destructor makes the process's first calls
//   corvane_exit_call again   main calls first, the destructor calls again
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "described.hpp"

namespace {

// Whether both calls gave their value or said that memory ran out.
bool callAndSay(const char* when) {
    const std::string decodeGave = described::describe(corvane::decode<corvane::Position>(R"({"character":2,"line":1})"));
    const std::string parseGave = described::describe(corvane::json::parse("[1]"));
    std::printf("%s: decode: %s; json::parse: %s\n", when, decodeGave.c_str(), parseGave.c_str());
    std::fflush(stdout);
    return (decodeGave == R"({"character":2,"line":1})" || decodeGave == "Error in $: out of memory") &&
           (parseGave == "[1]" || parseGave == "out of memory");
}

struct CallsAsTheProgramExits {
    ~CallsAsTheProgramExits() {
        if (!callAndSay("as the program exits")) std::_Exit(1);
    }
} callsAsTheProgramExits;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "again") == 0 && !callAndSay("in main")) return 1;
}
