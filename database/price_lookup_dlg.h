#pragma once
// The look-up of a security's price on a date; not available yet.

#include "database/not_available_dlg.h"

class CPriceLookupDlg : public NotAvailableDlg {
public:
    explicit CPriceLookupDlg(wxWindow* parent)
        : NotAvailableDlg(parent, "Price Look Up")
    {
    }
};
