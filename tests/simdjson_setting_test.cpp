// simdjson reads SIMDJSON_FORCE_IMPLEMENTATION on its first use. Where that names an
// implementation it lacks (or is empty), it picks a stand-in that parses nothing and judges
// every text ill-formed UTF-8 (so the writers would replace all beyond ASCII); where it names
// one this processor cannot run, the first parse would fault. The library then uses the best
// implementation the processor runs, so that no setting changes what it reads or writes; a
// setting of one the processor runs is kept. These cases hold with and without the setting;
// tests/CMakeLists.txt runs them again under several values of it.
#include <gtest/gtest.h>

#include <simdjson.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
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

// A setting that names an implementation the processor runs is kept. Each implementation is
// told by the type simdjson's library holds for it, not by its name, a string of the standard
// library simdjson's was built with.
TEST(SimdjsonSetting, AnImplementationTheProcessorRunsIsKept) {
    struct Kept {
        const char* setting;
        const std::type_info& type;
    };
    const Kept cases[] = {
        {"fallback", typeid(simdjson::fallback::implementation)},
#if SIMDJSON_IMPLEMENTATION_WESTMERE
        {"westmere", typeid(simdjson::westmere::implementation)},
#endif
    };
    const char* setting = std::getenv("SIMDJSON_FORCE_IMPLEMENTATION");
    for (const Kept& kept : cases) {
        if (setting == nullptr || std::string_view(setting) != kept.setting) continue;
        const simdjson::implementation* named = nullptr;
        for (const simdjson::implementation* listed : simdjson::get_available_implementations())
            if (typeid(*listed) == kept.type) named = listed;
        ASSERT_NE(named, nullptr) << kept.setting << " is not among simdjson's implementations";
        if (!named->supported_by_runtime_system()) GTEST_SKIP() << "this processor does not run " << kept.setting;
        // A parse first, so that simdjson has settled on its implementation however it came to.
        ASSERT_TRUE(std::holds_alternative<json::Value>(json::parse("[1]")));
        const simdjson::implementation* active = simdjson::get_active_implementation();
        EXPECT_EQ(active, named) << "active: " << typeid(*active).name();
        return;
    }
    GTEST_SKIP() << "a run without a setting this processor runs";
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
