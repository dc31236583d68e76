/*
 * Drives the code look-up dialog as a user would and checks which address it asks to have opened.
 * A test publishes a look-up file through the server fixture, builds the dialog with a context
 * holding a folder and a callback, and presses its buttons; the fixture's callback records the
 * address instead of opening it. The last test passes a real browser owner instead and works both
 * windows from inside the modal loop. Publishing comes before the dialog is built, and the answer
 * to a message box is set up before the press that raises it.
 */
#include "web/ui/code_lookup_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/support/screen_windows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"
#include "tests/support/wx_window_driving.h"
#include "tests/web/code_lookup_fixture.h"
#include "tests/support/wx_typing.h"
#include "web/ui/web_browser_owner.h"

using testsupport::LookupFile;
using testsupport::LookupServer;
using testsupport::PressButton;

namespace {

class CodeLookupDlgTest : public ::testing::Test {
protected:
    // Made-up hosts for the quote pages, set before a test body builds its dialog; the addresses
    // expected from a look-up by code start with them.
    CodeLookupDlgTest()
    {
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "YahooUKQuoteHost", "uk.quotes.test");
        SetRegValue(HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "YahooQuoteHost", "quotes.test");
    }
    CodeLookupContext Context()
    {
        // Returning true reports the page as shown. No reachability check is given here; the test
        // that needs one sets siteReachable itself.
        return { temp.Path().string(), [this](const std::string& url) {
                    shown.push_back(url);
                    return true;
                } };
    }
    // Answers the next message box with OK, keeping its text.
    void AnswerNextBox()
    {
        // A modal box holds up the code that raised it, so this has to be called before the button
        // press; the handler then runs while the box is open.
        testsupport::WhenOpen<wxGenericMessageDialog>([this](wxGenericMessageDialog& box) {
            boxText = box.GetMessage().ToStdString();
            box.EndModal(wxID_OK);
        });
    }
    // The cast is unchecked: id must name a text control that exists in this dialog variant.
    wxTextCtrl& Text(wxDialog& dialog, int id) { return *static_cast<wxTextCtrl*>(dialog.FindWindow(id)); }
    bool Enabled(wxDialog& dialog, int id) { return dialog.FindWindow(id)->IsEnabled(); }

    LookupServer maker;
    testsupport::TempDir temp;
    std::vector<std::string> shown;
    std::string boxText;
};

} // namespace

TEST_F(CodeLookupDlgTest, ButtonsFollowTheirFieldsAndLookUpNameAndCode)
{
    maker.Publish(LookupFile {});
    auto* dialog = new CCodeLookupDlg(nullptr, CCodeLookupDlg::Variant::Downloader, Context(), "", "VOD");
    dialog->Show();
    EXPECT_FALSE(Enabled(*dialog, CCodeLookupDlg::LookupNameId));
    EXPECT_TRUE(Enabled(*dialog, CCodeLookupDlg::LookupCodeId));
    // SetValue sends the same text event as typing, so the button's state can follow the field.
    Text(*dialog, CCodeLookupDlg::NameId).SetValue("Marks & Spencer");
    EXPECT_TRUE(Enabled(*dialog, CCodeLookupDlg::LookupNameId));
    Text(*dialog, CCodeLookupDlg::CodeId).SetValue("");
    EXPECT_FALSE(Enabled(*dialog, CCodeLookupDlg::LookupCodeId));

    PressButton(*dialog, CCodeLookupDlg::LookupNameId);
    // SetSelection sends no event, so the dialog has to read the country when the button is
    // pressed. Entry 0 leads to the "uk." hosts, entry 1 to the others.
    static_cast<wxChoice*>(dialog->FindWindow(CCodeLookupDlg::CountryId))->SetSelection(1);
    PressButton(*dialog, CCodeLookupDlg::LookupNameId);
    // Under entry 0 a bare code gains ".L" and a code that has it is left alone, so both rounds
    // expect "VOD.L".
    for (const char* code : { "VOD", "VOD.L" }) {
        static_cast<wxChoice*>(dialog->FindWindow(CCodeLookupDlg::CountryId))->SetSelection(0);
        Text(*dialog, CCodeLookupDlg::CodeId).SetValue(code);
        PressButton(*dialog, CCodeLookupDlg::LookupCodeId);
    }
    // The field still holds "VOD.L" from the last round; entry 1 changes the host but passes the
    // code on as it is.
    static_cast<wxChoice*>(dialog->FindWindow(CCodeLookupDlg::CountryId))->SetSelection(1);
    PressButton(*dialog, CCodeLookupDlg::LookupCodeId);
    // Order counts: two look-ups by name, then three by code. In the name a space is sent as "+"
    // and "&" as "%26", because a bare "&" would end the parameter.
    EXPECT_EQ(shown,
        (std::vector<std::string> { "http://uk.search.test/lookup?s=Marks+%26+Spencer",
            "http://search.test/find?q=Marks+%26+Spencer", "http://uk.quotes.test/q?s=VOD.L",
            "http://uk.quotes.test/q?s=VOD.L", "http://quotes.test/q?s=VOD.L" }));
    EXPECT_TRUE(testsupport::DestroyAndPump(dialog));
}

TEST_F(CodeLookupDlgTest, AFailedLookUpSaysWhy)
{
    LookupFile file;
    // The slash and question mark make this more than a host name. Entry 1 is chosen below because
    // host1 belongs to it, while host0 keeps its default.
    file.host1 = "evil.test/x?";
    maker.Publish(file);
    auto* dialog = new CCodeLookupDlg(nullptr, CCodeLookupDlg::Variant::Downloader, Context(), "Tesco");
    dialog->Show();
    static_cast<wxChoice*>(dialog->FindWindow(CCodeLookupDlg::CountryId))->SetSelection(1);
    AnswerNextBox();
    PressButton(*dialog, CCodeLookupDlg::LookupNameId);
    EXPECT_TRUE(shown.empty());
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test; the reason may then stand anywhere in the text.
    EXPECT_EQ(boxText.rfind("Could not do a code (symbol) lookup.\nThis may be due to", 0), 0u) << boxText;
    EXPECT_NE(boxText.find("not a plain host name"), std::string::npos) << boxText;
    EXPECT_TRUE(testsupport::DestroyAndPump(dialog));
}

TEST_F(CodeLookupDlgTest, TheMainProgramsVariantTestsTheSiteFirstAndHasNoCodeLookUp)
{
    maker.Publish(LookupFile {});
    bool reachable = false;
    CodeLookupContext context = Context();
    // Captured by reference, so setting reachable further down changes the answer the same dialog
    // gets at its next press.
    context.siteReachable = [&reachable] { return reachable; };
    CCodeLookupDlg dialog(nullptr, CCodeLookupDlg::Variant::MainProgram, context, "BP");
    EXPECT_EQ(dialog.FindWindow(CCodeLookupDlg::CodeId), nullptr);
    AnswerNextBox();
    PressButton(dialog, CCodeLookupDlg::LookupNameId);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(boxText, "Could not do a code (symbol) lookup.\nThis may be due to an internet connection not being available.");
    reachable = true;
    PressButton(dialog, CCodeLookupDlg::LookupNameId);
    EXPECT_EQ(shown, (std::vector<std::string> { "http://uk.search.test/lookup?s=BP" }));
}

// As a user does it, with the keyboard and the close box: the name typed into
// the modal look-up and Enter open the browser on the search page, and the
// browser takes its keys and close box while the look-up stays open.
TEST_F(CodeLookupDlgTest, TheBrowserOpenedFromTheModalLookUpTakesInput)
{
    testsupport::FixtureServer pages;
    pages.Serve("/lookup", 200, "<html><head><title>Results</title></head><body>Tesco PLC: TSCO</body></html>");
    LookupFile file;
    file.host0 = pages.Host();
    file.path0 = "lookup?s=";
    maker.Publish(file);
    CWebBrowserOwner browsers(kKelvaneBrowser);
    CodeLookupContext context { temp.Path().string(),
        [&browsers](const std::string& url) { return browsers.Show(nullptr, url, false); },
        [] { return true; } };
    CCodeLookupDlg dialog(nullptr, CCodeLookupDlg::Variant::MainProgram, context);

    bool searched = false;
    bool refreshed = false;
    bool closed = false;
    // ShowModal does not return until the dialog ends, so the whole session is set up first and
    // runs inside its event loop. Results go into flags checked afterwards: a failing ASSERT in
    // here would return before EndModal and leave the dialog open.
    testsupport::WhenOpen<CCodeLookupDlg>([&](CCodeLookupDlg& lookup) {
        searched = testsupport::TypeInto(lookup, *lookup.FindWindow(CCodeLookupDlg::NameId), "Tesco\r",
            [&] { return browsers.Window() != nullptr && pages.Requests("/lookup") == 1; });
        if (CWebBrowserDlg* browser = searched ? browsers.Window() : nullptr) {
            int refreshes = 0;
            // This handler only counts; Skip lets the browser's own Refresh handling run too. The
            // space typed below presses the button that has the focus.
            browser->Bind(
                wxEVT_BUTTON, [&refreshes](wxCommandEvent& event) { ++refreshes, event.Skip(); },
                CWebBrowserDlg::RefreshId);
            refreshed = testsupport::TypeInto(*browser, *browser->FindWindow(CWebBrowserDlg::RefreshId), " ",
                [&] { return refreshes > 0; });
            CloseShownWindowsTitled(browser->GetTitle().ToStdString(), getpid());
            closed = testsupport::PumpUntil([&] { return browsers.Window() == nullptr; });
        }
        // Reached whether or not the search worked, so that ShowModal returns.
        lookup.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    // Stops the test here if the search failed, as the next line needs at least one logged
    // request.
    ASSERT_TRUE(searched) << "typing and Enter in the look-up did not show the search page";
    EXPECT_EQ(pages.Log().at(0).target, "/lookup?s=Tesco");
    EXPECT_TRUE(refreshed) << "the browser's Refresh did not take the key";
    EXPECT_TRUE(closed) << "the browser's close box did nothing";
}
