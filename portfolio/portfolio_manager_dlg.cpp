#include "portfolio/portfolio_manager_dlg.h"

#include "shell/not_available.h"

CPortfolioManagerDlg::CPortfolioManagerDlg(wxWindow* parent)
    : m_parent(parent)
{
}

bool CPortfolioManagerDlg::Create()
{
    ReportNotAvailable("The portfolio manager");
    return false;
}

void CPortfolioManagerDlg::OpenPortfolio(const char* file)
{
    SetFileToOpen(file);
}
