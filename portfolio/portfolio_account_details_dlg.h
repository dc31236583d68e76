#pragma once
// "Broker Account Details": edits the broker and account details and the
// notes of a portfolio in place. OK stores them; leaving with changes asks
// "Save changes?", and Yes stores them and ends as OK does (the caller then
// saves the file). The e-mail and web site buttons hand the desktop's opener
// only a "mailto:" of the address and http or https pages.

#include <array>
#include <functional>
#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "portfolio/account_details.h"

class CPortfolio;
class wxTextCtrl;

class CPortfolioAccountDetailsDlg : public wxDialog {
public:
    enum {
        kBrokerNameId = 1205,
        kBrokerAddressId = 1206,
        kAccountNumberId = 1207,
        kAccountPasswordId = 1208,
        kTelephone1Id = 1209,
        kTelephone2Id = 1210,
        kFaxId = 1211,
        kEmailId = 1212,
        kWebAddressId = 1213,
        kGoToId = 1214,
        kNotesId = 1215,
        kSendEmailId = 1219,
    };
    // Opens an address with the desktop's handler; false when it could not.
    using Opener = std::function<bool(const std::string&)>;

    // The portfolio may be null: the boxes then start empty and nothing is stored.
    CPortfolioAccountDetailsDlg(CPortfolio* portfolio, wxWindow* parent);

    // Tests put a recorder in place of the desktop's opener.
    void SetOpener(Opener opener) { m_opener = std::move(opener); }
    wxTextCtrl* Box(CAccountDetails::Field field) const { return m_boxes[field]; }

private:
    void AddBoxes();
    CAccountDetails Entries() const;
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSendEmail(wxCommandEvent& event);
    void OnGoTo(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    CPortfolio* m_portfolio;
    Opener m_opener;
    std::array<wxTextCtrl*, CAccountDetails::kFieldCount> m_boxes {};
};
