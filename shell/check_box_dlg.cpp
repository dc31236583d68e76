/*
 * Shows a column of check boxes above OK and Cancel and keeps the answers in m_boxes. The controls
 * in m_checks match m_boxes by index, and OnOk alone copies their ticks back, so IsChecked gives
 * the starting states until OK is pressed.
 */
#include "shell/check_box_dlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "foundation/ui/centre_cursor.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/help_requests.h"

CCheckBoxDlg::CCheckBoxDlg(wxWindow* parent, const std::string& title, std::vector<Box> boxes)
    : wxDialog(parent, wxID_ANY, title.empty() ? wxString("Dialog") : FromCp1252(title))
    , m_boxes(std::move(boxes))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* check = new wxCheckBox(this, i == 0 ? kFirstCheckId : kSecondCheckId, FromCp1252(m_boxes[i].text));
        check->SetValue(m_boxes[i].checked);
        sizer->Add(check, 0, wxLEFT | wxRIGHT | wxTOP, 12);
        m_checks.push_back(check);
    }
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CCheckBoxDlg::OnOk, this, wxID_OK);
    CentreCursorOnControlWhenShown(this, wxID_OK);
}

void CCheckBoxDlg::OnOk(wxCommandEvent& event)
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i].checked = m_checks[i]->IsChecked();
    // Skip passes the event on to wxDialog's own OK handling, which closes the dialog; without it
    // the dialog would stay open.
    event.Skip();
}

CDoubleCheckDlg::CDoubleCheckDlg(wxWindow* parent, const std::string& title, const std::string& firstText,
    bool first, const std::string& secondText, bool second)
    : CCheckBoxDlg(parent, title, { { firstText, first }, { secondText, second } })
{
    // The lambda reads m_helpTopic each time it is called, so the owner can set the topic after
    // construction.
    BindHelpRequests(*this, [this] { return std::optional<std::string>(m_helpTopic); });
}
