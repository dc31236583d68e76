#include "portfolio/portfolios_manager.h"

#include "shell/not_available.h"

CPortfoliosManager::CPortfoliosManager(wxWindow* parent)
    : m_parent(parent)
{
}

bool CPortfoliosManager::Create()
{
    ReportNotAvailable("The portfolios manager");
    return false;
}
