/*
 * Builds the note's message, check box and button row in the constructor, before the caller has
 * set any options, since those are public members filled in afterwards. ShowModal therefore
 * applies them just before the modal loop starts, and IsChecked reads the box once it has ended,
 * while the dialog object still exists.
 */
#include "shell/ok_cancel_check_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/ui/cp1252_text.h"
#include "shell/help_viewer.h"

namespace {

constexpr int kHelpButtonId = 1375;
constexpr int kMessageId = 1360;
constexpr int kCheckBoxId = 1039;

} // namespace

COkCancelCheckDlg::COkCancelCheckDlg(int templateId, wxWindow* parent, const char* title, const char* message)
    : wxDialog(parent, wxID_ANY, FromCp1252(title ? title : "Dialog"))
{
    const bool wide = templateId == kWideTemplate;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The message may name a folder or a file, which keeps its "&".
    auto* text = new wxStaticText(this, kMessageId, LabelFromCp1252(message ? message : ""));
    // Wrapped before the sizer is fitted below, so that the fitted height counts the wrapped
    // lines.
    text->Wrap(wide ? 560 : 460);
    sizer->Add(text, 1, wxALL | wxEXPAND, 12);
    m_check = new wxCheckBox(
        this, kCheckBoxId, wide ? "Don't show this message again" : "Don't show this dialog again");
    sizer->Add(m_check, 0, wxLEFT | wxRIGHT, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* help = new wxButton(this, kHelpButtonId, "&Help");
    buttons->Add(help, 0, wxALL, 4);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    // The topic is read at the click, not here, where it is still empty.
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelpTopic(m_helpTopic.c_str()); });
}

void COkCancelCheckDlg::ApplyOptions()
{
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->Enable(!m_bDisableCancel);
    if (wxWindow* help = FindWindow(kHelpButtonId)) {
        help->Show(!m_helpTopic.empty());
        help->Enable(!m_helpTopic.empty());
    }
    m_check->Show(!m_bHideCheckBox);
    // Showing or hiding controls changes the room they need, so the layout and size are worked out
    // again; centring comes last because it depends on the final size.
    Layout();
    Fit();
    CentreOnParent();
}

int COkCancelCheckDlg::ShowModal()
{
    ApplyOptions();
    return wxDialog::ShowModal();
}

bool COkCancelCheckDlg::IsChecked() const
{
    return m_check->IsChecked();
}
