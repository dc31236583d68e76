/*
 * Creates the controls in the constructor but fills them at the first Show, since the column
 * widths depend on all the lines. AddLine gathers the text in m_lines; Fill turns it into padded
 * rows and sizes the list to them, while the save and chart buttons go back to m_lines and build
 * their own text from it. The heading, lines, callback and hide flags take effect in the window
 * when Fill reads them, so they must be set before that first Show.
 */
#include "shell/display_list_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/error_message_sink.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/display_list_text.h"

namespace {
// The list's least size; room beside a row's text for its inner margins.
const wxSize kListSize(460, 300);
constexpr int kListTextMargin = 24;
} // namespace

CDisplayListDlg::CDisplayListDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    m_headingText = new wxStaticText(this, kHeadingId, wxString());
    m_list = new wxListBox(this, kListId, wxDefaultPosition, kListSize, 0, nullptr,
        wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    // Columns are padded with blanks, which line up on screen just when each character is equally
    // wide; the size stays that of the default font.
    m_list->SetFont(wxFont(wxFontInfo(m_list->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_headingText, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
    sizer->Add(m_list, 1, wxALL | wxEXPAND, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kSaveId, "&Save to File"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kAddToChartId, "&Add to Chart"));
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, &CDisplayListDlg::OnSave, this, kSaveId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_addToChart)
            m_addToChart(DisplayListChartText(m_lines));
    }, kAddToChartId);
    // Enter does nothing; Escape and the close box close the window for good.
    SetAffirmativeId(wxID_NONE);
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            Close();
        else
            e.Skip();
    });
    // Destroy deletes the dialog, so it must be created with new, and its pointer must not be used
    // after a close.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
}

void CDisplayListDlg::AddLine(const std::string& text)
{
    if (!text.empty())
        m_lines.push_back(text);
}

bool CDisplayListDlg::Show(bool show)
{
    // Showing the window again after hiding it must not append the rows a second time.
    if (show && !m_filled)
        Fill();
    return wxDialog::Show(show);
}

void CDisplayListDlg::Fill()
{
    m_filled = true;
    m_headingText->SetLabel(LabelFromCp1252(m_heading));
    // As wide as the widest row, so that the last column shows whole, up to
    // most of the screen; the list scrolls sideways beyond that.
    int widest = 0;
    for (const std::string& row : DisplayListRows(m_lines)) {
        const wxString shown = FromCp1252(row);
        m_list->Append(shown);
        widest = std::max(widest, m_list->GetTextExtent(shown).x);
    }
    const int room = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) + kListTextMargin;
    const int most = wxGetClientDisplayRect().GetWidth() * 9 / 10;
    // On a screen 1920 wide the limit is 1728: a need of 641 is taken as it is, 2000 is cut to
    // 1728 and 100 is raised to 460. The inner max keeps the upper bound from falling below the
    // lower one on a narrow screen, which std::clamp does not allow.
    m_list->SetMinSize(
        wxSize(std::clamp(widest + room, kListSize.x, std::max(kListSize.x, most)), kListSize.y));
    FindWindow(kAddToChartId)->Show(!m_hideAddToChart && m_addToChart);
    FindWindow(kSaveId)->Show(!m_hideSaveToFile);
    // Comes after the list's least size and the hidden buttons are settled, because it fits the
    // window to them.
    GetSizer()->SetSizeHints(this);
    Layout();
}

bool CDisplayListDlg::SaveToFile(const std::string& path)
{
    std::string error;
    if (SaveDisplayList(path, m_lines, &error))
        return true;
    ShowErrorMessage("Save to File", error);
    return false;
}

void CDisplayListDlg::OnSave(wxCommandEvent&)
{
    if (m_lines.empty())
        return;
    wxFileDialog ask(this, "Save to File", wxString(), wxString(), "Text Files (*.txt)|*.txt",
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK)
        return;
    wxString path = ask.GetPath();
    // The ending is added to a name without a dot: "list" becomes "list.txt", while "list.csv"
    // stays. Looking behind the last slash keeps a dot in a folder's name from counting.
    if (!path.Lower().EndsWith(".txt") && path.AfterLast('/').Find('.') == wxNOT_FOUND)
        path += ".txt";
    SaveToFile(path.utf8_string());
}
