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
// Results of language features (messages_results.cpp).
std::vector<Message> resultMessages();
