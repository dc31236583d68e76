#pragma once
// One portfolio in memory: its name, password, broker and account details,
// notes and transactions, read from and written to one ".kvp" file. The
// valuation over the transactions (holdings, totals, curves) is here too; its
// code lives in portfolio_valuation.cpp and portfolio_value_chart.cpp.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "portfolio/pms_record.h"

class CDate;
class CDateValueMarker;
class CPDCurve;
class CPriceFactorList;
class CProgressMeter;

// What Load found. Only Loaded and Truncated leave a portfolio with a file path.
enum class PortfolioLoad {
    Loaded,
    CannotOpen,
    NotAPortfolio, // another file, or a damaged header
    NewerVersion, // written by a later program: never read as ours
    TooManyRecords, // more than a portfolio holds: nothing read
    Truncated, // the whole records before the end are loaded; see LoadedInPart
};

// Why AddRecord refused a record.
enum class AddRefusal { None, NoType, BuyIdTaken, Full };

// What MakeValueChartCurve gives besides its curve.
struct PortfolioValueChart {
    std::vector<std::unique_ptr<CDateValueMarker>> markers;
    int securityCount = 0;
    double totalBought = 0;
    double totalSold = 0;
    double value = 0;
    double cash = 0;
    bool hasCash = false;
    double dividends = 0;
    bool hasDividends = false;
};

class CPortfolio {
public:
    static constexpr uint32_t kMagic = 0x50545145; // "EQTP"
    static constexpr int32_t kVersion = 2;
    // The most records a file may hold and still be read.
    static constexpr int kMaxRecords = 9999;
    static constexpr int kReservedBlockSize = 1024;
    static constexpr const char* kFullMessage
        = "The portfolio already holds 9999 transactions, the most that a portfolio file can hold.\n"
          "Please start a new portfolio for further transactions.";

    CPortfolio();
    ~CPortfolio();
    CPortfolio(const CPortfolio&) = delete;
    CPortfolio& operator=(const CPortfolio&) = delete;

    void Clear();

    void SetPassword(const char* text);
    void SetPortfolioName(const char* text);
    void SetBrokerName(const char* text);
    void SetBrokerAddress(const char* text);
    void SetTelephone1(const char* text);
    void SetTelephone2(const char* text);
    void SetFax(const char* text);
    void SetEmail(const char* text);
    void SetWebAddress(const char* text);
    void SetAccountNumber(const char* text);
    void SetAccountPassword(const char* text);
    const char* GetPassword() const { return m_password; }
    const char* GetPortfolioName() const { return m_name; }
    const char* GetComments() const { return m_comments; }
    const char* GetBrokerName() const { return m_brokerName; }
    const char* GetBrokerAddress() const { return m_brokerAddress; }
    const char* GetTelephone1() const { return m_telephone1; }
    const char* GetTelephone2() const { return m_telephone2; }
    const char* GetFax() const { return m_fax; }
    const char* GetEmail() const { return m_email; }
    const char* GetWebAddress() const { return m_webAddress; }
    const char* GetAccountNumber() const { return m_accountNumber; }
    const char* GetAccountPassword() const { return m_accountPassword; }
    double GetPurchaseCharge() const { return m_purchaseCharge; }
    double GetSellCharge() const { return m_sellCharge; }
    bool HasPassword() const { return m_password[0] != '\0'; }
    // Null when the portfolio has no notes.
    const char* GetNotes() const { return m_notes.empty() ? nullptr : m_notes.c_str(); }
    void SetNotes(const char* text);
    const char* GetFilePath() const { return m_filePath; }
    // Also names the portfolio after the file.
    void SetFilePath(const char* path);

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    CPMSRecord* GetRecord(int index) const;
    // Appends a copy; its index, or -1 when refused (see LastRefusal).
    int AddRecord(const CPMSRecord& record);
    AddRefusal LastRefusal() const { return m_lastRefusal; }
    // False when the index is out of range or the record is a Buy whose id
    // another record already carries.
    bool ReplaceRecord(const CPMSRecord& record, int index);
    void DeleteRecord(int index);
    void DeleteRecordByRecordID(int id);
    int SetCodeForName(const char* name, const char* code);

    int FindRecordIndexByCode(const char* code) const { return FindFirstRecordIndexByCode(code, 0); }
    int FindFirstRecordIndexByCode(const char* code, int index) const;
    CPMSRecord* FindRecordByRecordID(int id) const;
    int FindRecordIndexByRecordID(int id) const;
    CPMSRecord* FindBuyByTransactionID(int id) const;
    int FindRecordIndexByTransactionID(int id, int index = 0) const;
    // The n-th (from 1) Sell of the code, of the Buy id when it is not 0.
    CPMSRecord* FindNthSell(const char* code, int n, int id) const;
    bool FindBuyTransactionIDByCode(const char* code, int* id) const;
    bool FindBuyTransactionIDByName(const char* name, int* id) const;
    int GetNextRecordID() const;
    int GetNextInitialBuyTransactionID() const;
    int FindEarliestRecord() const;
    int FindEarliestBuy() const;
    int FindEarliestCashOrDividend() const;

    int GetNumberOfBuys() const { return CountType(PMS_BUY); }
    int GetNumberOfSells() const { return CountType(PMS_SELL); }
    int GetNumberOfCashRecords() const { return CountType(PMS_CASH); }
    int GetNumberOfDividends() const { return CountType(PMS_DIVIDEND); }
    int CountRecordsWithCode(const char* code) const;
    int CountRecordsWithTransactionID(int id) const;
    int GetNumberOfBuysWithCode() const;
    bool GetTotalSharesBoughtForCode(const char* code, long* total) const;
    int GetLongestCommentLength() const;
    bool HasMissingCodes() const;

    // 0 on success, else an errno value; the old file is then left whole.
    // A portfolio read in part may be saved under another name, which is then
    // its file, whole, from then on.
    int Save(const char* path);
    // Save to the portfolio's own file; 0 without writing when it has none.
    // Refused (EPERM) after a load that read only part of the file, until the
    // user has agreed to replace it (AllowSaveOverPartialFile).
    int SaveToCurrentFile();
    // Writes the portfolio to another file as a copy: its own file, and
    // whether that was read only in part, stay as they are.
    int SaveCopy(const char* path);
    PortfolioLoad Load(const char* path);
    // Takes what a whole copy (SaveCopy) holds in place of what it holds, its
    // own file and whether that was read only in part kept; false, and nothing
    // changed, when the copy cannot be read whole.
    bool TakeFromCopy(const char* path);
    bool LoadedInPart() const { return m_loadedInPart; }
    void AllowSaveOverPartialFile() { m_loadedInPart = false; }
    // The last portfolio opened in the portfolio manager, else the default
    // "Portfolio.kvp" of the portfolio folder.
    static bool GetLastPortfolioFilePath(char* buffer, int length);

    // Valuation (currency units unless said otherwise).
    static double GetPriceOnOrBefore(
        const char* code, const CDate& date, bool* usedEarlier, CDate* earlierDate);
    static CDate GetLatestValidDate(const char* code);
    static CDate GetLatestDataDay();
    int GetNumberHeld(const char* code, int buyId) const;
    int GetNumberHeldAtDate(const char* code, int buyId, const CDate& date) const;
    int GetNumberOfBuysHeldAtDate(const CDate& date) const;
    // By record index: the shares each Buy holds at the date (0 for other records).
    std::vector<int> GetNumbersHeldAtDate(const CDate& date) const;
    // *usedEarlier is only ever set, never cleared.
    double GetTotalValue(
        const CDate& date, bool includeCash, bool* usedEarlier, const CPriceFactorList* factors) const;
    double GetTotalCost(const CDate& date) const;
    double GetTotalBuyCost() const { return SumCosts(PMS_BUY); }
    double GetTotalSellValue() const { return SumCosts(PMS_SELL); }
    // Totals up to the date (all records for a null date).
    void MakeCashTotalRecord(CPMSRecord* record, const CDate* date) const;
    void MakeDividendsTotalRecord(CPMSRecord* record, const CDate* date) const;
    // In hundredths; 0 for an invalid date.
    double GetCashTotal(const CDate& date) const;
    // Curves the caller owns (CPDCurve::DeletePDCurve); null when there is none.
    CPDCurve* MakeCashCurve(const CDate& endDate, bool inHundredths) const;
    CPDCurve* MakeDividendCurve(const CDate& endDate, bool inHundredths) const;
    CPDCurve* MakeHoldingCurve(const CDate& start, const CDate& end, int buyId) const;
    static CPDCurve* MakeUnitCurve(const CDate& start, const CDate& end, const CPMSRecord* record);
    // The portfolio's value on each weekday from its earliest transaction to
    // the date, with a marker at every change. Null when there is nothing to
    // chart or the progress was cancelled. The progress meter may be null.
    CPDCurve* MakeValueChartCurve(bool onlyCurrentHoldings, const CDate& date,
        const CPriceFactorList* factors, CProgressMeter* progress, PortfolioValueChart* chart) const;

private:
    int CountType(int type) const;
    double SumCosts(int type) const;
    int FindEarliest(bool (*wanted)(const CPMSRecord&)) const;
    // The weekday number of the record's date.
    int DayOfRecord(int index) const;
    bool BuyIdTakenElsewhere(const CPMSRecord& record, int index) const;
    // AddRecord with the Buy-id check already made by the caller.
    int AddChecked(const CPMSRecord& record, bool buyIdTaken);
    void MakeTotalRecord(CPMSRecord* record, const CDate* date, int type) const;
    CPDCurve* MakeAmountCurve(const CDate& endDate, bool inHundredths, int type) const;
    // The twelve header texts with their widths, in file order.
    std::array<std::pair<char*, int>, 12> HeaderTexts();
    bool WriteTo(std::FILE* file);
    PortfolioLoad ReadFrom(std::FILE* file);

    uint32_t m_magic;
    char m_password[100];
    char m_name[100];
    char m_comments[256];
    char m_brokerName[100];
    char m_brokerAddress[256];
    char m_telephone1[80];
    char m_telephone2[80];
    char m_fax[80];
    char m_email[80];
    char m_webAddress[132];
    char m_accountNumber[100];
    char m_accountPassword[100];
    double m_purchaseCharge;
    double m_sellCharge;
    std::vector<std::unique_ptr<CPMSRecord>> m_records;
    unsigned char m_reservedBlock[kReservedBlockSize];
    std::string m_notes;
    char m_filePath[512];
    unsigned char m_reservedA[4];
    unsigned char m_reservedB[32];
    bool m_loadedInPart;
    AddRefusal m_lastRefusal;
};
