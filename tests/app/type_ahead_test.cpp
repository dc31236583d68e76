#include "app/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Until the frame has acted on it no new text starts: the letters typed
    // meanwhile ("Barclays" at an ordinary pace) go on adding to it.
    EXPECT_EQ(typing.OnCharacterKey('C', 104, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('L', 104, false), Action::None);
    EXPECT_EQ(typing.OnCharacterKey('I', 104, true), Action::None);
    EXPECT_EQ(typing.Request(), "Barcli");
    typing.ClearRequest();
    typing.OnCharacterKey('V', 105, false);
    typing.OnCharacterKey('O', 105, false);
    EXPECT_EQ(typing.OnCharacterKey('D', 105, false), Action::Request);
    EXPECT_EQ(typing.Request(), "Vod");
}

// Keys as the main window sees them: a capital comes with Shift, and the lock
// keys change nothing; a letter with Ctrl or Alt is a shortcut, not a letter
// of a code, and starts the text again as other keys do.
TEST(TypeAhead, ShiftAndLockKeysKeepTheTextShortcutsStartItAgain)
{
    struct Key {
        int code;
        bool ctrlOrAlt;
    };
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::string request;
    };
    const Case cases[] = {
        { "Shift for a capital after the first letter",
            { { 'O', false }, { WXK_SHIFT, false }, { 'R', false }, { 'C', false } }, "Orc" },
        { "Caps Lock and Num Lock between letters",
            { { 'B', false }, { WXK_CAPITAL, false }, { 'A', false }, { WXK_NUMLOCK, false }, { 'R', false } },
            "Bar" },
        { "Ctrl+C, Ctrl+V, Ctrl+O",
            { { WXK_CONTROL, false }, { 'C', true }, { WXK_CONTROL, false }, { 'V', true }, { WXK_CONTROL, false },
                { 'O', true } },
            "" },
        { "a shortcut between letters", { { 'A', false }, { 'B', false }, { 'S', true }, { 'C', false } }, "" },
        { "an arrow key between letters", { { 'A', false }, { WXK_UP, false }, { 'B', false }, { 'C', false } }, "" },
    };
    for (const Case& c : cases) {
        CTypeAhead typing;
        for (const Key& key : c.keys)
            typing.OnKey(key.code, key.ctrlOrAlt, 100, false);
        EXPECT_EQ(typing.Request(), c.request) << c.what;
    }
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
