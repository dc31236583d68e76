/*
 * Builds a modal dialog of titled button groups and turns each press into a call on the database
 * host, a help topic or the end of the dialog. The constructor first lays out the groups and then
 * binds handlers on the dialog itself, so a button and its handler are tied only by their id. The
 * QIF button leaves a flag behind and ends the dialog as cancelled; ShowModal reads that flag once
 * the modal loop is over and queues the import command to the main window.
 */
#include "database/cata_suggest_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "database/database_host.h"
#include "shell/help_viewer.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_helpers.h"
#include "shell/web_address.h"

namespace {

// The line breaks are set by hand because AddGroup does not wrap its label, so the longest line
// here helps set the width of the dialog.
constexpr const char* kCitifeedText
    = "If you want to update 1000s of UK securities quickly then you should use Citifeed data.\n"
      "Use basic Citifeed if you just want closing prices.\n"
      "Use Citifeed+ if you need OHLCV (open, high, low, close and volume) data.\n"
      "To create a Citifeed or Citifeed+ account click the button below (Go To Citifeed Website).\n"
      "Once you have an account enter the details in the 'Data->Data Preferences' menu.\n"
      "To update using Citifeed select the 'Data->Update via Citifeed' menu or press the toolbar button.";

// The vendor's page is reached through the program's own web site, which keeps its address current.
constexpr const char* kCitifeedPage = "citifeed.html";

// A group of the dialog: its title in blue, a text, then its buttons in a row.
wxStaticBoxSizer* AddGroup(wxWindow* dialog, wxSizer* column, const char* title, const char* text)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, title);
    group->GetStaticBox()->SetForegroundColour(wxColour(0, 0, 255));
    // A null text gives a group with its title and buttons but no label.
    if (text != nullptr) {
        // The box passes its colour on; only its title is blue.
        auto* label = new wxStaticText(group->GetStaticBox(), wxID_ANY, text);
        label->SetForegroundColour(dialog->GetForegroundColour());
        group->Add(label, wxSizerFlags().Border(wxBOTTOM));
    }
    // The column owns the group from here on; the returned pointer is for adding buttons, not for
    // deleting.
    column->Add(group, wxSizerFlags().Expand().Border());
    return group;
}

// The buttons are children of the static box, not of the dialog. Button events travel up through
// the parent windows, so handlers bound on the dialog by id still receive them.
wxBoxSizer* AddButtons(wxStaticBoxSizer* group, std::initializer_list<std::pair<int, const char*>> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : buttons)
        row->Add(new wxButton(group->GetStaticBox(), id, label), wxSizerFlags().Border(wxRIGHT));
    group->Add(row);
    return row;
}

} // namespace

CataSuggestDlg::CataSuggestDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Data Suggestions")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddButtons(AddGroup(this, column, "Free data",
                   "Download free closing prices for the securities of the working list,\n"
                   "or edit that list in Pulldock first."),
        { { kGetFreeDataId, "&Get Free Data" }, { kEditSecuritiesListId, "&Edit Securities List" },
            { kHelpId, "&Help" } });
    AddButtons(AddGroup(this, column, "Try the software", "Download a default set of data to try the program with."),
        { { kGetDefaultDataId, "Get &Default Data" } });
    AddButtons(AddGroup(this, column, "Citifeed", kCitifeedText),
        { { kCitifeedSiteId, "Go To &Citifeed Website" }, { kCitifeedAccountId, "Input Citifeed &Account" } });
    AddButtons(AddGroup(this, column, "Import a QIF file",
                   "Make a portfolio from the investment transactions of a QIF file."),
        { { kImportQifId, "Import QIF File" }, { kImportHelpId, "Import Help" } });
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer();
    // The stock id needs no handler here: wxDialog itself ends the modal loop with wxID_CANCEL.
    bottom->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
    column->Add(bottom, wxSizerFlags().Expand().Border());
    SetSizerAndFit(column);

    // Both ids end with the same code, so the result alone does not tell the caller which of the
    // two was pressed.
    for (int id : { kGetDefaultDataId, kGetFreeDataId })
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, id);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetDatabaseHost().RunPulldock("/EDT_WORKING_SCRTY_LIST"); },
        kEditSecuritiesListId);
    Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent&) {
            // A local of the handler, so it outlasts the nested calls below that use it.
            char site[512];
            GetDatabaseHost().OpenFileWithShell(
                MakerPageAddress(GetWebSiteAddressOrDefault(site, sizeof site), kCitifeedPage));
        },
        kCitifeedSiteId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            GetDatabaseHost().OpenPreferencesAtPage(this, CPreferencesDlg::GetDataPageIndex());
        },
        kCitifeedAccountId);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ShowHelpTopic("/KelvaneHtmlHelpFiles/dataupdate.html"); }, kHelpId);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { ShowHelpTopic("/KelvaneHtmlHelpFiles/importportfolio.html"); },
        kImportHelpId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Set before EndModal, because ShowModal looks at it as soon as the modal loop
            // returns.
            m_importQif = true;
            EndModal(wxID_CANCEL);
        },
        kImportQifId);
    // Centred last, since the position depends on the size fitted above.
    CentreOnParent();
}

int CataSuggestDlg::ShowModal()
{
    // Cleared on each showing, so an import chosen earlier is not queued again when the dialog is
    // reused.
    m_importQif = false;
    const int result = wxDialog::ShowModal();
    // Queued only now, so the import starts once this dialog and its caller are done.
    if (wxWindow* main = m_importQif ? GetDatabaseHost().MainWindow() : nullptr)
        main->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, kImportQifCommand));
    // After the QIF button this is wxID_CANCEL, the same as for a plain Cancel.
    return result;
}
