/*
 * Holds one portfolio transaction and moves it to and from its binary form in a file. Write puts
 * the fields out in a fixed order, and Read takes them back in that order from a single block,
 * through a cursor that steps on with each field, so a change to one needs the same change to the
 * other. Prices are in hundredths of the unit that values and cash amounts are given in. A cash or
 * dividend record keeps its amount in the price, with a share count of 1. Latest prices are not
 * kept in the record but looked up at each call.
 */
#include "portfolio/pms_record.h"

#include <cstring>

#include "charts/record_io.h"
#include "foundation/cdate.h"
#include "foundation/scrambled_text.h"
#include "foundation/time_of_day.h"
#include "portfolio/price_on_or_before.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"

namespace {

// Copies at most size - 1 characters and zero-fills the rest of the field.
template <size_t N> void CopyCut(char (&field)[N], const char* text)
{
    // strncpy adds no NUL when the text fills the space, so the last place is set by hand.
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

// A text setter's rule: a null or empty text leaves the field as it was.
template <size_t N> void SetUnlessEmpty(char (&field)[N], const char* text)
{
    if (text != nullptr && text[0] != '\0')
        CopyCut(field, text);
}

bool WriteText(std::FILE* file, const char* text, int width)
{
    // Each character takes two bytes in the file: a field of 12 counts as written only when 24
    // bytes went out.
    return WriteScrambledFixedText(text, width, file) == 2L * width;
}

// The fields of one record read from its bytes, in file order.
struct RecordBytes {
    // The next unread byte. Each reader below moves it past its field, so the order of the calls
    // decides what each one gets.
    const unsigned char* at;

    // A 16-bit text field of width characters, ended with a NUL in its last one.
    void Text(char* text, int width)
    {
        // Sized for the comment; no field read through here may be wider.
        uint16_t words[CPMSRecord::kCommentSize];
        for (int i = 0; i < width; ++i, at += 2)
            words[i] = static_cast<uint16_t>(at[0] | at[1] << 8);
        UnscrambleText16(words, text, width);
        text[width - 1] = '\0';
    }
    int32_t Int32()
    {
        // Lowest byte first: 01 02 00 00 gives 513. The bytes are widened to unsigned before the
        // shifts, so a high top byte does not run into a sign bit.
        const uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8
            | static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
        at += 4;
        return static_cast<int32_t>(value);
    }
    double Double()
    {
        double value;
        // Copied rather than cast, since the field may start at an address not aligned for a
        // double.
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    uint8_t Byte() { return *at++; }
};

} // namespace

CPMSRecord& CPMSRecord::operator=(const CPMSRecord& other)
{
    // memcpy must not be given overlapping memory, so assigning a record to itself does nothing.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CPMSRecord::CopyFrom(const CPMSRecord& other)
{
    std::memcpy(m_name, other.m_name, sizeof m_name);
    std::memcpy(m_code, other.m_code, sizeof m_code);
    std::memcpy(m_date, other.m_date, sizeof m_date);
    std::memcpy(m_time, other.m_time, sizeof m_time);
    m_shares = other.m_shares;
    m_price = other.m_price;
    m_stopLoss = other.m_stopLoss;
    m_sellAt = other.m_sellAt;
    m_charge = other.m_charge;
    m_type = other.m_type;
    m_buyId = other.m_buyId;
    m_recordId = other.m_recordId;
    std::memcpy(m_comment, other.m_comment, sizeof m_comment);
    m_hasRelatedCash = other.m_hasRelatedCash;
    m_reservedByte = other.m_reservedByte;
    m_groupId = other.m_groupId;
}

void CPMSRecord::ClearAll()
{
    std::memset(m_name, 0, sizeof m_name);
    std::memset(m_code, 0, sizeof m_code);
    std::memset(m_date, 0, sizeof m_date);
    std::memset(m_time, 0, sizeof m_time);
    m_shares = 0;
    m_price = m_stopLoss = m_sellAt = m_charge = 0.0;
    m_type = PMS_UNKNOWN;
    m_buyId = m_recordId = 0;
    std::memset(m_comment, 0, sizeof m_comment);
    m_hasRelatedCash = m_reservedByte = 0;
    m_groupId = 0;
    std::memset(m_reserved, 0, sizeof m_reserved);
}

void CPMSRecord::SetName(const char* name)
{
    SetUnlessEmpty(m_name, name);
}

void CPMSRecord::SetCode(const char* code)
{
    SetUnlessEmpty(m_code, code);
}

void CPMSRecord::SetTransactionDate(const char* date)
{
    SetUnlessEmpty(m_date, date);
}

void CPMSRecord::SetTransactionTime(const char* time)
{
    SetUnlessEmpty(m_time, time);
}

void CPMSRecord::SetComment(const char* comment)
{
    // Unlike the other text setters, this one takes an empty text, which clears the comment.
    if (comment != nullptr)
        CopyCut(m_comment, comment);
}

void CPMSRecord::SetTransactionTimeOfDay(const CTimeOfDay& time)
{
    // The remainders keep each part to two digits: 9 hours and 5 minutes give "09:05".
    std::snprintf(m_time, sizeof m_time, "%02d:%02d", time.Hours() % 100, time.Minutes() % 100);
}

void CPMSRecord::MakeAmountRecord(
    int type, const char* date, const char* time, double amount, const char* comment, bool force)
{
    // Without force, a zero amount leaves the record wholly as it was, its type included.
    if (comment == nullptr || (!force && amount == 0.0))
        return;
    m_type = type;
    // A dividend keeps the name already in the record.
    if (type == PMS_CASH)
        CopyCut(m_name, "Cash");
    SetComment(comment);
    // An amount of 12.5 is stored as 1250, and GetCashAmount gives 12.5 back.
    m_price = amount * 100.0;
    m_shares = 1;
    if (date != nullptr)
        CopyCut(m_date, date);
    if (time != nullptr)
        CopyCut(m_time, time);
}

void CPMSRecord::MakeCashRecord(
    const char* date, const char* time, double amount, const char* comment, bool force)
{
    MakeAmountRecord(PMS_CASH, date, time, amount, comment, force);
}

void CPMSRecord::MakeDividendRecord(
    const char* date, const char* time, double amount, const char* comment, bool force)
{
    MakeAmountRecord(PMS_DIVIDEND, date, time, amount, comment, force);
}

void CPMSRecord::SetDividendAmount(double value)
{
    if (m_type != PMS_DIVIDEND)
        return;
    // Taken in hundredths already, unlike the amount given to MakeDividendRecord: 1250 here means
    // 12.5.
    m_price = value;
    m_shares = 1;
}

bool CPMSRecord::Write(std::FILE* file) const
{
    using namespace chartio;
    // The chain stops at the first field that fails, so false can leave part of a record in the
    // file.
    return file != nullptr && WriteText(file, m_name, kNameSize) && WriteText(file, m_code, kCodeSize)
        && WriteText(file, m_date, kDateSize) && WriteText(file, m_time, kTimeSize)
        && WriteInt32(file, m_shares) && WriteDouble(file, m_price) && WriteDouble(file, m_stopLoss)
        && WriteDouble(file, m_sellAt) && WriteDouble(file, m_charge) && WriteInt32(file, m_type)
        && WriteInt32(file, m_buyId) && WriteInt32(file, m_recordId)
        && WriteScrambledText(m_comment, kCommentSize, file) == 2L * kCommentSize
        && WriteBytes(file, &m_hasRelatedCash, 1) && WriteBytes(file, &m_reservedByte, 1)
        && WriteInt32(file, m_groupId) && WriteBytes(file, m_reserved, sizeof m_reserved);
}

// Returns the number of bytes got. The members are overwritten even after a short read, so the
// caller must compare the result with FileSize(version) before keeping the record.
long CPMSRecord::Read(std::FILE* file, int version)
{
    if (file == nullptr)
        return 0;
    // One read per record: a file of thousands of records loads in one pass.
    // Bytes past a short read are zero, and such a record is never kept.
    unsigned char bytes[1152] = {};
    const long got = static_cast<long>(std::fread(bytes, 1, static_cast<size_t>(FileSize(version)), file));
    RecordBytes in { bytes };
    // Version 1 has a code field of its own width; clearing first leaves no characters of an
    // earlier code behind it.
    std::memset(m_code, 0, sizeof m_code);
    in.Text(m_name, kNameSize);
    in.Text(m_code, version == 1 ? kVersion1CodeSize : kCodeSize);
    in.Text(m_date, kDateSize);
    in.Text(m_time, kTimeSize);
    m_shares = in.Int32();
    m_price = in.Double();
    m_stopLoss = in.Double();
    m_sellAt = in.Double();
    m_charge = in.Double();
    m_type = in.Int32();
    m_buyId = in.Int32();
    m_recordId = in.Int32();
    in.Text(m_comment, kCommentSize);
    m_hasRelatedCash = in.Byte();
    m_reservedByte = in.Byte();
    m_groupId = in.Int32();
    std::memcpy(m_reserved, in.at, sizeof m_reserved);
    return got;
}

double CPMSRecord::GetLatestPrice() const
{
    const CPriceDataList* list = GetPriceDataList();
    if (list == nullptr)
        return 0.0;
    // A price of 0 stands for none found; only then are the manually entered prices tried.
    double price = list->GetLatestPrice(m_code);
    const CManualInputData* manual = GetManualInputData();
    if (price == 0.0 && manual != nullptr && manual->CodeExists(m_code))
        price = manual->GetLatestPrice(m_code, nullptr);
    return price;
}

double CPMSRecord::GetPriceOnDateOrBefore(const CDate& date, bool* usedEarlier, CDate* earlierDate) const
{
    return PriceOnOrBefore(m_code, date, usedEarlier, earlierDate);
}

double CPMSRecord::GetCurrentValue() const
{
    // Brings hundredths back to whole units: 200 shares at 150 are worth 300.
    return m_shares * GetLatestPrice() / 100.0;
}

double CPMSRecord::GetProfitPercentage() const
{
    // Bought at 200 and now at 250 gives 25. A purchase price of 0 would divide by zero, so it
    // gives 0.
    return m_price > 0.0 ? (GetLatestPrice() - m_price) * 100.0 / m_price : 0.0;
}

double CPMSRecord::GetCashAmount() const
{
    return m_type == PMS_CASH || m_type == PMS_DIVIDEND ? m_price / 100.0 : 0.0;
}

const char* CPMSRecord::TransactionTypeName(int type)
{
    static const char* const names[]
        = { "Unknown", "Buy", "Sell", "CashDeposit", "CashWithdraw", "Charge", "Cash", "Dividend" };
    // The names are indexed by type, so they must stay in the order of the PMS_ constants. A type
    // outside the range reads as "Unknown".
    return type >= 0 && type <= PMS_DIVIDEND ? names[type] : names[0];
}

const char* CPMSRecord::GetTransactionTypeName() const
{
    return TransactionTypeName(m_type);
}

const char* CPMSRecord::GetFormattedTransactionDate() const
{
    // Three buffers taken in turn and shared by all records, so one expression can use up to three
    // dates. The fourth call overwrites the text of the first; a caller that needs it longer must
    // copy it.
    static char buffers[3][12];
    static int next = 0;
    char* out = buffers[next];
    next = (next + 1) % 3;
    CDate(m_date).GetFormattedDate(out, sizeof buffers[0],
        thePreferences.GetUserDateFormat() == 1 ? MonthFirstDateFormat : DayFirstDateFormat);
    return out;
}

bool CPMSRecord::IsMissingCode() const
{
    // As a signed value, a first byte from 0x80 up is negative, so it counts as missing just as an
    // empty code, a space or a control character does. Types other than these three need no code.
    return (m_type == PMS_BUY || m_type == PMS_SELL || m_type == PMS_DIVIDEND)
        && static_cast<signed char>(m_code[0]) <= 32;
}
