// Parses texts drawn from the corpus's samples and prints one line for each: "ok " and the value
// written back, or "refused ", the offset and the message. scripts/refusals runs it once for each
// of simdjson's implementations and compares what they print.
//
//   refusals implementations            the implementations this processor runs, one a line
//   refusals replaced <samples> <seed>  each sample, and texts with one byte of it replaced
//   refusals prefixes <samples>         every proper prefix of each sample
//
// The first line names the implementation that parsed. A sample is the "json" member of a line
// of <samples>, written compact by json::write. The draw is std::mt19937's, whose outputs the
// C++ standard fixes, taken modulo, so that a seed gives the same texts with any standard library.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <simdjson.h>

#include "Language/LSP/Protocol/Types.hpp"

namespace {

namespace json = corvane::json;

// What a byte is replaced by: a quote, each bracket, a comma, a colon, a letter, a backslash, a
// digit, a minus, a space, a control character, a UTF-8 lead byte with nothing after it, and a
// literal cut short.
const std::vector<std::string> replacements = {"\"", "[", "]", "{", "}", ",", ":", "x",
                                               "\\", "7", "-", " ", "\x01", "\xC3", "tru"};

std::vector<std::string> samples(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        auto parsed = json::parse(line);
        const corvane::Value* row = std::get_if<corvane::Value>(&parsed);
        const corvane::Value* sample = row && row->isObject() ? row->asObject().find("json") : nullptr;
        if (sample == nullptr) {
            std::cerr << "refusals: a line of " << path << " without a \"json\" member: " << line << "\n";
            std::exit(1);
        }
        texts.push_back(json::write(*sample));
    }
    if (texts.empty()) {
        std::cerr << "refusals: no samples in " << path << "\n";
        std::exit(1);
    }
    return texts;
}

void report(std::string_view text) {
    auto parsed = json::parse(text);
    if (auto* value = std::get_if<corvane::Value>(&parsed))
        std::cout << "ok " << json::write(*value) << "\n";
    else {
        const json::ParseError& e = std::get<json::ParseError>(parsed);
        std::cout << "refused " << e.offset << " " << e.message << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "implementations" && argc == 2) {
        for (const simdjson::implementation* i : simdjson::get_available_implementations())
            if (i->supported_by_runtime_system()) std::cout << i->name() << "\n";
        return 0;
    }
    if (!((mode == "replaced" && argc == 4) || (mode == "prefixes" && argc == 3))) {
        std::cerr << "usage: refusals implementations | replaced <samples> <seed> | prefixes <samples>\n";
        return 2;
    }
    const std::vector<std::string> texts = samples(argv[2]);
    std::cout << "implementation " << simdjson::get_active_implementation()->name() << "\n";
    if (mode == "prefixes") {
        for (const std::string& t : texts)
            for (std::size_t n = 1; n < t.size(); ++n) report(std::string_view(t).substr(0, n));
        return 0;
    }
    std::mt19937 draw(static_cast<std::uint32_t>(std::stoul(argv[3])));
    for (const std::string& t : texts) {
        report(t);
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (draw() % 10 != 0) continue;
            std::string replaced = t;
            replaced.replace(i, 1, replacements[draw() % replacements.size()]);
            report(replaced);
        }
    }
}
