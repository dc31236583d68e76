/*
 * Builds the preferences dialog and carries out, as the host, the steps that RunSheetAction puts
 * in order. The buttons, the window's close and the pages' own preview lead to RunSheetAction,
 * which calls back into TransferPages, SaveSettings, ApplyToCharts and the rest; its answer tells
 * OnButton whether to end the modal loop. The pages edit thePreferences directly, so Cancel has to
 * load the stored settings again rather than just close. m_shown records which pages have been
 * seen and so decides whether the alerts page is checked before a save.
 */
#include "app/preferences_sheet.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "app/kelvane_app.h"
#include "app/main_frame.h"
#include "app/pref_alerts_page.h"
#include "app/pref_axes_page.h"
#include "app/pref_chart_layout_page.h"
#include "app/pref_colours_page.h"
#include "app/pref_data_page.h"
#include "app/pref_fonts_page.h"
#include "foundation/registry_helpers.h"
#include "foundation/settings_store_notices.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "pricedata/price_data_library.h"
#include "shell/help_requests.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

// Room a tab takes beside its caption (the theme's padding and border).
constexpr int kTabPadding = 40;

} // namespace

CPreferencesSheet::CPreferencesSheet(wxWindow* parent, bool openedOutsideChart)
    : wxDialog(parent, wxID_ANY, "Preferences", wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_openedOutsideChart(openedOutsideChart)
{
    // The first opening writes every setting, so the other programs find them all.
    int stored = 0;
    // One value stands for the whole set: when the axis text colour can be read, the store is
    // taken as filled and is left as it is.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::AxisTextColour, &stored) != ERROR_SUCCESS)
        thePreferences.SaveSettings();

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, wxID_ANY);
    // The pages are created as children of m_notebook, so the notebook has to exist before this
    // call.
    AddPages();
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    const std::pair<int, const char*> kButtons[]
        = { { wxID_OK, "OK" }, { wxID_CANCEL, "Cancel" }, { kPreviewId, "&Preview" }, { kApplyId, "&Apply" } };
    for (const auto& [id, label] : kButtons)
        buttons->Add(new wxButton(this, id, label), 0, wxALL, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 2);
    // Fitting comes after the pages are in, so that the minimum width AddPages gave the notebook
    // counts in the sheet's size.
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnButton(SheetAction::Ok); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnButton(SheetAction::Cancel); }, wxID_CANCEL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnButton(SheetAction::Preview); }, kPreviewId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnButton(SheetAction::Apply); }, kApplyId);
    Bind(wxEVT_CLOSE_WINDOW, &CPreferencesSheet::OnClose, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CPreferencesSheet::OnPageChanged, this);
    // F1 opens the help of the page shown, wherever the focus is in the sheet.
    BindHelpRequests(*this, [this] {
        // GetSelection gives -1 while no page is selected, which must not be used as an index into
        // m_pages.
        const int page = m_notebook->GetSelection();
        return page >= 0 && page < kPageCount ? m_pages[page]->HelpTopic() : std::nullopt;
    });

    const int start = thePreferences.GetStartPage();
    // A start page outside 0 to 5 falls back to the first one: both -1 and 6 open "Default Chart
    // Layout".
    m_notebook->SetSelection(start >= 0 && start < kPageCount ? start : 0);
    // Marked here because selecting the page that is already selected sends no change event, and
    // OnPageChanged would then not mark it.
    m_shown[m_notebook->GetSelection()] = true;
    CentreOnParent();
}

void CPreferencesSheet::AddPages()
{
    // The slots follow the Page enum, and kCaptions has to keep the same order, since the loop
    // below pairs the two by index: caption 3 belongs to kAlerts. The notebook is the parent that
    // destroys the pages, so m_pages holds plain pointers and nothing here deletes them.
    m_pages[kChartLayout] = new CPrefChartLayoutPropertyPage(*this, m_notebook);
    m_pages[kColours] = new CPrefColoursPropertyPage(*this, m_notebook);
    m_pages[kAxes] = new CPrefAxesPropertyPage(*this, m_notebook);
    m_pages[kAlerts] = new CPrefAlertsPropertyPage(*this, m_notebook);
    m_pages[kData] = new CPrefDataPropertyPage(*this, m_notebook);
    m_pages[kMiscellaneous] = new CPrefFontsPropertyPage(*this, m_notebook);
    static constexpr const char* kCaptions[kPageCount] = { "Default Chart Layout", "Colours", "Axes and Grids",
        "Stop-loss/Alerts and Email Alerts", "Data", "Miscellaneous" };
    // Wide enough for every tab: a notebook that scrolls its tabs hides pages.
    int tabsWidth = 0;
    for (int i = 0; i < kPageCount; ++i) {
        m_notebook->AddPage(m_pages[i], kCaptions[i]);
        tabsWidth += m_notebook->GetTextExtent(kCaptions[i]).x + kTabPadding;
    }
    m_notebook->SetMinSize(wxSize(tabsWidth, -1));
}

void CPreferencesSheet::Preview()
{
    // The answer is dropped, as it is false for a preview: the sheet stays open.
    RunSheetAction(SheetAction::Preview, *this);
}

void CPreferencesSheet::OnButton(SheetAction action)
{
    // True comes back for an Ok that was saved and for Cancel; Apply and Preview give false and
    // leave the modal loop running.
    if (RunSheetAction(action, *this))
        EndModal(action == SheetAction::Cancel ? wxID_CANCEL : wxID_OK);
}

void CPreferencesSheet::OnClose(wxCloseEvent&)
{
    // Closing the window takes the way of Cancel, so the stored settings are back in
    // thePreferences and in the charts before the modal loop ends.
    OnButton(SheetAction::Cancel);
}

void CPreferencesSheet::OnPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetSelection() >= 0 && event.GetSelection() < kPageCount) {
        m_shown[event.GetSelection()] = true;
        m_pages[event.GetSelection()]->OnShown();
    }
    // Passed on so that other handlers of the page change still get the event.
    event.Skip();
}

void CPreferencesSheet::TransferPages()
{
    // Pages not yet shown are asked too, since AddPages creates all six at once; a page that does
    // not override the method does nothing.
    for (CPreferencesPage* page : m_pages)
        page->TransferFromControls();
}

bool CPreferencesSheet::CheckAlertsPage()
{
    // The cast is unchecked and rests on AddPages putting a CPrefAlertsPropertyPage into this
    // slot.
    return static_cast<CPrefAlertsPropertyPage*>(m_pages[kAlerts])->CheckBeforeSaving();
}

void CPreferencesSheet::ShowAlertsPage()
{
    m_notebook->SetSelection(kAlerts);
}

bool CPreferencesSheet::SaveSettings()
{
    return thePreferences.SaveSettings();
}

void CPreferencesSheet::ReportSaveFailure()
{
    // The store's own word on why goes into this box, taken before the box runs
    // events, so that one failed save is told once rather than in a box of the
    // store's after this one.
    wxString text = "The preferences could not be saved: the settings store cannot be written.";
    for (const std::string& notice : TakeSettingsStoreNotices("\n"))
        text += "\n\n" + FromCp1252(notice);
    text += "\n\nThe window stays open so that nothing is lost; try again or press Cancel.";
    EndableMessageBox(text, "Preferences", wxOK | wxICON_ERROR, this);
}

void CPreferencesSheet::LoadSettings()
{
    thePreferences.LoadSettings();
    // The date order a cancelled choice handed to the price data goes back too.
    SetDisplayedDateFormat(thePreferences.GetUserDateFormat());
}

void CPreferencesSheet::ApplyToCharts()
{
    // Without an application object the call does nothing. The charts take the settings before the
    // views are updated.
    if (CKelvaneApp* app = GetKelvaneApp()) {
        app->ApplyPreferencesToCharts();
        app->UpdateAllDocumentViews();
    }
}

void CPreferencesSheet::StartConfirmationTimerIfWanted()
{
    // A missing application gives a null frame, and then nothing starts. The last test keeps
    // another OK from starting a timer that is already on.
    CKelvaneApp* app = GetKelvaneApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (frame && thePreferences.GetAlertsSystemWorkingConfirm() && !frame->IsConfirmationTimerOn())
        frame->StartConfirmationTimer();
}

int RunPreferencesSheet(wxWindow* parent, bool openedOutsideChart)
{
    CPreferencesSheet sheet(parent, openedOutsideChart);
    return sheet.ShowModal();
}
