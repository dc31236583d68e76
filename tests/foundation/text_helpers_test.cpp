/*
 * Checks helpers that edit C strings in place: trimming trailing blanks, turning quotes into
 * blanks, making file names and testing for digits. One table of inputs drives both trims, since
 * they differ on quotes and on all-blank text.
 */
#include "foundation/text_helpers.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* input;
    const char* trimmed;
    const char* quotesTrimmed;
};

class TextTrimming : public testing::TestWithParam<TrimCase> { };

// GoogleTest finds this by argument-dependent lookup, so it must stay in TrimCase's namespace.
// Failures then show the input text.
void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.input));
}

TEST_P(TextTrimming, CutsTrailingBlanks)
{
    std::string text = GetParam().input;
    // The trim shortens the text by writing a terminator, which leaves the std::string's own size
    // unchanged. That is why the result is compared through c_str() and the length through the
    // return value.
    size_t length = TrimTrailingBlanks(text.data());
    EXPECT_STREQ(text.c_str(), GetParam().trimmed);
    EXPECT_EQ(length, std::string(GetParam().trimmed).size());

    std::string quoted = GetParam().input;
    QuotesToBlanksAndTrim(quoted.data());
    EXPECT_STREQ(quoted.c_str(), GetParam().quotesTrimmed);
}

// Only trailing blanks go: in the quoted name the opening quote becomes a leading blank and stays,
// giving " Acme plc".
INSTANTIATE_TEST_SUITE_P(Table, TextTrimming,
    testing::Values(TrimCase { "ABC \t\n", "ABC", "ABC" }, TrimCase { "ABC\r\n", "ABC", "ABC" },
        TrimCase { "\"Acme plc\" ", "\"Acme plc\"", " Acme plc" }, TrimCase { "A B", "A B", "A B" },
        TrimCase { "", "", "" },
        // An all-blank text is kept by the plain trim but emptied by the quote trim.
        TrimCase { "  \t", "  \t", "" }, TrimCase { "\"\"", "\"\"", "" },
        // No-break spaces from web pages are blanks; accented letters are text.
        TrimCase { "Acme\xA0\xA0", "Acme", "Acme" }, TrimCase { "Caf\xE9", "Caf\xE9", "Caf\xE9" },
        TrimCase { "Caf\xE9 ", "Caf\xE9", "Caf\xE9" }));

TEST(TextHelpers, NullTextsAreIgnored)
{
    EXPECT_EQ(TrimTrailingBlanks(nullptr), 0u);
    QuotesToBlanksAndTrim(nullptr);
    EXPECT_EQ(ReplaceInvalidFileNameChars(nullptr), nullptr);
    EXPECT_FALSE(IsAllDigits(nullptr));
}

TEST(TextHelpers, ReplaceInvalidFileNameCharsMakesAFileName)
{
    std::string name = "A\\B/C*D?E<F>G|H:I.J";
    char* end = ReplaceInvalidFileNameChars(name.data());
    EXPECT_EQ(name, "A_B_C_D_E_F_G_H:I.J");
    // The result points at the terminator, so a caller can append there.
    EXPECT_EQ(end, name.data() + name.size());
}

TEST(TextHelpers, IsAllDigits)
{
    // Empty text is not a number. The last case is a byte above 127, which is negative where char
    // is signed and must still be refused.
    const struct {
        const char* text;
        bool digits;
    } cases[] = { { "", false }, { "0123456789", true }, { "12a", false }, { " 12", false }, { "-1", false },
        { "\xB2", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllDigits(c.text), c.digits) << c.text;
}

} // namespace
