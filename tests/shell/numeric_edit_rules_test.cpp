/*
 * Runs tables of cases over the number helpers and the rules of a numeric edit box. The first
 * tests read and write plain numbers; the later ones step a text with the wheel, filter typed
 * characters and judge finished text. A rules object remembers its wheel step between calls, so
 * the wheel table gives each row a new one, while a separate test reuses one object to watch that
 * memory. RulesOf builds the objects for the filter and acceptance tests.
 */
#include "shell/numeric_edit_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/numeric_text.h"

namespace {

TEST(NumericTextTest, ReadsOnlyWholeNumbers)
{
    // The optional keeps a refused text apart from a real zero: "0" must give 0 while "" gives
    // nothing. Blanks around a number are ignored, but letters after it, as in "12abc", refuse the
    // whole text.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        { "12", 12 }, { " 12.5 ", 12.5 }, { "-0.25", -0.25 }, { ".5", 0.5 }, { "0", 0 },
        { "", std::nullopt }, { "abc", std::nullopt }, { "-", std::nullopt }, { ".", std::nullopt },
        { "12abc", std::nullopt }, { "12,5", std::nullopt }, { "1.2.3", std::nullopt },
        { "nan", std::nullopt }, { "inf", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumericText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericTextTest, WholeNumbersOfAnySizeAreWrittenWithoutOverflow)
{
    // Without decimals the value is cut toward zero, so -7.9 gives -7 and not -8.
    EXPECT_EQ(FormatNumericText(-7.9, false), "-7");
    // Cutting -0.4 toward zero leaves a negative zero, whose sign must not reach the text.
    EXPECT_EQ(FormatNumericText(-0.4, false), "0");
    // 1e12 does not fit a 32-bit int, so a conversion through one would spoil the digits.
    EXPECT_EQ(FormatNumericText(1e12, false), "1000000000000");
    EXPECT_EQ(FormatNumericText(2, true), "2.00");
}

TEST(NumericEditRulesTest, WheelStepsNumbersAndLeavesOtherTextAlone)
{
    // The step follows the fraction: 12.25 moves by 0.25, 1.5 by 0.5 and a whole number by 1. A
    // text with a point comes back with two decimals, so "12.0" becomes "13.00". With positiveOnly
    // the value stays at zero, and no result means that the text was no number.
    const struct {
        const char* text;
        bool up;
        bool positiveOnly;
        std::optional<std::string> result;
    } cases[] = {
        { "12", true, false, "13" },
        { "12", false, false, "11" },
        { "0", true, false, "1" },
        { "12.25", true, false, "12.50" },
        { "12.25", false, false, "12.00" },
        { "1.5", true, false, "2.00" },
        { "12.0", true, false, "13.00" },
        // A negative value moves the same way as a positive one.
        { "-12.25", true, false, "-12.00" },
        { "-12.25", false, false, "-12.50" },
        { "-3", true, false, "-2" },
        { "0.5", false, true, "0.00" },
        { "0", false, true, "0" },
        { "0", false, false, "-1" },
        { "abc", true, false, std::nullopt },
        { "-", true, false, std::nullopt },
        { ".", true, false, std::nullopt },
        { "", true, false, std::nullopt },
        { "12abc", true, false, std::nullopt },
    };
    for (const auto& c : cases) {
        // A new object for each row, since a step of 0.25 kept from the 12.25 rows would move 1.5
        // to 1.75 instead of 2.00.
        CNumericEditRules rules;
        rules.SetPositiveOnly(c.positiveOnly);
        EXPECT_EQ(rules.StepByWheel(c.text, c.up), c.result) << '"' << c.text << "\" " << (c.up ? "up" : "down");
    }
}

TEST(NumericEditRulesTest, FractionStepIsKeptUntilAKeyGoesDown)
{
    CNumericEditRules rules;
    std::string text = "12.25";
    // The first call takes 0.25 from 12.25. Judged afresh, 12.50 would step by 0.50 to 13.00; the
    // kept step gives 12.75.
    for (const char* expected : { "12.50", "12.75", "13.00", "13.25" }) {
        text = rules.StepByWheel(text, true).value_or("");
        EXPECT_EQ(text, expected);
    }
    // With the step forgotten, 13.00 is judged anew and has no fraction, so it moves by 1; in the
    // loop the same text went to 13.25.
    rules.ResetStep();
    EXPECT_EQ(rules.StepByWheel("13.00", true), "14.00");
}

enum Kind { Any, PositiveOnly, IntegerOnly };

CNumericEditRules RulesOf(Kind kind)
{
    CNumericEditRules rules;
    rules.SetPositiveOnly(kind == PositiveOnly);
    rules.SetIntegerOnly(kind == IntegerOnly);
    return rules;
}

TEST(NumericEditRulesTest, CharacterFilterKeepsTheTextTheStartOfANumber)
{
    // Equal selection ends mean a caret; otherwise the characters from start up to, but not
    // including, end are replaced by the typed one. In "1.5" the range 1 to 2 covers just the
    // point, so a new point may take its place.
    const struct {
        Kind kind;
        int ch;
        const char* text;
        long selectionStart;
        long selectionEnd;
        bool allowed;
    } cases[] = {
        { Any, '7', "", 0, 0, true },
        { Any, '.', "15", 1, 1, true },
        { Any, '.', "1.5", 3, 3, false }, // a second point
        { Any, '.', "1.5", 1, 2, true }, // replaces the point selected
        { Any, '-', "", 0, 0, true },
        { Any, '-', "12", 0, 0, true }, // typed in front
        { Any, '-', "12", 2, 2, false }, // only first
        { Any, '-', "-12", 0, 0, false }, // only once
        { Any, '-', "-12", 0, 3, true }, // replaces the whole text
        { Any, '5', "-12", 0, 0, false }, // nothing before the sign
        { Any, '7', "250.00   ", 9, 9, true }, // the blanks of a filled box
        { Any, 'a', "", 0, 0, false },
        { Any, ',', "", 0, 0, false },
        { Any, '+', "", 0, 0, false },
        { Any, 'e', "1", 1, 1, false },
        { Any, 8, "12", 2, 2, true }, // backspace
        { PositiveOnly, '.', "", 0, 0, true },
        { PositiveOnly, '-', "", 0, 0, false },
        { PositiveOnly, '3', "", 0, 0, true },
        { IntegerOnly, '.', "", 0, 0, false },
        { IntegerOnly, '-', "", 0, 0, false },
        { IntegerOnly, '3', "", 0, 0, true },
        { IntegerOnly, 8, "3", 1, 1, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RulesOf(c.kind).IsCharAllowed(c.ch, c.text, c.selectionStart, c.selectionEnd), c.allowed)
            << "kind " << c.kind << " char " << c.ch << " in \"" << c.text << "\" at " << c.selectionStart << "-"
            << c.selectionEnd;
}

TEST(NumericEditRulesTest, TypedTextKeepsOnlyWhatMakesANumberAndPastedTextIsJudgedWhole)
{
    // Each character typed at the end, as the box would take it.
    const struct {
        Kind kind;
        const char* typed;
        const char* shown;
    } typing[] = {
        { Any, "-25a0.5.5-", "-250.55" },
        { PositiveOnly, "-25a0.5.5-", "250.55" },
        { IntegerOnly, "-25a0.5.5-", "25055" },
        { PositiveOnly, "2.50.3", "2.503" },
    };
    // In the first row 'a', the second point and the last '-' are dropped, which leaves -250.55.
    // IntegerOnly also loses the sign and the first point, which leaves 25055.
    for (const auto& c : typing) {
        const CNumericEditRules rules = RulesOf(c.kind);
        std::string shown;
        for (const char* ch = c.typed; *ch != '\0'; ++ch) {
            // The caret sits behind the text taken so far with nothing selected, so a character
            // can only be appended.
            const long end = static_cast<long>(shown.size());
            if (rules.IsCharAllowed(*ch, shown, end, end))
                shown += *ch;
        }
        EXPECT_EQ(shown, c.shown) << "kind " << c.kind << " typed \"" << c.typed << '"';
        EXPECT_TRUE(rules.Accepts(shown)) << shown;
    }

    // Pasted text passes no filter: OK takes it only when it is a number of the box's kind.
    const struct {
        // Nothing is dropped to rescue a text here: "2.50.3" is refused, though typing it ends as
        // 2.503. A lone "-" or "." passes the filter as the start of a number but is not yet one.
        Kind kind;
        const char* text;
        bool accepted;
    } pasted[] = {
        { Any, "-250.5.5", false },
        { PositiveOnly, "2.50.3", false },
        { Any, "12abc", false },
        { Any, "1e3", false },
        { Any, "nan", false },
        { Any, "", false },
        { Any, "-", false },
        { Any, ".", false },
        { Any, " 12.5 ", true },
        { Any, "250.00   ", true },
        { Any, "-3", true },
        { PositiveOnly, "-3", false },
        { IntegerOnly, "1.5", false },
        { IntegerOnly, "15", true },
    };
    for (const auto& c : pasted)
        EXPECT_EQ(RulesOf(c.kind).Accepts(c.text), c.accepted) << "kind " << c.kind << " \"" << c.text << '"';
}

} // namespace
