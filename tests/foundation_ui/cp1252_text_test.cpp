#include "foundation/ui/cp1252_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252TextTest, ConvertsBothWaysIncludingTheUpperHalf)
{
    struct Case {
        std::string bytes;
        wxString text;
    };
    for (const Case& c :
        { Case { "", "" }, Case { "FTSE 100", "FTSE 100" }, Case { "\x80 5", wxString::FromUTF8("€ 5") },
            Case { "\xa3 12.50", wxString::FromUTF8("£ 12.50") },
            Case { "Soci\xe9t\xe9", wxString::FromUTF8("Société") } }) {
        EXPECT_EQ(FromCp1252(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.bytes;
    }
}

} // namespace
