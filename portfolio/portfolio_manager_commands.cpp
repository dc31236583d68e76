// The portfolio manager's commands that change the portfolio or what the
// window shows: transactions, password, price factors, valuation date, filter.
#include "portfolio/portfolio_manager_dlg.h"

#include <cstdio>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "database/database_host.h"
#include "database/price_access.h"
#include "database/update_drivers.h"
#include "foundation/formatted_text.h"
#include "foundation/time_of_day.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "foundation/ui/help_key.h"
#include "portfolio/holdings_list_ctrl.h"
#include "portfolio/password_dlg.h"
#include "portfolio/pms_record_dlg.h"
#include "portfolio/portfolio_account_details_dlg.h"
#include "portfolio/portfolio_transactions.h"
#include "portfolio/portfolio_web_update.h"
#include "portfolio/qif_import.h"
#include "portfolio/transactions_list_ctrl.h"
#include "shell/date_time_pick_dlg.h"
#include "shell/preferences_dlg.h"
#include "shell/help_viewer.h"
#include "shell/program_services.h"
#include "shell/single_value_dlg.h"

namespace {

constexpr const char* kNoFileName
    = "A portfolio file name has not yet been specified.\nA new portfolio file name should be specified next.\n"
      "You can create a new portfolio by selecting 'New' from the 'File' menu.";

} // namespace

// Pairs each command ID with its action once, then binds the same action to the button and the
// menu item with that ID. A new command needs an entry here and an answer in IsCommandEnabled,
// which decides for both whether it can be used.
void CPortfolioManagerDlg::BindCommands()
{
    const std::pair<int, std::function<void()>> commands[] = {
        { kNewId, [this] { OnNew(); } },
        { kOpenId, [this] { OnOpen(); } },
        { kSaveAsId, [this] { OnSaveAs(); } },
        { kAccountId, [this] { OnAccountDetails(); } },
        { kAddBuyId, [this] { OnAddBuy(); } },
        { kSellId,
            [this] {
                // A negative row means that nothing is selected. The row's data is the transaction
                // ID of a buy, and column 1 holds the code that SellHolding checks against it.
                const long row = m_holdings->GetSelectedRow();
                if (row >= 0)
                    SellHolding(m_holdings->GetRowText(row, 1), static_cast<int>(m_holdings->GetRowData(row)));
            } },
        { kModifyId,
            [this] {
                // Here the row's data is a record ID, not a buy's transaction ID as in the
                // holdings list. The focus returns to the list whether or not a row was selected.
                const long row = m_transactions->GetSelectedRow();
                if (row >= 0)
                    ModifyTransaction(static_cast<int>(m_transactions->GetRowData(row)), row);
                m_transactions->SetFocus();
            } },
        { kDeleteId, [this] { OnDeleteTransaction(); } },
        { kSetPasswordId, [this] { OnSetPassword(); } },
        { kPriceFactorId,
            [this] {
                const long row = m_holdings->GetSelectedRow();
                if (row >= 0)
                    EditPriceFactor(m_holdings->GetRowText(row, 1), static_cast<int>(m_holdings->GetRowData(row)), row);
            } },
        { kDisplayChartId, [this] { OnDisplayChart(); } },
        { kValueChartId, [this] { OnTotalValueChart(); } },
        { kChartAllId, [this] { OnChartAll(); } },
        { kPrintHoldingsId, [this] { PrintList(PortfolioList::Holdings, false); } },
        { kPrintTransactionsId, [this] { PrintList(PortfolioList::Transactions, false); } },
        { kPreviewHoldingsId, [this] { PrintList(PortfolioList::Holdings, true); } },
        { kPreviewTransactionsId, [this] { PrintList(PortfolioList::Transactions, true); } },
        { kSaveHoldingsId, [this] { OnSaveListToFile(PortfolioList::Holdings); } },
        { kSaveTransactionsId, [this] { OnSaveListToFile(PortfolioList::Transactions); } },
        { kHoldingsSpreadsheetId, [this] { OpenListSpreadsheet(PortfolioList::Holdings); } },
        { kTransactionsSpreadsheetId, [this] { OpenListSpreadsheet(PortfolioList::Transactions); } },
        { kValuationDateId, [this] { OnValuationDate(); } },
        { kCashId, [this] { OnAddCash(false); } },
        { kDividendId, [this] { OnAddCash(true); } },
        { kFurtherInfoId, [this] { OnFurtherInformation(); } },
        { kUpdateId,
            [this] {
                // A second update is not started while one is running. Without program services
                // there is none to ask about, so the update goes ahead.
                if (GetProgramServices() == nullptr || !GetProgramServices()->IsUpdateRunning())
                    GetLatestDataForPortfolio();
            } },
        { kStopLossEmailsId,
            [this] { GetDatabaseHost().OpenPreferencesAtPage(this, CPreferencesDlg::GetAlertsPageIndex()); } },
        { kHelpId, [] { ShowHelpTopic("/KelvaneHtmlHelpFiles/portfoliomanager.html"); } },
        { kImportId,
            [this] {
                std::string file;
                // The imported portfolio is opened only if the import reports at least one and
                // names its file; otherwise the present one stays. The buttons and focus are
                // refreshed in either case.
                if (ImportQIFPortfolios(this, file) > 0 && !file.empty())
                    OpenPortfolio(file.c_str());
                UpdateButtons();
                FocusSelectedList();
            } },
    };
    // Named captures: clang, which builds the fuzz targets, cannot capture a structured binding.
    for (const auto& [id, run] : commands) {
        // The action is copied into each handler, because the commands array is gone once this
        // method returns.
        Bind(wxEVT_BUTTON, [run = run](wxCommandEvent&) { run(); }, id);
        Bind(wxEVT_MENU, [run = run](wxCommandEvent&) { run(); }, id);
        Bind(wxEVT_UPDATE_UI, [this, id = id](wxUpdateUIEvent& event) { event.Enable(IsCommandEnabled(id)); }, id);
    }
    // The ten consecutive IDs become positions 0 to 9 in the list of recent files.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnRecentFile(event.GetId() - kFirstRecentFileId); },
        kFirstRecentFileId, kFirstRecentFileId + 9);
    // The choice and the check box each supply their own half of the filter and take the other
    // half from the members, so neither resets the other.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetTransactionFilter(m_filterChoice->GetSelection(), m_invertFilter); },
        kFilterId);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetTransactionFilter(m_filter, m_filterInvert->GetValue()); },
        kFilterInvertId);
    // One list's selection at a time: a click in one drops the other's.
    m_holdings->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        // This runs for a selection only, so dropping the other list's row does not call the two
        // handlers in turns. Skip lets the list's own handling go on.
        m_transactions->DeselectRow(m_transactions->GetSelectedRow());
        UpdateButtons();
        event.Skip();
    });
    m_transactions->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        m_holdings->DeselectRow(m_holdings->GetSelectedRow());
        UpdateButtons();
        event.Skip();
    });
    for (CReportListCtrl* list : { static_cast<CReportListCtrl*>(m_holdings), static_cast<CReportListCtrl*>(m_transactions) })
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
            UpdateButtons();
            event.Skip();
        });
    // An Escape while one of its menus is open closes that menu only.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        ++m_menusOpen;
        event.Skip();
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        // Never goes below 0, so a close without a counted open cannot make the count negative and
        // stop Escape from working.
        m_menusOpen = std::max(0, m_menusOpen - 1);
        event.Skip();
    });
    // The hook sees keys before the focused control does. Keys other than a handled Escape must be
    // skipped, or the lists and fields would not get them.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && m_menusOpen == 0)
            CloseWithoutSaving();
        else
            event.Skip();
    });
    // F1 opens the help's contents; the Help button and menu item the manager's own page.
    BindHelpKey(*this, [] { ShowHelpIndex(); });
}

// The callback holds a pointer to this window, which the dialogs given here do not outlive: they
// are locals of its own methods.
void CPortfolioManagerDlg::LogFrom(CPMSRecordDlg& dialog)
{
    dialog.SetLog([this](const std::string& text) { AddMessage(text); });
}

// Takes positions in the portfolio, as the functions that store records return them, not record
// IDs. The rows are made from the stored records, so one call can add a buy or sell together with
// its cash records.
void CPortfolioManagerDlg::AddStoredRecords(const std::vector<int>& indices)
{
    for (int index : indices)
        AddTransactionRow(*m_portfolio.GetRecord(index));
}

// The common end of adding a buy, a sell, cash or a dividend. The callers add the transaction rows
// themselves beforehand; this brings the summary, the file, the holdings and the comment column up
// to date.
void CPortfolioManagerDlg::RefreshAfterChange()
{
    RefreshSummary();
    SavePortfolio();
    FillHoldingsList();
    AdjustCommentColumnWidth();
}

bool CPortfolioManagerDlg::EnsureFileName()
{
    if (m_portfolio.GetFilePath()[0] == '\0') {
        EndableMessageBox(kNoFileName, ProgramName(), wxOK, this);
        OnNew();
    }
    // The path is read again because OnNew can end without giving one; callers must then add
    // nothing.
    return m_portfolio.GetFilePath()[0] != '\0';
}

void CPortfolioManagerDlg::OnAddBuy()
{
    if (EnsureFileName()) {
        // A null record opens the dialog for a new transaction rather than with the values of an
        // existing one.
        CPMSRecordDlg dialog(nullptr, false, this, &m_portfolio);
        LogFrom(dialog);
        dialog.SetTitle("Add Buy Transaction");
        dialog.SetTransactionType(PMS_BUY);
        if (dialog.ShowModal() == wxID_OK) {
            // The buy and the cash records from the dialog are stored together, and the positions
            // returned give the rows to add.
            AddStoredRecords(AddBuyWithCashRecords(m_portfolio, dialog.GetRecord(), dialog.GetAutoCashRecords()));
            RefreshAfterChange();
        }
    }
    UpdateButtons();
    FocusSelectedList();
}

// Returns the dialog's result, or wxID_CANCEL when it was not shown. The buy named by the row
// identifies the holding, but the lot sold from may be another one, chosen by BuyToSellFrom.
int CPortfolioManagerDlg::SellHolding(const std::string& code, int rowBuyId)
{
    const CPMSRecord* rowBuy = rowBuyId != 0 ? m_portfolio.FindBuyByTransactionID(rowBuyId) : nullptr;
    // The row's code and the buy's must agree, so an ID that belongs to another security sells
    // nothing. An ID of 0 counts as no buy.
    if (rowBuy == nullptr || code != rowBuy->GetCode())
        return wxID_CANCEL;
    // The row's first lot may have been sold after the valuation date.
    const int buyId = BuyToSellFrom(m_portfolio, rowBuyId, m_valuationDate);
    const CPMSRecord* buy = buyId != 0 ? m_portfolio.FindBuyByTransactionID(buyId) : nullptr;
    if (buy == nullptr) {
        EndableMessageBox(FromCp1252(FormattedText("The shares of %s (%s) held on %s have all been sold since: there "
                                                   "are none left to sell.",
                              rowBuy->GetName(), rowBuy->GetCode(), m_format.Date(m_valuationDate).c_str())),
            "Sell", wxOK | wxICON_INFORMATION, this);
        FocusSelectedList();
        return wxID_CANCEL;
    }
    // Opened with the buy's values and then turned into a sell by the calls below, which must
    // precede ShowModal.
    CPMSRecordDlg dialog(buy, false, this, &m_portfolio);
    LogFrom(dialog);
    // Offers what is still held of this lot, not the total of the holding: with 100 bought and 40
    // sold the field starts at 60.
    dialog.SetNumberOfShares(m_portfolio.GetNumberHeld(buy->GetCode(), buyId));
    dialog.SetTransactionType(PMS_SELL);
    dialog.DisableStopLoss();
    dialog.SetTitle("Sell");
    dialog.SetComment(FormattedText("This sell transaction relates to the buy transaction on %s at %s",
        buy->GetFormattedTransactionDate(), buy->GetTransactionTime())
                          .c_str());
    const int result = dialog.ShowModal();
    if (result == wxID_OK) {
        // A copy, because the comment is completed before the sell is stored. The list row and the
        // file then both carry the final text.
        CPMSRecord sell(dialog.GetRecord());
        sell.SetComment(SellCommentWithChange(m_portfolio, sell).c_str());
        const std::vector<int> stored = AddSellWithCashRecords(m_portfolio, sell, dialog.GetAutoCashRecords());
        // The holdings list shows the portfolio on the valuation date. With that at the 7th, a
        // sell dated the 10th is stored and listed but may leave the holding as it was, so the log
        // explains it.
        if (CDate(sell.GetTransactionDate()) > m_valuationDate)
            AddMessage(FormattedText("Sell of %s may not cause an update to the holdings list as the sell date (%s) is "
                              "after the current valuation date (%s)",
                sell.GetName(), m_format.Date(CDate(sell.GetTransactionDate())).c_str(),
                m_format.Date(m_valuationDate).c_str()));
        AddStoredRecords(stored);
        RefreshAfterChange();
    }
    FocusSelectedList();
    return result;
}

// Edits a copy in the dialog and puts it in the old record's place after OK. Returns the dialog's
// result, or wxID_CANCEL when the record does not exist; row is the list row to redraw.
int CPortfolioManagerDlg::ModifyTransaction(int recordId, long row)
{
    const CPMSRecord* record = recordId != 0 ? m_portfolio.FindRecordByRecordID(recordId) : nullptr;
    if (record == nullptr)
        return wxID_CANCEL;
    CPMSRecordDlg dialog(record, true, this, &m_portfolio);
    LogFrom(dialog);
    // Adapts the dialog to the type before it is shown. Cash and dividends have no share count or
    // stop loss, and only a buy keeps its stop-loss field.
    switch (record->GetTransactionType()) {
    case PMS_CASH:
    case PMS_DIVIDEND:
        dialog.SetTitle(record->IsCash() ? "Modify Cash Transaction" : "Modify Dividend Transaction");
        dialog.DisableNumberOfShares();
        dialog.DisableStopLoss();
        if (record->IsCash())
            dialog.SetCashMode();
        else
            dialog.SetDividendMode();
        break;
    case PMS_BUY:
        dialog.SetTitle("Modify Buy Transaction");
        break;
    case PMS_SELL:
        dialog.SetTitle("Modify Sell Transaction");
        dialog.DisableStopLoss();
        dialog.SetModifyingSell();
        break;
    default:
        dialog.SetTitle("Modify");
        dialog.DisableStopLoss();
        break;
    }
    const int result = dialog.ShowModal();
    // Looked up after the dialog has closed, so that the position is current; a negative one means
    // that the record is gone and nothing is replaced.
    const int index = m_portfolio.FindRecordIndexByRecordID(recordId);
    if (result == wxID_OK && index >= 0) {
        const CPMSRecord modified(dialog.GetRecord());
        m_portfolio.ReplaceRecord(modified, index);
        // Found again by its ID, so the row is drawn from what the portfolio now holds rather than
        // from the dialog's copy.
        if (const CPMSRecord* stored = m_portfolio.FindRecordByRecordID(recordId)) {
            UpdateTransactionRow(*stored, row);
            FillHoldingsList();
        }
        RefreshSummary();
        AdjustCommentColumnWidth();
        SavePortfolio();
        // The cash records made with the transaction are not changed here, so the user is reminded
        // to adjust them.
        if (modified.GetHasRelatedCashRecords())
            EndableMessageBox(FromCp1252(FormattedText("The modified transaction had related automatically generated cash "
                                                "records when it was created (%s), you may have to modify these as "
                                                "well.",
                                  modified.GetTransactionDate())),
                "Information", wxOK | wxICON_INFORMATION, this);
    }
    return result;
}

// Asks first, deletes by record ID and then rebuilds what depends on the record. The final refresh
// of buttons, focus and summary also runs when nothing was selected or the answer was no.
void CPortfolioManagerDlg::OnDeleteTransaction()
{
    const long row = m_transactions->GetSelectedRow();
    if (row >= 0) {
        const int recordId = static_cast<int>(m_transactions->GetRowData(row));
        // Reads the selected row as shown. Both messages are put together before the deletion,
        // since the list is refilled afterwards and the row number may then mean another
        // transaction.
        const auto cell = [&](int column) { return m_transactions->GetRowText(row, column); };
        // Decided by the text of the type column. Other types, dividends included, get the wording
        // with name, code and share count.
        const bool cash = cell(2) == "Cash";
        std::string question = cash ? "Are you sure you want to delete the cash transaction?"
                                    : FormattedText("Are you sure you want to delete the transaction %s(%s) %s %s shares?",
                                        cell(0).c_str(), cell(1).c_str(), cell(2).c_str(), cell(3).c_str());
        const std::string done = cash ? "Cash transaction deleted"
                                      : FormattedText("Deleted the transaction %s(%s) %s, number of shares %s", cell(0).c_str(),
                                          cell(1).c_str(), cell(2).c_str(), cell(3).c_str());
        // May be null. The checks below allow for that, and the deletion is then still asked for
        // and tried by ID.
        const CPMSRecord* record = m_portfolio.FindRecordByRecordID(recordId);
        // Its Sells would be left selling from nothing.
        if (record != nullptr && SharesSoldFromBuy(m_portfolio, *record) > 0)
            question += "\nThe sells of this purchase stay in the portfolio and will no longer reduce any holding.";
        if (AskYesNo(question, "Confirm", wxICON_QUESTION) == wxYES) {
            // Both values are copied out now because record must not be used once the deletion has
            // taken place. The date is cut to 31 characters at most.
            const bool related = record != nullptr && record->GetHasRelatedCashRecords();
            const std::string date = record != nullptr ? std::string(record->GetTransactionDate()).substr(0, 31) : "";
            m_portfolio.DeleteRecordByRecordID(recordId);
            // Refilled rather than one row taken out: the shading and selection stay right.
            FillTransactionsList(false);
            SavePortfolio();
            FillHoldingsList();
            AdjustCommentColumnWidth();
            AddMessage(done);
            if (related)
                EndableMessageBox(FromCp1252(FormattedText("The deleted transaction had related automatically generated "
                                                    "cash records when it was created (%s), you may have to delete "
                                                    "these as well.",
                                      date.c_str())),
                    "Information", wxOK | wxICON_INFORMATION, this);
        }
    }
    UpdateButtons();
    FocusSelectedList();
    RefreshSummary();
}

// Does nothing for a portfolio without a file. The present password, if there is one, must be
// entered first, and the new one twice; Cancel at any prompt leaves the password as it was.
void CPortfolioManagerDlg::OnSetPassword()
{
    if (m_portfolio.GetFilePath()[0] == '\0')
        return;
    if (m_portfolio.HasPassword()) {
        CPasswordDlg existing("Please input existing password", this);
        // Asks again after each wrong entry, until the password matches or the user cancels.
        do {
            if (existing.ShowModal() != wxID_OK)
                return;
        } while (existing.GetPassword() != m_portfolio.GetPassword());
    }
    CPasswordDlg dialog("Please input new password", this);
    std::string first;
    for (;;) {
        // One dialog serves both entries, so its message is set before each. After a mismatch the
        // loop starts again with the new password, not with the confirmation alone.
        dialog.SetMessage("Please input new password");
        if (dialog.ShowModal() != wxID_OK)
            return;
        // Kept aside because the same dialog is about to take the second entry.
        first = dialog.GetPassword();
        dialog.SetMessage("Please confirm new password");
        if (dialog.ShowModal() != wxID_OK)
            return;
        if (dialog.GetPassword() == first)
            break;
        EndableMessageBox("Password confirmation failed", "Error", wxOK | wxICON_ERROR, this);
    }
    m_portfolio.SetPassword(first.c_str());
    SavePortfolio();
    FocusSelectedList();
}

// The code alone identifies the factor; the row ID and row number passed by the button are not
// used. Returns the dialog's result, or wxID_CANCEL for an empty code.
int CPortfolioManagerDlg::EditPriceFactor(const std::string& code, int, long)
{
    if (code.empty())
        return wxID_CANCEL;
    double factor = 1.0;
    const bool had = m_priceFactors.GetFactor(code.c_str(), &factor);
    CSingleValueDlg dialog(this, "Edit Price Factor", "Specify New Price Factor for " + code + ":", factor);
    // Prices are multiplied by the factor: one at or below 0 would value a holding at nothing or less.
    dialog.RequireAboveZero("The price factor must be a number above 0, such as 0.01.");
    const int result = dialog.ShowModal();
    if (result != wxID_OK)
        return result;
    const double value = dialog.GetValue();
    // A factor of 1 has no effect, so it is not stored. With an entry present, 0.01 updates it and
    // 1 removes it; with none, 0.01 adds one and 1 does nothing.
    if (had && value != 1)
        m_priceFactors.UpdateFactor(code.c_str(), value);
    else if (had)
        m_priceFactors.RemoveFactor(code.c_str());
    else if (value != 1)
        m_priceFactors.AddFactor(code.c_str(), value);
    FillHoldingsList();
    RefreshSummary();
    m_priceFactors.Save();
    return result;
}

// Serves both cash and dividend entries, which differ only in the dialog's mode and title. Neither
// has shares or a stop loss.
void CPortfolioManagerDlg::OnAddCash(bool dividend)
{
    if (EnsureFileName()) {
        CPMSRecordDlg dialog(nullptr, false, this, &m_portfolio);
        LogFrom(dialog);
        dialog.DisableNumberOfShares();
        dialog.DisableStopLoss();
        if (dividend) {
            dialog.SetDividendMode();
            dialog.SetTitle("Add Dividend Transaction");
        } else {
            dialog.SetCashMode();
            dialog.SetTitle("Add Cash Transaction");
        }
        if (dialog.ShowModal() == wxID_OK) {
            const int index = m_portfolio.AddRecord(dialog.GetRecord());
            // A negative position means that no record was added, and so there is no row to show.
            if (index >= 0)
                AddTransactionRow(*m_portfolio.GetRecord(index));
            RefreshAfterChange();
        }
    }
    UpdateButtons();
    FocusSelectedList();
}

// Cancel, an invalid date or a refused warning leaves the valuation date unchanged. An accepted
// one recalculates the holdings and the summary, and nothing is saved here.
void CPortfolioManagerDlg::OnValuationDate()
{
    const CDate* first = GetEarliestDataDay();
    const CDate* last = GetLatestDataDay();
    CDateTimePickDlg dialog(m_valuationDate, nullptr, this);
    if (dialog.ShowModal() != wxID_OK || !dialog.GetDate().Valid())
        return;
    const CDate chosen = dialog.GetDate();
    // The range is checked only when both ends are known and valid. The two end days themselves
    // are within it: for data from the 3rd to the 28th, the 28th passes and the 29th brings the
    // warning.
    if (first != nullptr && last != nullptr && first->Valid() && last->Valid() && (chosen < *first || chosen > *last)) {
        const std::string text = FormattedText("The selected valuation date (%s) is outside the range of available data (%s "
                                        "to %s)",
            m_format.Date(chosen).c_str(), m_format.Date(*first).c_str(), m_format.Date(*last).c_str());
        const int answer = EndableMessageBox(FromCp1252(text), "Warning", wxOK | wxCANCEL | wxICON_EXCLAMATION, this);
        // Logged whichever button was pressed, so the log can hold a warning for a date that was
        // not taken.
        AddMessage(text);
        if (answer == wxCANCEL)
            return;
    }
    m_valuationDate = chosen;
    // Follows the range check, which therefore judges the day as the user chose it, not the
    // adjusted one.
    m_valuationDate.SetToBeforeWeekend();
    FillHoldingsList();
    RefreshSummary();
}

void CPortfolioManagerDlg::OnFurtherInformation()
{
    const long row = m_holdings->GetSelectedRow();
    if (row < 0)
        return;
    // The row's data is the buy's transaction ID. If that buy is not found no message appears, and
    // only the focus goes back to the list.
    if (const CPMSRecord* buy = m_portfolio.FindBuyByTransactionID(static_cast<int>(m_holdings->GetRowData(row)))) {
        if (!GetDatabaseHost().ShowCompanyInformation(buy->GetCode(), buy->GetName(), this))
            EndableMessageBox("Unable to obtain the requested information.\nThis may be due to an internet connection "
                              "not being available.",
                "Cannot Obtain Requested Information", wxOK | wxICON_EXCLAMATION, this);
    }
    m_holdings->SetFocus();
}

// A choice without a selection gives -1, which is taken as the first filter, 0. The list is
// refilled under the new filter before the buttons are updated.
void CPortfolioManagerDlg::SetTransactionFilter(int filter, bool invert)
{
    m_filter = filter < 0 ? 0 : filter;
    m_invertFilter = invert;
    FillTransactionsList(false);
    UpdateButtons();
}

// The dialog is given the portfolio itself by pointer; the file is written only after OK.
void CPortfolioManagerDlg::OnAccountDetails()
{
    CPortfolioAccountDetailsDlg dialog(&m_portfolio, this);
    if (dialog.ShowModal() == wxID_OK)
        SavePortfolio();
    FocusSelectedList();
}

// While a portfolio is being opened the request is only noted in m_updateWhenOpened instead of
// being run at once. Otherwise it runs immediately, and a portfolio without buys is skipped.
void CPortfolioManagerDlg::GetLatestDataOnceOpened()
{
    if (m_opening)
        m_updateWhenOpened = true;
    else if (m_portfolio.GetNumberOfBuys() > 0)
        GetLatestDataForPortfolio();
}

// Fetches several days of prices first when fewer than five are present, then the latest ones. The
// count returned covers the latest prices only, and the views are refreshed only when it is above
// 0.
int CPortfolioManagerDlg::GetLatestDataForPortfolio()
{
    if (GetNumberOfDaysOfData() < 5)
        UpdatePortfolioMultiDayPrices(this, m_portfolio);
    const int updated = UpdatePortfolioLatestPrices(this, m_portfolio);
    if (updated > 0)
        RefreshViewsAfterDataUpdate();
    return updated;
}
