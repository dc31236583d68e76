/*
 * Builds the About box from the program's own version block, with the version and notice converted
 * from code page 1252 and stacked above an OK button.
 */
#include "downloader/pulldock_about_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "downloader/program_version.h"
#include "foundation/ui/cp1252_text.h"

CPulldockAboutDlg::CPulldockAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Pulldock")
{
    char version[64] = {};
    char notice[256] = {};
    GetProgramVersion(version, sizeof version, notice, sizeof notice);
    // The dialog owns its controls and, once set, the sizer, so nothing is deleted here.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kVersionTextId,
                   wxString("Pulldock (Kelvane Data Downloader) Version ") + FromCp1252(version)),
        0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(new wxStaticText(this, kNoticeTextId, LabelFromCp1252(notice)), 0, wxALL, 12);
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
    // Fitted before centring, which depends on the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
}
