/*
 * Shows the logged lines in a list box that mirrors the shared LogMessageHistory. The constructor
 * fills the list from the history, and AddLine then adds each new line to both, removing the first
 * row when the history dropped its oldest line, so that the two stay in step. Closing stores the
 * window's corner for the next one to open at.
 */
#include "app/log_msg_window.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "app/geometry_helpers.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/settings_table.h"

namespace {

constexpr const char* kLeftValue = "MsgWndPosLeft";
constexpr const char* kTopValue = "MsgWndPosTop";

} // namespace

CLogMsgWindow::CLogMsgWindow(wxWindow* parent, std::function<void()> onClosed)
    : wxDialog(parent, wxID_ANY, "Message Window", wxDefaultPosition, wxSize(520, 260),
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_onClosed(std::move(onClosed))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(
        this, kListId, wxDefaultPosition, wxSize(500, 220), 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 6);
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &CLogMsgWindow::OnClose, this);
    // Sends Cancel through OnClose; a dialog's own handling would only hide a modeless window, and
    // the owner would not be told.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);

    // No glyph of the font is wider than these; a line shorter than the
    // extent allows at that width cannot widen it and is not measured.
    for (const char* wide : { "W", "M", "@", "%", "\xE2\x80\x94" })
        m_widestChar = std::max(m_widestChar, m_list->GetTextExtent(wxString::FromUTF8(wide)).x);
    const CLogHistory& history = LogMessageHistory();
    wxArrayString lines;
    lines.reserve(history.Size());
    for (const std::string& line : history.Lines())
        lines.push_back(FromCp1252(line));
    m_list->Set(lines);
    for (const wxString& line : lines)
        Measure(line);
    if (!lines.empty())
        m_list->SetFirstItem(static_cast<int>(lines.size()) - 1);
    int left = 0;
    int top = 0;
    // The left value alone decides whether a corner was stored; a missing top counts as 0.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftValue, &left) == ERROR_SUCCESS) {
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopValue, &top);
        MoveWindowTo(this, left, top);
    }
}

void CLogMsgWindow::AddLine(const char* text)
{
    const std::string line = text ? text : "";
    if (LogMessageHistory().Add(line) && m_list->GetCount() > 0)
        m_list->Delete(0);
    const wxString shown = FromCp1252(line);
    const int at = m_list->Append(shown);
    m_list->SetFirstItem(at);
    Measure(shown);
}

void CLogMsgWindow::Measure(const wxString& line)
{
    // With a widest character of 12 and an extent of 610, 50 characters (600) are skipped and 51
    // (612) are measured.
    if (static_cast<long long>(line.length()) * m_widestChar <= m_extent.Get())
        return;
    m_extent.Fit(m_list->GetTextExtent(line).x);
}

int CLogMsgWindow::GetLineCount() const
{
    return static_cast<int>(m_list->GetCount());
}

std::string CLogMsgWindow::GetLine(int n) const
{
    // n must lie between 0 and GetLineCount() - 1.
    return ToCp1252(m_list->GetString(static_cast<unsigned>(n)));
}

void CLogMsgWindow::OnClose(wxCloseEvent&)
{
    // The corner is read first, while the window still stands where the user left it.
    const IntPoint corner = GetWindowTopLeft(this);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftValue, corner.x);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopValue, corner.y);
    if (m_onClosed)
        m_onClosed();
    Destroy();
}
