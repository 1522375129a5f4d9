// simdjson reads SIMDJSON_FORCE_IMPLEMENTATION on its first use. Where that names an
// implementation it lacks (or is empty), it picks a stand-in that parses nothing and judges
// every text ill-formed UTF-8 (so the writers would replace all beyond ASCII); where it names
// one this processor cannot run, the first parse would fault. The library then uses the best implementation the processor runs,
// so that no setting changes what it reads or writes. These cases hold with and without the
// setting; tests/CMakeLists.txt runs them again under several values of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>

#include "Language/LSP/Protocol/Types.hpp"

namespace {

using namespace corvane;

// The runs under a setting say so, so that a setting CTest failed to pass is not taken for one
// the library withstood.
TEST(SimdjsonSetting, TheRunsUnderASettingHaveIt) {
    if (std::getenv("CORVANE_SIMDJSON_SETTING_RUN") == nullptr) GTEST_SKIP() << "a run without the setting";
    EXPECT_NE(std::getenv("SIMDJSON_FORCE_IMPLEMENTATION"), nullptr);
}

TEST(SimdjsonSetting, TextIsReadAndWrittenExactly) {
    const std::string text = "{\"a\":[1,\"caf\xc3\xa9\",\"\xf0\x9f\x99\x82\",2.5]}";
    auto parsed = json::parse(text);
    ASSERT_TRUE(std::holds_alternative<json::Value>(parsed)) << std::get<json::ParseError>(parsed).message;
    EXPECT_EQ(json::write(std::get<json::Value>(parsed)), text);

    const std::string edit = "{\"newText\":\"na\xc3\xafve\",\"range\":{\"end\":{\"character\":3,\"line\":0},"
                             "\"start\":{\"character\":0,\"line\":0}}}";
    Result<TextEdit> decoded = decode<TextEdit>(edit);
    ASSERT_TRUE(decoded) << decoded.failure().describe();
    EXPECT_EQ(decoded->_newText, "na\xc3\xafve");
    EXPECT_EQ(encode(*decoded), edit);
}

TEST(SimdjsonSetting, IllFormedUtf8IsStillRepaired) {
    // A lone continuation byte and a truncated sequence each become U+FFFD; the rest stays.
    EXPECT_EQ(json::write(Value("\xc3\xa9\x80!")), "\"\xc3\xa9\xef\xbf\xbd!\"");
    EXPECT_EQ(json::write(Value("a\xe2\x82")), "\"a\xef\xbf\xbd\xef\xbf\xbd\"");
}

TEST(SimdjsonSetting, MalformedTextIsRefusedForWhatItIs) {
    auto parsed = json::parse("[1,2");
    ASSERT_TRUE(std::holds_alternative<json::ParseError>(parsed));
    EXPECT_NE(std::get<json::ParseError>(parsed).message, json::outOfMemoryMessage);
    Result<TextEdit> decoded = decode<TextEdit>("{\"newText\":");
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.failure().message, json::outOfMemoryMessage);
}

}  // namespace
