/*
 * Checks which names and codes are accepted for a security and how the dialog asks for them. The
 * rules are tested first as a plain function, then through an open CNameCodeDlg. There a callback
 * is queued with WhenOpen, ShowModal runs it, and the callback types, presses buttons and ends the
 * dialog; the results are read after ShowModal has returned. FakeDatabaseHost records the browser
 * being opened and closed, and the suggestions test also needs a lookup server and a data folder
 * of its own.
 */
#include "database/name_code_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "database/name_code_entry.h"
#include "database/program_functions.h"
#include "pricedata/price_data_library.h"
#include "tests/database/fake_database_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"
#include "tests/web/code_lookup_fixture.h"

using testsupport::PressButton;
using testsupport::WhenOpen;

namespace {

// Neither the cast nor the dereference is checked, so the id must belong to a text control that
// the dialog has already made.
wxTextCtrl& Field(wxDialog& dialog, int id)
{
    return *static_cast<wxTextCtrl*>(dialog.FindWindow(id));
}

} // namespace

TEST(NameCodeEntry, NamesAndCodesTheFilesCanTake)
{
    // Leading blanks count as a missing entry even when text follows, so " VOD" gives Code. A
    // blank inside gives UnsafeCode, as do separators, a comma and a lone dot. The dot in VOD.L is
    // allowed.
    struct Case {
        const char* name;
        const char* code;
        NameCodeProblem problem;
    } cases[] = {
        { "Vodafone", "VOD.L", NameCodeProblem::None },
        { "", "VOD", NameCodeProblem::Name },
        { "   Vodafone", "VOD", NameCodeProblem::Name },
        { "Vodafone", "", NameCodeProblem::Code },
        { "Vodafone", " VOD", NameCodeProblem::Code },
        { "Vodafone", "../VOD", NameCodeProblem::UnsafeCode },
        { "Vodafone", "VOD/L", NameCodeProblem::UnsafeCode },
        { "Vodafone", "VOD,L", NameCodeProblem::UnsafeCode },
        { "Vodafone", ".", NameCodeProblem::UnsafeCode },
        { "Vodafone", "VOD L", NameCodeProblem::UnsafeCode },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNameCodeEntry(c.name, c.code), c.problem) << c.name << "|" << c.code;
}

// Presses OK three times in one session: with a blank name, with an unsafe code and with a good
// pair. The first two must leave the dialog open with its fields usable, and the third ends it.
TEST(NameCodeDlg, RefusedEntriesKeepTheDialogOpenOnTheirField)
{
    FakeDatabaseHost host;
    CNameCodeDlg dialog(nullptr);
    std::string unsafeBox;
    // Adds one for each refused OK after which the dialog is still modal, so 2 is expected in the
    // end.
    int stillOpen = 0;
    WhenOpen<CNameCodeDlg>([&](CNameCodeDlg& open) {
        Field(open, CNameCodeDlg::NameId).ChangeValue("   ");
        Field(open, CNameCodeDlg::CodeId).ChangeValue("VOD");
        PressButton(open, wxID_OK);
        stillOpen += open.IsModal();
        // The focus goes to the field at fault, so the user can type the correction straight away.
        EXPECT_EQ(wxWindow::FindFocus(), open.FindWindow(CNameCodeDlg::NameId));
        Field(open, CNameCodeDlg::NameId).ChangeValue("Vodafone");
        Field(open, CNameCodeDlg::CodeId).ChangeValue("../VOD");
        // Has to be queued before the press: the message box is modal, and PressButton would not
        // return while it stays unanswered. The text is copied because the box is gone by the time
        // it is checked.
        WhenOpen<wxGenericMessageDialog>([&](wxGenericMessageDialog& box) {
            unsafeBox = box.GetMessage().ToStdString();
            box.EndModal(wxID_OK);
        });
        // The box opens and is answered within the press.
        PressButton(open, wxID_OK);
        stillOpen += open.IsModal();
        Field(open, CNameCodeDlg::CodeId).ChangeValue("VOD.L");
        PressButton(open, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(stillOpen, 2);
    EXPECT_NE(unsafeBox.find("\"..\""), std::string::npos) << unsafeBox;
    EXPECT_EQ(dialog.GetSecurityName(), "Vodafone");
    EXPECT_EQ(dialog.GetCode(), "VOD.L");
    // Closing the browser is the last thing recorded after OK. The suggestions test sees the same
    // after Escape.
    EXPECT_EQ(host.events.back(), "close browser");
}

TEST(NameCodeDlg, ALockedNameWithGreyedSuggestions)
{
    FakeDatabaseHost host;
    CNameCodeDlg dialog(nullptr);
    // With true the name is shown but cannot be edited; the suggestions test passes false.
    dialog.SetSecurityName("Marks & Spencer", true);
    dialog.SetCaption("Specify the Code (Symbol) for the Name");
    dialog.SetPrompt("Specify the code for Marks & Spencer:");
    dialog.SetShowSuggestions(true);
    // Being shown and being enabled are separate switches: both controls must be visible and
    // greyed, not hidden.
    dialog.SetSuggestionsDisabled(true);
    WhenOpen<CNameCodeDlg>([&](CNameCodeDlg& open) {
        EXPECT_EQ(open.GetTitle(), "Specify the Code (Symbol) for the Name");
        EXPECT_FALSE(open.FindWindow(CNameCodeDlg::NameId)->IsEnabled());
        EXPECT_EQ(Field(open, CNameCodeDlg::NameId).GetValue(), "Marks & Spencer");
        EXPECT_EQ(static_cast<wxControl*>(open.FindWindow(CNameCodeDlg::PromptId))->GetLabelText(),
            "Specify the code for Marks & Spencer:");
        EXPECT_TRUE(testsupport::TakeScreenshot(open, "database_name_code_prompt"));
        for (int id : { CNameCodeDlg::SuggestionsId, CNameCodeDlg::AlternativeSourceId }) {
            EXPECT_TRUE(open.FindWindow(id)->IsShown()) << id;
            EXPECT_FALSE(open.FindWindow(id)->IsEnabled()) << id;
        }
        // No code longer than the database keeps can be typed.
        for (int typed = 0; typed < 40; ++typed)
            Field(open, CNameCodeDlg::CodeId).WriteText("X");
        EXPECT_EQ(Field(open, CNameCodeDlg::CodeId).GetValue().size(), 27u);
        testsupport::PressEscape(open);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

// Presses the suggestions button twice, before and after ticking the alternative source, and
// compares the addresses that the host was asked to open.
TEST(NameCodeDlg, SuggestionsOpenTheSearchPageForTheName)
{
    FakeDatabaseHost host;
    testsupport::LookupServer maker;
    testsupport::LookupFile file;
    file.further0 = "finance.test";
    file.further1 = "search?p=";
    maker.Publish(file);
    maker.server.Serve("/", 200, "home");
    testsupport::TempDir data;
    ASSERT_TRUE(SetDataDirectory(data.Path().c_str()));
    CNameCodeDlg dialog(nullptr);
    dialog.SetSecurityName("Marks & Spencer", false);
    dialog.SetShowSuggestions(true);
    WhenOpen<CNameCodeDlg>([&](CNameCodeDlg& open) {
        EXPECT_TRUE(open.FindWindow(CNameCodeDlg::SuggestionsId)->IsEnabled());
        PressButton(open, CNameCodeDlg::SuggestionsId);
        // SetValue sends no checkbox event, so the dialog has to read the box when the button is
        // pressed.
        static_cast<wxCheckBox*>(open.FindWindow(CNameCodeDlg::AlternativeSourceId))->SetValue(true);
        PressButton(open, CNameCodeDlg::SuggestionsId);
        testsupport::PressEscape(open);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // Blanks become plus signs and the ampersand %26, as a bare one would end the query value
    // after "Marks". Comparing the whole list also proves that the browser was closed just once,
    // at the end.
    EXPECT_EQ(host.events,
        (std::vector<std::string> { "browser: http://search.test/find?q=Marks+%26+Spencer",
            "browser: http://finance.test/search?p=Marks+%26+Spencer", "close browser" }));
}
