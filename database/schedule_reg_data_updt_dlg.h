#pragma once
// The schedule of the regular automatic data update; not available yet.

#include "database/not_available_dlg.h"

class CScheduleRegDataUpdtDlg : public NotAvailableDlg {
public:
    explicit CScheduleRegDataUpdtDlg(wxWindow* parent)
        : NotAvailableDlg(parent, "Schedule Regular Data Update")
    {
    }

    // 1: through the downloader (the default), 2: through the vendor account.
    void SetUpdateType(int type) { m_updateType = type; }
    int GetUpdateType() const { return m_updateType; }

private:
    int m_updateType = 1;
};
