#include "monitoring/watch_list_dlg.h"

#include "shell/not_available.h"

CWatchListDlg::CWatchListDlg(wxWindow* parent)
    : m_parent(parent)
{
}

bool CWatchListDlg::Create()
{
    ReportNotAvailable("The watch list");
    return false;
}
