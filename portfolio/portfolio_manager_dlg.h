#pragma once
// The portfolio manager: a window with its own menu bar in which the user
// keeps one portfolio file open. It shows the holdings valued at a valuation
// date, the transactions, summary lines and a list of its messages, and runs
// every portfolio command. One per process; the main frame makes it and is
// told when it closes. What it shows is computed by portfolio_rows.h, what
// its commands do to the portfolio by portfolio_transactions.h.

#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "foundation/cdate.h"
#include "foundation/dlg_showing_indicator.h"
#include "foundation/file_read_guard.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_list_export.h"
#include "portfolio/portfolio_rows.h"
#include "portfolio/price_factor_list.h"

class CCustomListCtrlPMSHoldings;
class CCustomListCtrlPMSTransactions;
class CReportListCtrl;
class CPMSRecordDlg;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxMenu;
class wxStaticText;

class CPortfolioManagerDlg : public wxFrame {
public:
    enum {
        kHoldingsListId = 1000,
        kTransactionsListId = 1241,
        kMessageListId = 1393,
        kFilterId = 1479,
        kFilterInvertId = 1480,
        // Summary lines.
        kValuationDateLineId = 1115,
        kHoldingsCountLineId = 1225,
        kTotalCostLineId = 1226,
        kProfitLineId = 1227,
        kTotalValueLineId = 1251,
        kRecordCountLineId = 1252,
        kBuysCountLineId = 1253,
        kSellsCountLineId = 1254,
        kBuysTotalLineId = 1255,
        kSellsTotalLineId = 1256,
        kLatestDataLineId = 1304,
        // Commands: buttons and menu entries share their ids.
        kAddBuyId = 1125,
        kSellId = 1248,
        kModifyId = 1127,
        kDeleteId = 1129,
        kSetPasswordId = 1217,
        kPriceFactorId = 1464,
        kDisplayChartId = 1198,
        kValueChartId = 1203,
        kChartAllId = 1221,
        kAccountId = 1216,
        // Menu entries only (menu ids stay below 32767).
        kNewId = 22887,
        kOpenId = 22886,
        kSaveAsId = 22899,
        kFirstRecentFileId = 22853,
        kRecentFilesSeparatorId = 22871,
        kImportId = 23054,
        kPrintHoldingsId = 1258,
        kPrintTransactionsId = 1259,
        kSaveHoldingsId = 1261,
        kSaveTransactionsId = 1262,
        kHoldingsSpreadsheetId = 1386,
        kTransactionsSpreadsheetId = 1384,
        kValuationDateId = 1302,
        kCashId = 1381,
        kDividendId = 1476,
        kFurtherInfoId = 1411,
        kUpdateId = 1416,
        kStopLossEmailsId = 1402,
        kHelpId = 1465,
        kPreviewHoldingsId = 23101,
        kPreviewTransactionsId = 23102,
    };
    static constexpr const char* kTitle = "Portfolio Manager";

    // What a file question asks; the answer is a path, empty when cancelled.
    struct FileQuestion {
        bool save = false;
        std::string title;
        std::string initialPath;
        std::string defaultExtension;
        std::string filter;
    };
    using FileChooser = std::function<std::string(const FileQuestion&)>;

    explicit CPortfolioManagerDlg(wxWindow* parent);
    ~CPortfolioManagerDlg() override;

    // Before Create: the file the window opens instead of the last one used.
    void SetFileToOpen(const char* file) { m_fileToOpen = file ? file : ""; }
    // Makes the window and starts its opening (the file, else the last one used).
    bool Create();
    // Called once the window has closed (the main frame forgets it then).
    void SetClosedHandler(std::function<void()> closed) { m_closed = std::move(closed); }
    // Tests answer the file questions in place of the desktop's file dialog.
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    bool IsOpening() const { return m_opening; }

    // Services for the main frame.
    // False when the window kept another file's unsaved changes open.
    bool OpenPortfolio(const char* path);
    // Asks what to do with changes that are not saved: true once they are
    // saved or given up (a close that follows asks nothing), false when the
    // user keeps them. True at once when there are none.
    bool AskAboutUnsavedChanges();
    // For a close that cannot wait for an answer (the program told to quit):
    // changes that are not saved are kept in a copy beside the portfolio
    // (shell/kept_changes.h), offered when the portfolio is next opened.
    // True when there were none or the copy is written.
    bool KeepUnsavedChanges();
    bool HasUnsavedChanges() const { return m_unsaved; }
    const char* GetPortfolioFilePath() const { return m_portfolio.GetFilePath(); }
    bool IsDefaultPortfolioPasswordProtected() const;
    int GetLatestDataForPortfolio();
    // The price update of the portfolio the window opens with, once it has
    // been read (at once when it has): the start-up's "open and update". A
    // window that opens no portfolio, or a new one, has nothing to update.
    void GetLatestDataOnceOpened();
    void RefreshAll();

    // For the lists and the commands.
    CPortfolio& GetPortfolio() { return m_portfolio; }
    CCustomListCtrlPMSHoldings* HoldingsList() const { return m_holdings; }
    CCustomListCtrlPMSTransactions* TransactionsList() const { return m_transactions; }
    std::string GetLineText(int id) const;
    // Every line of the message list, oldest first.
    std::vector<std::string> Messages() const;
    void AddMessage(const std::string& text);
    int LoadPortfolioFile(const char* path);
    // Saves to the portfolio's file; the first save over a file read only in
    // part asks whether to replace it, save under another name or wait.
    bool SavePortfolio();
    void UpdateButtons();
    void FocusSelectedList();
    void UpdateTitle();
    void AdjustCommentColumnWidth();
    void UpdateRecentFilesMenu(const char* path);
    void SetValuationDateToLatest();
    void RefreshLists();
    void RefreshSummary();
    void FillHoldingsList();
    int FillTransactionsList(bool hideCash);
    void AddTransactionRow(const CPMSRecord& record);
    void UpdateTransactionRow(const CPMSRecord& record, long row);
    bool IsCommandEnabled(int id) const;

    // Commands.
    void OnNew();
    void OnOpen();
    void OnSaveAs();
    void OnAccountDetails();
    void OnAddBuy();
    // Sells from the holdings row of the code whose item data is the Buy id.
    int SellHolding(const std::string& code, int rowBuyId);
    int ModifyTransaction(int recordId, long row);
    void OnDeleteTransaction();
    void OnSetPassword();
    int EditPriceFactor(const std::string& code, int buyId, long row);
    void OnAddCash(bool dividend);
    void OnValuationDate();
    void OnFurtherInformation();
    void SetTransactionFilter(int filter, bool invert);
    int ChartHolding(int buyId);
    void OnDisplayChart();
    void OnTotalValueChart();
    void OnChartAll();
    void PrintList(PortfolioList list, bool preview);
    void OnSaveListToFile(PortfolioList list);
    bool OpenListSpreadsheet(PortfolioList list);
    // The list's titles and rows as shown, for exports and prints.
    ListTable ListContents(PortfolioList list) const;
    // The summary lines a print of the list ends with.
    std::vector<std::string> SummaryLinesOf(PortfolioList list) const;

private:
    void Build();
    void BuildMenuBar();
    void BindCommands();
    void PlaceWindow();
    void OnOpeningTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void CloseWithoutSaving();
    void Finish();
    bool AskPortfolioPassword();
    void ClearWindow();
    void SetLine(int id, const std::string& text);
    void ApplyMessages(const std::vector<PortfolioMessage>& messages);
    void ShowLatestDataLine();
    void AskForMissingCodesOnOpening();
    // Changes kept at a close that could not ask: restored (and saved as any
    // change), thrown away, or left for the next opening.
    void OfferKeptChanges();
    // The kept copy goes once what it held is saved or given up.
    void DropKeptCopy();
    std::string AskFile(const FileQuestion& question);
    FileQuestion SaveAsQuestion() const;
    // Saves to the path and reports a failure; the changes stay unsaved then.
    bool SaveTo(const std::string& path);
    int AskYesNo(const std::string& text, const std::string& caption, long icon);
    bool HasSelectedHolding() const;
    long SelectedHoldingId() const;
    void AddStoredRecords(const std::vector<int>& indices);
    void RefreshAfterChange();
    // The dialog's notices go to the message list.
    void LogFrom(CPMSRecordDlg& dialog);
    // A portfolio without a file asks for one (the New command); true when it has one then.
    bool EnsureFileName();
    // The caption of the window's notices.
    static const char* ProgramName();
    void ShowNoHoldings();
    // After a chart has opened, so that it is seen.
    void MakeWayForChart();
    void OnRecentFile(int index);

    CDlgShowingIndicator m_showing;
    CDate m_valuationDate;
    std::string m_fileToOpen;
    std::string m_lastMessage;
    CPortfolio m_portfolio;
    CPriceFactorList m_priceFactors;
    PortfolioTextFormat m_format;
    wxWindow* m_parent;
    wxTimer m_openingTimer;
    bool m_opening = false;
    bool m_updateWhenOpened = false;
    // Changes that no save has written yet (refused, failed or put off).
    bool m_unsaved = false;
    // The copy of kept changes that the window holds as well; empty when none.
    std::string m_keptCopy;
    // The portfolio file as this window read or last wrote it: a save over a
    // file another program has changed since asks first.
    FileReadGuard m_readGuard;
    int m_filter = 0;
    bool m_invertFilter = false;
    std::function<void()> m_closed;
    FileChooser m_chooseFile;

    CCustomListCtrlPMSHoldings* m_holdings = nullptr;
    CCustomListCtrlPMSTransactions* m_transactions = nullptr;
    wxListBox* m_messages = nullptr;
    wxChoice* m_filterChoice = nullptr;
    wxCheckBox* m_filterInvert = nullptr;
    wxMenu* m_fileMenu = nullptr;
    // Menus of its menu bar open now: an Escape then is the menu's.
    int m_menusOpen = 0;
};
