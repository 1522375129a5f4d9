// Large protocol messages, built deterministically, for the benchmark.
#pragma once

#include <string>
#include <vector>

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

// Messages of about 100 MB (messages_memory.cpp), for decoding's time and peak memory alone;
// build() makes the text, when the benchmark first needs it.
struct LargeMessage {
    std::string name;
    std::string type;
    std::string (*build)();
};
std::vector<LargeMessage> largeMessages();
