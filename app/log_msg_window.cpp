#include "app/log_msg_window.h"

#include <wx/button.h>
#include <wx/dcclient.h>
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

std::vector<std::string>& LogMessageHistory()
{
    static std::vector<std::string> lines;
    return lines;
}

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
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);

    for (const std::string& line : LogMessageHistory())
        ShowLine(line);
    int left = 0;
    int top = 0;
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftValue, &left) == ERROR_SUCCESS) {
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopValue, &top);
        MoveWindowTo(this, left, top);
    }
}

void CLogMsgWindow::AddLine(const char* text)
{
    const std::string line = text ? text : "";
    LogMessageHistory().push_back(line);
    ShowLine(line);
}

void CLogMsgWindow::ShowLine(const std::string& line)
{
    const int at = m_list->Append(FromCp1252(line));
    m_list->SetFirstItem(at);
    wxClientDC dc(m_list);
    dc.SetFont(GetFont());
    m_extent.Fit(dc.GetTextExtent(FromCp1252(line)).x);
}

int CLogMsgWindow::GetLineCount() const
{
    return static_cast<int>(m_list->GetCount());
}

std::string CLogMsgWindow::GetLine(int n) const
{
    return ToCp1252(m_list->GetString(static_cast<unsigned>(n)));
}

void CLogMsgWindow::OnClose(wxCloseEvent&)
{
    const IntPoint corner = GetWindowTopLeft(this);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kLeftValue, corner.x);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kTopValue, corner.y);
    if (m_onClosed)
        m_onClosed();
    Destroy();
}
