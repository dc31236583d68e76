#pragma once
// The transaction dialog: one Buy, Sell, cash or dividend record entered or
// edited on a copy, checked on OK (pms_record_checks.h), with the user's
// defaults for the stop-loss percentage and the automatic cash records kept
// in the per-user settings.

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "portfolio/pms_record.h"
#include "portfolio/pms_record_checks.h"
#include "portfolio/portfolio_transactions.h"

class CCustDateTimeCtrl;
class CCustEditCtrl;
class CPortfolio;
class wxCheckBox;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class CPMSRecordDlg : public wxDialog {
public:
    enum {
        kNameId = 1118,
        kCodeId = 1119,
        kSelectId = 1124,
        kSharesId = 1121,
        kPriceLabelId = 1247,
        kPriceId = 1122,
        kLossPercentageId = 1197,
        kStopLossId = 1123,
        kDateId = 1257,
        kTimeId = 1258,
        kCommentId = 1249,
        kAmountCheckId = 1392,
        kChargeCheckId = 1388,
        kChargeId = 1390,
        kTaxCheckId = 1038,
        kTaxId = 1391,
    };

    // Works on a copy of the record (an empty one without); the portfolio is
    // the portfolio manager's, for the sell and dividend checks, and log gets
    // the dialog's line for the manager's message list.
    CPMSRecordDlg(const CPMSRecord* record, bool modify, wxWindow* parent, const CPortfolio* portfolio = nullptr);

    void SetTitle(const std::string& title) { m_title = title; }
    void SetTransactionType(int type) { m_type = type; }
    void DisableStopLoss() { m_stopLossDisabled = true; }
    void DisableNumberOfShares() { m_sharesDisabled = true; }
    void SetCashMode() { m_cash = true; }
    void SetDividendMode() { m_dividend = true; }
    void SetModifyingSell() { m_modifyingSell = true; }
    void SetNumberOfShares(int shares) { m_record.SetNumberOfShares(shares); }
    void SetTransactionDate(const char* date) { m_record.SetTransactionDate(date); }
    void SetTransactionTime(const char* time) { m_record.SetTransactionTime(time); }
    void SetComment(const char* comment) { m_record.SetComment(comment); }
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    int ShowModal() override;
    const CPMSRecord& GetRecord() const { return m_record; }
    // The automatic cash records the settings ask for with this new Buy or Sell
    // (none in modify mode and for other records).
    AutoCashRecords GetAutoCashRecords() const;

private:
    void Build();
    void Fill();
    void FillAutoCash();
    void OnOk(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnLossPercentageLeft();
    void OnStopLossLeft();
    void SaveSettings();
    bool IsBuy() const { return m_type == PMS_BUY && !m_cash && !m_dividend; }
    bool IsSell() const { return m_type == PMS_SELL && !m_cash && !m_dividend; }
    double Value(const wxTextCtrl* box) const;
    // Refuses OK, saying which, when an enabled box holds text that is not a number.
    bool BoxesHoldNumbers();
    void ShowStopLossFromPercentage();
    // A new price keeps the three figures agreeing: the stop follows a loss
    // percentage of 0 to 100; any other percentage (a stop above the price)
    // is worked out again from the stop.
    void FollowPrice();

    CDlgShowingIndicator m_showing;
    CPMSRecord m_record;
    bool m_modify;
    const CPortfolio* m_portfolio;
    int m_type;
    std::string m_title;
    bool m_stopLossDisabled = false;
    bool m_sharesDisabled = false;
    bool m_modifyingSell = false;
    bool m_cash = false;
    bool m_dividend = false;
    bool m_lossPercentageEdited = false;
    std::function<void(const std::string&)> m_log;

    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxStaticText* m_priceLabel = nullptr;
    CCustEditCtrl* m_shares = nullptr;
    CCustEditCtrl* m_price = nullptr;
    CCustEditCtrl* m_lossPercentage = nullptr;
    CCustEditCtrl* m_stopLoss = nullptr;
    CCustDateTimeCtrl* m_date = nullptr;
    wxTextCtrl* m_time = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxCheckBox* m_amountCheck = nullptr;
    wxCheckBox* m_chargeCheck = nullptr;
    CCustEditCtrl* m_charge = nullptr;
    wxCheckBox* m_taxCheck = nullptr;
    CCustEditCtrl* m_tax = nullptr;
    wxStaticBox* m_nameGroup = nullptr;
    wxStaticBox* m_dateGroup = nullptr;
    wxStaticBox* m_stopLossGroup = nullptr;
    wxStaticBox* m_autoCashGroup = nullptr;
};
