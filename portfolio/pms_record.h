#pragma once
// One transaction of a portfolio: a purchase or sale of a security, a cash
// movement or a dividend. A plain value with fixed-size texts, stored as one
// 1152-byte record of a portfolio file (1112 bytes in version 1 files).
// Prices per share are hundredths of the currency unit (the database's price
// unit); cash and dividend amounts are stored as the amount x 100.

#include <cstdint>
#include <cstdio>

class CDate;
class CTimeOfDay;

enum PMSTransactionType {
    PMS_UNKNOWN = 0,
    PMS_BUY = 1,
    PMS_SELL = 2,
    PMS_CASH_DEPOSIT = 3,
    PMS_CASH_WITHDRAW = 4,
    PMS_CHARGE = 5,
    PMS_CASH = 6,
    PMS_DIVIDEND = 7,
};

class CPMSRecord {
public:
    static constexpr int kNameSize = 80;
    static constexpr int kCodeSize = 28;
    static constexpr int kVersion1CodeSize = 8;
    static constexpr int kDateSize = 12;
    static constexpr int kTimeSize = 12;
    static constexpr int kCommentSize = 320;
    static constexpr int kReservedSize = 194;
    // Bytes of one record in a file of the given version.
    static constexpr long FileSize(int version) { return version == 1 ? 1112 : 1152; }

    CPMSRecord() { ClearAll(); }
    CPMSRecord(const CPMSRecord& other)
        : m_reserved {}
    {
        CopyFrom(other);
    }
    CPMSRecord& operator=(const CPMSRecord& other);
    // Every field but the reserved bytes.
    void CopyFrom(const CPMSRecord& other);
    void ClearAll();

    const char* GetName() const { return m_name; }
    const char* GetCode() const { return m_code; }
    const char* GetTransactionDate() const { return m_date; }
    const char* GetTransactionTime() const { return m_time; }
    const char* GetComment() const { return m_comment; }
    int GetNumberOfShares() const { return m_shares; }
    double GetTransactionPrice() const { return m_price; }
    double GetStopLossValue() const { return m_stopLoss; }
    double GetSellAtValue() const { return m_sellAt; }
    double GetTransactionCharge() const { return m_charge; }
    int GetTransactionType() const { return m_type; }
    int GetInitialBuyTransactionID() const { return m_buyId; }
    int GetRecordID() const { return m_recordId; }
    bool GetHasRelatedCashRecords() const { return m_hasRelatedCash != 0; }
    int GetAutoCashRecordGroupRecordID() const { return m_groupId; }
    bool IsBuy() const { return m_type == PMS_BUY; }
    bool IsSell() const { return m_type == PMS_SELL; }
    bool IsCash() const { return m_type == PMS_CASH; }
    bool IsDividend() const { return m_type == PMS_DIVIDEND; }

    // Empty texts leave the field as it was (the comment is emptied); texts are
    // cut to the field; a null text changes nothing.
    void SetName(const char* name);
    void SetCode(const char* code);
    void SetTransactionDate(const char* date);
    void SetTransactionTime(const char* time);
    void SetComment(const char* comment);
    void SetTransactionTimeOfDay(const CTimeOfDay& time);
    void SetNumberOfShares(int shares) { m_shares = shares; }
    void SetTransactionPrice(double price) { m_price = price; }
    void SetStopLossValue(double value) { m_stopLoss = value; }
    void SetSellAtValue(double value) { m_sellAt = value; }
    void SetTransactionCharge(double value) { m_charge = value; }
    void SetTransactionType(int type) { m_type = type; }
    void SetInitialBuyTransactionID(int id) { m_buyId = id; }
    void SetRecordID(int id) { m_recordId = id; }
    void SetHasRelatedCashRecords(bool has) { m_hasRelatedCash = has ? 1 : 0; }
    void SetAutoCashRecordGroupRecordID(int id) { m_groupId = id; }

    // A Cash record of amount (currency units); nothing without a comment, or
    // for 0 unless forced. Date and time are taken when given.
    void MakeCashRecord(const char* date, const char* time, double amount, const char* comment, bool force);
    // The same as a Dividend record, keeping the name.
    void MakeDividendRecord(
        const char* date, const char* time, double amount, const char* comment, bool force);
    // On a Dividend only: the amount, already x 100.
    void SetDividendAmount(double value);

    // The record's fields in file order; false at the first that fails.
    bool Write(std::FILE* file) const;
    // The bytes read (FileSize(version) for a whole record); 0 for no file.
    long Read(std::FILE* file, int version);

    double GetLatestPrice() const;
    // The price on the date, else on the nearest earlier weekday that has one
    // (then *usedEarlier is true and *earlierDate that day); 0 when none.
    double GetPriceOnDateOrBefore(const CDate& date, bool* usedEarlier, CDate* earlierDate) const;
    double GetCurrentValue() const;
    double GetCost() const { return m_shares * m_price / 100.0; }
    double GetProfitPercentage() const;
    double GetCashAmount() const;
    // What the record is worth in the transactions list's "Total Value":
    // the amount of a Cash or Dividend record, else its cost.
    double GetTotalValue() const { return IsCash() || IsDividend() ? GetCashAmount() : GetCost(); }
    const char* GetTransactionTypeName() const;
    static const char* TransactionTypeName(int type);
    // The date in the user's order, in one of three buffers used in turn.
    const char* GetFormattedTransactionDate() const;
    // A Buy, Sell or Dividend whose code is empty or starts with a blank, a
    // control character or a byte of 0x80 or above.
    bool IsMissingCode() const;
    // A Buy whose security has a code to fetch prices by.
    bool IsBuyWithCode() const { return IsBuy() && !IsMissingCode(); }

private:
    void MakeAmountRecord(
        int type, const char* date, const char* time, double amount, const char* comment, bool force);

    char m_name[kNameSize];
    char m_code[kCodeSize];
    char m_date[kDateSize];
    char m_time[kTimeSize];
    int32_t m_shares;
    double m_price;
    double m_stopLoss;
    double m_sellAt;
    double m_charge;
    int32_t m_type;
    int32_t m_buyId;
    int32_t m_recordId;
    char m_comment[kCommentSize];
    uint8_t m_hasRelatedCash;
    uint8_t m_reservedByte;
    int32_t m_groupId;
    uint8_t m_reserved[kReservedSize];
};
