#pragma once
// The About box: the program's name, version and legal notice, and the maker's web site.

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CAboutDlg : public wxDialog {
public:
    enum { kVersionTextId = 1183, kNoticeTextId = 1184, kWebSiteTextId = 1366 };

    explicit CAboutDlg(wxWindow* parent);

private:
    CDlgShowingIndicator m_showing;
};
