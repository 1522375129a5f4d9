// What the parsers keep between messages: buffers for ordinary texts are kept and reused; the
// buffers a large text needed are given back once it is decoded or parsed, whichever path it
// took, so that one huge message does not leave a thread holding several times its size.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.hpp"

// The library's seams for this test, in no public header: the largest text this thread's
// parser buffers and text copies are sized for, and the bytes those buffers take.
namespace corvane::json {
std::size_t keptTextCapacity();
std::size_t keptBufferBytes();
}

using namespace corvane_test;

namespace {

constexpr std::size_t keptLimit = std::size_t(128) << 20;  // the most bytes a thread keeps in buffers

// A rename across `files` files of 20 edits each; edit e of file f replaces characters
// f % 100 to f % 100 + 5 of line e by "n<e>". 10,000 files make about 20 MB of text.
std::string renameText(int files, std::string_view extraMember = {}) {
    std::string t = R"({"changes":{)";
    for (int f = 0; f < files; ++f) {
        if (f > 0) t += ',';
        t += R"("file:///p/f)" + std::to_string(f) + R"(.c":[)";
        const std::string column = std::to_string(f % 100), end = std::to_string(f % 100 + 5);
        for (int e = 0; e < 20; ++e) {
            if (e > 0) t += ',';
            const std::string line = std::to_string(e);
            t += R"({"newText":"n)" + line + R"(","range":{"end":{"character":)" + end + R"(,"line":)" + line +
                 R"(},"start":{"character":)" + column + R"(,"line":)" + line + "}}}";
        }
        t += ']';
    }
    t += '}';
    t += extraMember;
    t += '}';
    return t;
}

// The decoded rename of 10,000 files: its size and its last edit.
void expectRename(const WorkspaceEdit& w) {
    ASSERT_TRUE(w._changes.has_value());
    ASSERT_EQ(w._changes->size(), 10000u);
    const auto last = w._changes->find(Uri("file:///p/f9999.c"));
    ASSERT_NE(last, w._changes->end());
    ASSERT_EQ(last->second.size(), 20u);
    const TextEdit& edit = last->second[19];
    EXPECT_EQ(edit._newText, "n19");
    EXPECT_EQ(edit._range._start._line, 19u);
    EXPECT_EQ(edit._range._start._character, 99u);
    EXPECT_EQ(edit._range._end._line, 19u);
    EXPECT_EQ(edit._range._end._character, 104u);
}

// A message above the limit decodes whole, with or without a number no double holds (which the
// parser reads through a stand-in), or fails cleanly when cut short; either way the buffers it
// needed are given back afterwards. Parsing it into a Value does the same.
TEST(ParserMemory, BuffersOfALargeTextAreGivenBack) {
    const std::string plain = renameText(10000);
    ASSERT_GT(plain.size(), keptLimit / 13);  // its buffers take over 13 bytes per byte of text
    struct Case {
        std::string_view what;
        std::string text;
        bool decodes;
    };
    const Case cases[] = {
        {"plain", plain, true},
        {"with 1e400 in an unknown member", renameText(10000, R"(,"x-checksum":1e400)"), true},
        {"cut short", plain.substr(0, plain.size() - 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<WorkspaceEdit> r = decode<WorkspaceEdit>(c.text);
        ASSERT_EQ(static_cast<bool>(r), c.decodes) << (r ? std::string() : r.failure().describe());
        if (c.decodes) expectRename(r.value());
        else EXPECT_EQ(r.failure().describe(), "Error in $: invalid JSON at byte " + std::to_string(plain.size() - 1) +
                                                  ": The JSON document has an improper structure: missing or "
                                                  "superfluous commas, braces, missing keys, etc.");
        EXPECT_LE(json::keptBufferBytes(), keptLimit);
    }
    EXPECT_TRUE(std::holds_alternative<json::Value>(json::parse(plain)));
    EXPECT_LE(json::keptBufferBytes(), keptLimit);
}

// Refusing a text costs no buffers beyond those parsing it takes: the fault is placed from the
// parser's own structural index, and no other parser is sized for the text. Each on a thread
// whose buffers start small.
TEST(ParserMemory, ARefusalTakesNoBuffersOfItsOwn) {
    const std::string plain = renameText(1000);  // about 2 MB: its buffers are kept
    const std::string cut = plain.substr(0, plain.size() - 1);
    struct Path {
        std::string_view what;
        bool (*accepts)(const std::string&);
    };
    const Path paths[] = {
        {"decoding", [](const std::string& text) { return decode<WorkspaceEdit>(text).ok(); }},
        {"json::parse", [](const std::string& text) { return std::holds_alternative<json::Value>(json::parse(text)); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        std::size_t accepting = 0;
        std::thread([&] {
            ASSERT_TRUE(path.accepts(plain));
            accepting = json::keptBufferBytes();
        }).join();
        std::thread([&] {
            ASSERT_FALSE(path.accepts(cut));
            EXPECT_LE(json::keptBufferBytes(), accepting);
        }).join();
    }
}

// Bytes the allocator holds for the program, from the allocator's own count.
std::size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The semantic tokens of `integers` small numbers (five to a token), about 2.3 bytes each.
std::string tokensText(std::size_t integers) {
    std::string t = R"({"data":[)";
    const char* const token[] = {"0", "4", "11", "7", "0", "1", "2", "5", "12", "0"};
    for (std::size_t i = 0; i < integers; ++i) {
        if (i > 0) t += ',';
        t += token[i % 10];
    }
    t += "]}";
    return t;
}


// What a thread keeps after decoding a message and freeing what it decoded is bounded in bytes,
// however many bytes of buffer each byte of the text needed: 16 of tape for each short number,
// 4 of structural index for each number and comma. Counted by the allocator, on a thread whose
// buffers start small.
TEST(ParserMemory, KeptBytesAreBoundedWhateverTheText) {
    const auto tokens = [](const std::string& text) { return decode<SemanticTokens>(text).ok(); };
    const auto rename = [](const std::string& text) { return decode<WorkspaceEdit>(text).ok(); };
    struct Case {
        std::string_view what;
        std::string text;
        bool (*decodes)(const std::string&);
    };
    const Case cases[] = {
        {"7,000,000 token integers (15.9 MB)", tokensText(7000000), tokens},
        {"2,000,000 token integers", tokensText(2000000), tokens},
        {"1,500,000 token integers", tokensText(1500000), tokens},
        {"a rename of 20 MB", renameText(10000), rename},
    };
    for (const Case& c : cases) {
        std::thread([&] {
            SCOPED_TRACE(c.what);
            const std::size_t before = allocatedBytes();
            ASSERT_TRUE(c.decodes(c.text));
            EXPECT_LE(allocatedBytes() - before, keptLimit);
            EXPECT_LE(json::keptBufferBytes(), keptLimit);
        }).join();
    }
}

// Buffers kept for a text just within the limit, beside a parser made afterwards (json::parse's
// document, for a text of one byte), take more than the limit: the next text, though it fits
// the buffers kept, has every parser's buffers counted again, and the large ones go back.
TEST(ParserMemory, BuffersKeptNearTheLimitAreCountedAgainOnceAnotherParserIsMade) {
    // The decoding buffers for a text of n bytes take 4n + 8n + 5n/3 + n + 64 bytes; this text
    // leaves less room under the limit than json::parse's document takes when it is made.
    constexpr std::size_t size = 9140000;
    const std::size_t rest = size - renameText(10, R"(,"x-padding":"")").size();
    const std::string text = renameText(10, R"(,"x-padding":")" + std::string(rest, 'a') + '"');
    ASSERT_EQ(text.size(), size);
    std::thread([&] {
        ASSERT_TRUE(decode<WorkspaceEdit>(text));
        EXPECT_GE(json::keptTextCapacity(), size);  // kept: just within the limit alone
        EXPECT_TRUE(std::holds_alternative<json::Value>(json::parse("1")));
        EXPECT_GT(json::keptBufferBytes(), keptLimit);
        ASSERT_TRUE(decode<WorkspaceEdit>(renameText(10)));
        EXPECT_LE(json::keptBufferBytes(), keptLimit);
        EXPECT_LT(json::keptTextCapacity(), size);
    }).join();
}

// json::parse of the longest string whose buffers fit in `room` bytes, which they take as they
// are kept: a text of n bytes takes 4n + 8n + 5n/3 of parser buffers and n + 64 of copy
// (Buffers.hpp), and the parser's own first buffers are counted in `room`.
void parseNearTheLimit(std::size_t room) {
    std::size_t n = room * 3 / 44;
    while (4 * n + 8 * n + 5 * n / 3 + n + 64 > room) --n;
    ASSERT_TRUE(std::holds_alternative<json::Value>(json::parse('"' + std::string(n - 2, 'a') + '"')));
    ASSERT_GE(json::keptTextCapacity(), n);  // kept
}

// Buffers that may have grown since they were last counted are counted again before a text
// is taken as fitting them: those a text whose buffers are not kept leaves, and a text copy
// that grows for a text the parser's buffers fit. Each sequence runs on a thread whose buffers
// start small, beside json::parse's buffers kept just within the limit; what the thread keeps
// stays within the limit after every text.
TEST(ParserMemory, BuffersThatMayHaveGrownAreCountedAgain) {
    const auto decodes = [](const std::string& text) {
        ASSERT_TRUE(decode<WorkspaceEdit>(text));
        EXPECT_LE(json::keptBufferBytes(), keptLimit);
    };
    std::thread([&] {
        SCOPED_TRACE("a text whose buffers are not kept");
        decodes("{}");
        parseNearTheLimit(keptLimit - json::keptBufferBytes());
        decodes(renameText(100));  // 200 KB, with no room left for its buffers
        ASSERT_TRUE(std::holds_alternative<json::Value>(json::parse("[1]")));
        EXPECT_LE(json::keptBufferBytes(), keptLimit);
    }).join();
    std::thread([&] {
        SCOPED_TRACE("a text that grows the copy alone");
        const std::size_t before = json::keptBufferBytes();
        ASSERT_TRUE(std::holds_alternative<json::Value>(json::parse("[1]")));
        const std::size_t parseBuffers = json::keptBufferBytes() - before;  // made for "[1]"
        decodes("{}");  // sizes the tape for texts of up to 32 bytes, the copy for 2
        parseNearTheLimit(keptLimit - json::keptBufferBytes() + parseBuffers);
        decodes(R"({"changes":{"file:///abc.c":[]}})");  // 32 bytes
    }).join();
}

// The record of where a text's numbers stand (8 bytes for each integer 0, made as a -0 may be
// among them) grows as the value is read, after the buffers were counted: beside buffers kept
// just within the limit, it is given back rather than pass the limit. Counted by the allocator
// too, on a thread whose buffers start small.
TEST(ParserMemory, TheRecordOfNumbersIsGivenBackRatherThanPassTheLimit) {
    const std::string sizing = R"({"token":1,"value":")" + std::string(400000, 'a') + R"("})";
    const std::string zeros = zerosText(150000);  // 300 KB: its record takes 1.2 MB at least
    std::thread([&] {
        const std::size_t before = allocatedBytes();
        ASSERT_TRUE(decode<ProgressParams>(sizing));  // buffers kept for 400 KB
        parseNearTheLimit(keptLimit - json::keptBufferBytes());
        {
            const Result<ProgressParams> r = decode<ProgressParams>(zeros);
            ASSERT_TRUE(r);
            ASSERT_EQ(r->_value.asArray().size(), 150000u);
            const json::Number last = r->_value.asArray()[149999].asNumber();
            EXPECT_TRUE(last.repr() == json::Number::Repr::Double && std::signbit(last.asDouble()));  // the -0
        }
        EXPECT_GE(json::keptTextCapacity(), sizing.size());  // the buffers are kept
        EXPECT_LE(json::keptBufferBytes(), keptLimit);
        // The allocator holds some KB more than the count, which takes simdjson's buffers at
        // their requested sizes: its rounding, its depth stacks, the parsers themselves.
        EXPECT_LE(allocatedBytes() - before, keptLimit + (std::size_t(64) << 10));
    }).join();
}

// The record of numbers an earlier text left is counted with the buffers when a text needs them
// to grow: a record kept from a text of zeros and a -0, then json::parse's buffers kept with
// half a megabyte to spare under the limit, then a rename a little larger than the zeros,
// whose buffers would pass the limit with the record beside them. Counted by the allocator
// too, on a thread whose buffers start small.
TEST(ParserMemory, TheRecordOfNumbersKeptIsCountedWhenBuffersGrow) {
    const std::string zeros = zerosText(150000);  // 300 KB: its record takes 1.2 MB at least
    for (const int files : {170, 200, 230}) {  // 340 to 460 KB
        SCOPED_TRACE(std::to_string(files) + " files");
        const std::string rename = renameText(files);
        ASSERT_GT(rename.size(), zeros.size());
        std::thread([&] {
            const std::size_t before = allocatedBytes();
            ASSERT_TRUE(decode<ProgressParams>(zeros));
            parseNearTheLimit(keptLimit - json::keptBufferBytes() - (std::size_t(1) << 19));
            ASSERT_TRUE(decode<WorkspaceEdit>(rename));
            EXPECT_LE(json::keptBufferBytes(), keptLimit);
            EXPECT_LE(allocatedBytes() - before, keptLimit + (std::size_t(64) << 10));  // as above
        }).join();
    }
}

// Ordinary messages keep the buffers they grew for the next message.
TEST(ParserMemory, BuffersOfOrdinaryTextsAreKept) {
    const std::string text = renameText(1000);  // about 2 MB
    ASSERT_TRUE(decode<WorkspaceEdit>(text));
    const std::size_t kept = json::keptTextCapacity(), bytes = json::keptBufferBytes();
    EXPECT_GE(kept, text.size());
    EXPECT_LE(bytes, keptLimit);
    ASSERT_TRUE(decode<WorkspaceEdit>(renameText(10)));
    EXPECT_EQ(json::keptTextCapacity(), kept);
    EXPECT_EQ(json::keptBufferBytes(), bytes);
}

}  // namespace
