/*
 * Builds the whole dialog in its constructor: the version and notice are read into local buffers,
 * turned into labels and stacked beside an information icon, with the OK button below. wxWidgets
 * owns the child windows and, once set, the sizers, so nothing is deleted here.
 */
#include "app/about_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/program_version.h"
#include "app/version_number.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/settings_helpers.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Kelvane")
{
    // Both buffers start zeroed, so the labels are merely blank should the call write nothing.
    char versionText[64] = {};
    char notice[256] = {};
    GetProgramVersion(versionText, sizeof versionText, notice, sizeof notice);
    char address[512];

    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, kVersionTextId, "Kelvane Version " + VersionTextWithDots(versionText)),
        0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(this, kNoticeTextId, LabelFromCp1252(notice)), 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(
        this, kWebSiteTextId, LabelFromCp1252(GetWebSiteAddressOrDefault(address, sizeof address))));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
        wxALL, 10);
    row->Add(texts, 1, wxALL, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
    // Fitting comes before centring, because the centred position depends on the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
}
