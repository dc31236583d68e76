#include "database/dialog_button_row.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

wxButton* AddButtonRowAndFit(wxDialog* dialog, wxSizer* column, wxButton* left)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (left != nullptr)
        buttons->Add(left, wxSizerFlags().Border(wxRIGHT));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(dialog, wxID_OK, "OK");
    // Enter in a field of the dialog presses OK, as in any dialog of the desktop.
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"));
    column->Add(buttons, wxSizerFlags().Expand().Border());
    dialog->SetSizerAndFit(column);
    return ok;
}
