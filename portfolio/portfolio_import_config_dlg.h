#pragma once
// "Import QIF File to Kelvane Portfolio": the QIF file, the destination
// portfolio and the automatic-cash option; OK checks the names and asks before
// an existing portfolio is replaced.

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "portfolio/portfolio_import_config.h"

class wxCheckBox;
class wxTextCtrl;

class CPortfolioImportConfigDlg : public wxDialog {
public:
    enum { IDC_BROWSE = 1471, IDC_SOURCE = 1472, IDC_DESTINATION = 1473, IDC_ADD_CASH = 1039 };

    explicit CPortfolioImportConfigDlg(wxWindow* parent);

    const PortfolioImportConfig& Config() const { return m_config; }

private:
    void OnBrowse();
    void OnOk();
    void ShowPaths();

    PortfolioImportConfig m_config;
    CDlgShowingIndicator m_showing;
    wxTextCtrl* m_source;
    wxTextCtrl* m_destination;
    wxCheckBox* m_addCash;
};
