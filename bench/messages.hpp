// Large protocol messages, built deterministically, for the benchmark.
#pragma once

#include <string>
#include <vector>

#include "Language/LSP/Protocol/Types.hpp"

struct Message {
    std::string name;   // what the message is
    std::string type;   // the protocol type it decodes as
    std::string text;   // its JSON text
};

std::vector<Message> buildMessages();

// The diagnostics messages (messages_diagnostics.cpp).
void appendDiagnosticsMessages(std::vector<Message>& out);
Message signatureHelpMessage();  // messages_completion.cpp
// Semantic tokens (messages_semantic.cpp).
Message semanticTokensBigFile();
Message semanticTokensDelta();
Message workspaceCapabilitiesList();  // messages_capabilities.cpp
// Results of language features (messages_results.cpp).
std::vector<Message> resultMessages();

// Small messages as they come on the wire (messages_small.cpp), timed per call, each with the
// JSON-RPC message that carries it, to time the server's path: the whole message parsed into a
// Value, the members of `at` followed from it, and parseJSON on what they lead to.
struct SmallMessage {
    Message params;
    std::string message;          // the request or notification around it
    std::vector<std::string> at;  // the members from the message to params' value
};
std::vector<SmallMessage> smallMessages();

// Messages of about 100 MB (messages_memory.cpp), for decoding's time and peak memory alone;
// build() makes the text, when the benchmark first needs it. A message may be refused (a
// text cut short), and may be compared with another of the list (by its place there), whose
// time and peak it should match.
struct LargeMessage {
    std::string name;
    std::string type;
    std::string (*build)();
    bool refused = false;
    int comparedTo = -1;
};
std::vector<LargeMessage> largeMessages();

// Pieces the message builders share.
inline corvane::Range rangeAt(corvane::UInt line, corvane::UInt column, corvane::UInt length) {
    return corvane::Range{corvane::Position{line, column}, corvane::Position{line, column + length}};
}
inline corvane::Uri fileUri(int i) {
    return corvane::Uri("file:///home/dev/src/project/module" + std::to_string(i / 50) + "/source_file_" +
                        std::to_string(i) + ".cpp");
}
