#pragma once
// The data suggestions shown when the price database is empty; not available yet.

#include "database/not_available_dlg.h"

class CataSuggestDlg : public NotAvailableDlg {
public:
    explicit CataSuggestDlg(wxWindow* parent)
        : NotAvailableDlg(parent, "Data Suggestions")
    {
    }
};
