#include "monitoring/code_list_dlg.h"

#include "shell/not_available.h"

CCodeListDlg::CCodeListDlg(wxWindow* parent)
    : m_parent(parent)
{
}

bool CCodeListDlg::Create()
{
    ReportNotAvailable("The detailed security list");
    return false;
}
