#pragma once
// The choice of manual input data to enter or edit; not available yet.

#include "database/not_available_dlg.h"

class CManualInputSelectDlg : public NotAvailableDlg {
public:
    explicit CManualInputSelectDlg(wxWindow* parent)
        : NotAvailableDlg(parent, "Manual Data Input")
    {
    }
};
