#include "app/type_ahead.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace {

using Action = CTypeAhead::Action;

TEST(TypeAhead, KeyCodesGiveLettersAndDigitsOnly)
{
    struct {
        int key;
        int character;
    } cases[] = { { 'A', 'A' }, { 'z', 'Z' }, { '7', '7' }, { WXK_NUMPAD1, '1' }, { WXK_NUMPAD9, '9' },
        // Function keys are no letters, whatever their numbers are elsewhere.
        { WXK_F1, 0 }, { WXK_F11, 0 }, { WXK_SHIFT, 0 }, { WXK_RETURN, 0 }, { ' ', 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(CTypeAhead::KeyCharacter(c.key), c.character) << c.key;
}

TEST(TypeAhead, ThreeQuickKeysMakeOneRequest)
{
    CTypeAhead typing;
    EXPECT_EQ(typing.OnCharacterKey('B', 100, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('A', 101, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('R', 103, false), Action::Request);
    EXPECT_EQ(typing.Request(), "Bar");
    // Until the frame has acted on it no new text starts.
    EXPECT_EQ(typing.OnCharacterKey('X', 104, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('Y', 104, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('Z', 104, false), Action::None);
    EXPECT_EQ(typing.Request(), "Bar");
    typing.ClearRequest();
    typing.OnCharacterKey('V', 105, false);
    typing.OnCharacterKey('O', 105, false);
    EXPECT_EQ(typing.OnCharacterKey('D', 105, false), Action::Request);
    EXPECT_EQ(typing.Request(), "Vod");
}

TEST(TypeAhead, PauseOrOtherKeyStartsAgain)
{
    CTypeAhead typing;
    typing.OnCharacterKey('A', 100, false);
    typing.OnCharacterKey('B', 102, false);
    // Four seconds later the text starts with this key.
    typing.OnCharacterKey('C', 106, false);
    typing.OnCharacterKey('D', 107, false);
    EXPECT_EQ(typing.OnCharacterKey('E', 108, false), Action::Request);
    EXPECT_EQ(typing.Request(), "Cde");
    typing.ClearRequest();
    typing.OnCharacterKey('F', 110, false);
    typing.OnOtherKey();
    typing.OnCharacterKey('G', 110, false);
    EXPECT_EQ(typing.OnCharacterKey('H', 110, false), Action::None);
}

TEST(TypeAhead, IOrUAfterAPauseOverAChartStartsTheKeyTimer)
{
    CTypeAhead typing;
    EXPECT_EQ(typing.OnCharacterKey('I', 100, true), Action::StartKeyTimer);
    EXPECT_EQ(typing.LastKey(), 'I');
    // Straight after another key it is part of a code.
    EXPECT_EQ(typing.OnCharacterKey('U', 101, true), Action::None);
    CTypeAhead noChart;
    EXPECT_EQ(noChart.OnCharacterKey('U', 100, false), Action::None);
    CTypeAhead otherLetter;
    EXPECT_EQ(otherLetter.OnCharacterKey('K', 100, true), Action::None);
}

} // namespace
