#pragma once
// The downloader's About box: its name and version, and the legal notice.

#include <wx/dialog.h>

class CPulldockAboutDlg : public wxDialog {
public:
    enum { kVersionTextId = 1005, kNoticeTextId = 1006 };

    explicit CPulldockAboutDlg(wxWindow* parent);
};
