// A file that needs one type includes that type's header, not Types.hpp: the header brings
// the type and its operations, Core/Api.hpp decoding and encoding, Types/LspEnum.hpp the
// enumeration conversions. Nothing else is included here, so a header that stops bringing
// what the README promises fails to compile.
#include <gtest/gtest.h>

#include "Language/LSP/Protocol/Core/Api.hpp"
#include "Language/LSP/Protocol/Internal/Types/DiagnosticSeverity.hpp"
#include "Language/LSP/Protocol/Internal/Types/TextEdit.hpp"
#include "Language/LSP/Protocol/Types/LspEnum.hpp"

namespace {

TEST(OneTypeHeader, BringsTheTypeAndItsOperations) {
    const std::string text = R"({"newText":"int","range":{"end":{"character":3,"line":0},"start":{"character":0,"line":0}}})";
    corvane::Result<corvane::TextEdit> edit = corvane::decode<corvane::TextEdit>(text);
    ASSERT_TRUE(edit) << edit.failure().describe();
    EXPECT_EQ(edit->_newText, "int");
    EXPECT_EQ(edit->_range._end, (corvane::Position{0, 3}));
    EXPECT_EQ(corvane::encode(*edit), text);
    EXPECT_EQ(*edit, *edit);
    EXPECT_EQ(corvane::hash(*edit), corvane::hash(corvane::TextEdit(*edit)));
    EXPECT_EQ(corvane::show(edit->_range._start), "Position {_line = 0, _character = 0}");

    EXPECT_EQ(corvane::toEnumBaseType(corvane::DiagnosticSeverity_Hint), corvane::UInt{4});
    EXPECT_EQ(corvane::decode<corvane::DiagnosticSeverity>("2").value(), corvane::DiagnosticSeverity_Warning);
}

}  // namespace
