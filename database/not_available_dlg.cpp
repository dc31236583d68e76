/*
 * Shows a fixed notice built from the title, with one button that is labelled OK but carries
 * wxID_CANCEL, so Escape and the button do the same.
 */
#include "database/not_available_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/ui/cp1252_text.h"

NotAvailableDlg::NotAvailableDlg(wxWindow* parent, const std::string& title)
    : wxDialog(parent, wxID_ANY, FromCp1252(title))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(
        new wxStaticText(this, wxID_ANY, FromCp1252(MessageFor(title))), wxSizerFlags().Border(wxALL, 12));
    column->Add(new wxButton(this, wxID_CANCEL, "OK"), wxSizerFlags().Center().Border());
    SetSizerAndFit(column);
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();
}

// The base class's result is dropped, so a caller that acts on wxID_OK changes nothing.
int NotAvailableDlg::ShowModal()
{
    wxDialog::ShowModal();
    return wxID_CANCEL;
}

std::string NotAvailableDlg::MessageFor(const std::string& title)
{
    return "\"" + title + "\" is not available in this version yet.\nNothing has been changed.";
}
