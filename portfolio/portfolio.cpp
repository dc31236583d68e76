/*
 * Keeps a portfolio's transactions in memory as individually owned copies, along with fixed-width
 * header texts, notes and a file path. New records pass a check on type, Buy id and capacity
 * before they are stored, and the reason for a refusal is kept until the next add or Clear.
 * Lookups scan the list in storage order, so the first match wins, and they report a miss as -1,
 * null or false. Record pointers handed out still belong to the portfolio and end with the
 * record's deletion or with Clear, while an index can go stale at any deletion.
 */
#include "portfolio/portfolio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "foundation/cdate.h"

namespace {

// Null leaves the field as it was. Longer text is cut to N - 1 characters, so 150 characters in a
// 100-byte field keep the first 99; strncpy fills the rest of a shorter one with zeros, so nothing
// of the old text stays behind.
template <size_t N> void SetText(char (&field)[N], const char* text)
{
    if (text == nullptr)
        return;
    std::strncpy(field, text, N - 1);
    // strncpy writes no terminator when the text fills the whole count, so the last byte is set
    // here.
    field[N - 1] = '\0';
}

// Null equals nothing, not even another null, so a search for a null code or name finds no record.
bool Same(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

} // namespace

CPortfolio::CPortfolio()
{
    Clear();
}

CPortfolio::~CPortfolio() = default;

void CPortfolio::Clear()
{
    m_magic = kMagic;
    // Wipes the full width of the texts, not just their first byte, so no earlier password or
    // account text remains in the buffers.
    for (auto [text, width] : HeaderTexts())
        std::memset(text, 0, static_cast<size_t>(width));
    m_purchaseCharge = m_sellCharge = 0.0;
    m_records.clear();
    std::memset(m_reservedBlock, 0, sizeof m_reservedBlock);
    m_notes.clear();
    std::memset(m_filePath, 0, sizeof m_filePath);
    std::memset(m_reservedA, 0, sizeof m_reservedA);
    std::memset(m_reservedB, 0, sizeof m_reservedB);
    m_loadedInPart = false;
    m_lastRefusal = AddRefusal::None;
}

// The widths must equal the array sizes in the class, because Clear zeroes that many bytes through
// these pointers.
std::array<std::pair<char*, int>, 12> CPortfolio::HeaderTexts()
{
    return { { { m_password, 100 }, { m_name, 100 }, { m_comments, 256 }, { m_brokerName, 100 },
        { m_brokerAddress, 256 }, { m_telephone1, 80 }, { m_telephone2, 80 }, { m_fax, 80 }, { m_email, 80 },
        { m_webAddress, 132 }, { m_accountNumber, 100 }, { m_accountPassword, 100 } } };
}

void CPortfolio::SetPassword(const char* text)
{
    SetText(m_password, text);
}
void CPortfolio::SetPortfolioName(const char* text)
{
    SetText(m_name, text);
}
void CPortfolio::SetBrokerName(const char* text)
{
    SetText(m_brokerName, text);
}
void CPortfolio::SetBrokerAddress(const char* text)
{
    SetText(m_brokerAddress, text);
}
void CPortfolio::SetTelephone1(const char* text)
{
    SetText(m_telephone1, text);
}
void CPortfolio::SetTelephone2(const char* text)
{
    SetText(m_telephone2, text);
}
void CPortfolio::SetFax(const char* text)
{
    SetText(m_fax, text);
}
void CPortfolio::SetEmail(const char* text)
{
    SetText(m_email, text);
}
void CPortfolio::SetWebAddress(const char* text)
{
    SetText(m_webAddress, text);
}
void CPortfolio::SetAccountNumber(const char* text)
{
    SetText(m_accountNumber, text);
}
void CPortfolio::SetAccountPassword(const char* text)
{
    SetText(m_accountPassword, text);
}

// Unlike the fixed-width setters, null here empties the notes, and the length is not limited.
void CPortfolio::SetNotes(const char* text)
{
    m_notes = text != nullptr ? text : "";
}

void CPortfolio::SetFilePath(const char* path)
{
    if (path == nullptr)
        return;
    SetText(m_filePath, path);
    // The name is the file name without folder and last extension, so "funds/Growth.kvp" gives
    // "Growth". It is taken from the stored path, after any cut to the field's size.
    SetPortfolioName(std::filesystem::path(m_filePath).stem().c_str());
}

// The bounds check that the other methods lean on: a -1 from a failed search gives null here, so
// it can be passed straight in.
CPMSRecord* CPortfolio::GetRecord(int index) const
{
    return index >= 0 && index < GetRecordCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

// Only a Buy with a nonzero id can clash, but the holder may be a record of any type. A Sell
// already carrying id 5 therefore blocks a new Buy with id 5. The index names the record being
// replaced, which may keep its own id; -1 excludes none.
bool CPortfolio::BuyIdTakenElsewhere(const CPMSRecord& record, int index) const
{
    if (!record.IsBuy() || record.GetInitialBuyTransactionID() == 0)
        return false;
    int holder = FindRecordIndexByTransactionID(record.GetInitialBuyTransactionID());
    return holder >= 0 && holder != index;
}

int CPortfolio::AddRecord(const CPMSRecord& record)
{
    return AddChecked(record, BuyIdTakenElsewhere(record, -1));
}

int CPortfolio::AddChecked(const CPMSRecord& record, bool buyIdTaken)
{
    // The first reason that applies is the one reported, so a record without a type gives NoType
    // even when the portfolio is full.
    m_lastRefusal = record.GetTransactionType() <= 0 ? AddRefusal::NoType
        : buyIdTaken                                 ? AddRefusal::BuyIdTaken
        : GetRecordCount() >= kMaxRecords            ? AddRefusal::Full
                                                     : AddRefusal::None;
    if (m_lastRefusal != AddRefusal::None)
        return -1;
    auto copy = std::make_unique<CPMSRecord>(record);
    // An id already set is kept as it is; only 0 asks for a new one. The number is worked out
    // before the copy joins the list.
    if (copy->GetRecordID() == 0)
        copy->SetRecordID(GetNextRecordID());
    m_records.push_back(std::move(copy));
    return GetRecordCount() - 1;
}

// Assigns into the existing object, so pointers to that record stay valid and see the new
// contents. The record id comes from the given record, even when it is 0, and LastRefusal is not
// touched.
bool CPortfolio::ReplaceRecord(const CPMSRecord& record, int index)
{
    if (GetRecord(index) == nullptr || BuyIdTakenElsewhere(record, index))
        return false;
    *m_records[static_cast<size_t>(index)] = record;
    return true;
}

// An index out of range does nothing. Later records move down by one, so a loop that deletes
// should run from the end.
void CPortfolio::DeleteRecord(int index)
{
    if (GetRecord(index) != nullptr)
        m_records.erase(m_records.begin() + index);
}

void CPortfolio::DeleteRecordByRecordID(int id)
{
    DeleteRecord(FindRecordIndexByRecordID(id));
}

int CPortfolio::SetCodeForName(const char* name, const char* code)
{
    int count = 0;
    for (auto& record : m_records)
        if (Same(record->GetName(), name)) {
            record->SetCode(code);
            ++count;
        }
    return count;
}

// The search includes the starting index, so continue after a hit at 4 by passing 5. A negative
// start counts as 0.
int CPortfolio::FindFirstRecordIndexByCode(const char* code, int index) const
{
    for (int i = std::max(index, 0); i < GetRecordCount(); ++i)
        if (Same(m_records[static_cast<size_t>(i)]->GetCode(), code))
            return i;
    return -1;
}

int CPortfolio::FindRecordIndexByRecordID(int id) const
{
    for (int i = 0; i < GetRecordCount(); ++i)
        if (m_records[static_cast<size_t>(i)]->GetRecordID() == id)
            return i;
    return -1;
}

CPMSRecord* CPortfolio::FindRecordByRecordID(int id) const
{
    return GetRecord(FindRecordIndexByRecordID(id));
}

CPMSRecord* CPortfolio::FindBuyByTransactionID(int id) const
{
    for (const auto& record : m_records)
        if (record->IsBuy() && record->GetInitialBuyTransactionID() == id)
            return record.get();
    return nullptr;
}

// Id 0 means no Buy id, so it is never found, though many records may carry it.
int CPortfolio::FindRecordIndexByTransactionID(int id, int index) const
{
    if (id == 0)
        return -1;
    for (int i = std::max(index, 0); i < GetRecordCount(); ++i)
        if (m_records[static_cast<size_t>(i)]->GetInitialBuyTransactionID() == id)
            return i;
    return -1;
}

// The countdown stands last in the condition, so only Sells that pass the other tests use it up:
// with n = 2 the first match lowers it to 1 and the second returns. An n below 1 finds nothing.
CPMSRecord* CPortfolio::FindNthSell(const char* code, int n, int id) const
{
    for (const auto& record : m_records)
        if (record->IsSell() && Same(record->GetCode(), code)
            && (id == 0 || record->GetInitialBuyTransactionID() == id) && --n == 0)
            return record.get();
    return nullptr;
}

namespace {

// The id of the first Buy matching whose id is above 0; else -1, or the last
// id of 0 or below that a matching Buy had.
bool FindBuyId(const std::vector<std::unique_ptr<CPMSRecord>>& records,
    const char* (CPMSRecord::*field)() const, const char* text, int* id)
{
    *id = -1;
    for (const auto& record : records)
        if (record->IsBuy() && Same(((*record).*field)(), text)) {
            *id = record->GetInitialBuyTransactionID();
            if (*id > 0)
                return true;
        }
    return false;
}

} // namespace

bool CPortfolio::FindBuyTransactionIDByCode(const char* code, int* id) const
{
    return FindBuyId(m_records, &CPMSRecord::GetCode, code, id);
}

bool CPortfolio::FindBuyTransactionIDByName(const char* name, int* id) const
{
    return FindBuyId(m_records, &CPMSRecord::GetName, name, id);
}

// One above the highest id in use: ids 3 and 7 give 8, and an empty portfolio gives 1. Deleting
// the record with the highest id frees that number for reuse.
int CPortfolio::GetNextRecordID() const
{
    int highest = 0;
    for (const auto& record : m_records)
        highest = std::max(highest, record->GetRecordID());
    return highest + 1;
}

// Looks at records of every type, so an id still carried by a Sell is not handed out again after
// its Buy is deleted.
int CPortfolio::GetNextInitialBuyTransactionID() const
{
    int highest = 0;
    for (const auto& record : m_records)
        highest = std::max(highest, record->GetInitialBuyTransactionID());
    return highest + 1;
}

int CPortfolio::FindEarliest(bool (*wanted)(const CPMSRecord&)) const
{
    int found = -1;
    int earliest = 0;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const CPMSRecord& record = *m_records[static_cast<size_t>(i)];
        if (!wanted(record))
            continue;
        int day = CDate(record.GetTransactionDate()).ToIntValue();
        // The found test lets the first wanted record in whatever its day number. The strict
        // comparison keeps the earlier index when two records share a day.
        if (found < 0 || day < earliest) {
            found = i;
            earliest = day;
        }
    }
    return found;
}

// The index must be in range, since the record is used without a null check.
int CPortfolio::DayOfRecord(int index) const
{
    return CDate(GetRecord(index)->GetTransactionDate()).ToIntValue();
}

int CPortfolio::FindEarliestRecord() const
{
    return FindEarliest([](const CPMSRecord&) { return true; });
}

int CPortfolio::FindEarliestBuy() const
{
    return FindEarliest([](const CPMSRecord& r) { return r.IsBuy(); });
}

int CPortfolio::FindEarliestCashOrDividend() const
{
    return FindEarliest([](const CPMSRecord& r) { return r.IsCash() || r.IsDividend(); });
}

int CPortfolio::CountType(int type) const
{
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
        [type](const auto& record) { return record->GetTransactionType() == type; }));
}

int CPortfolio::CountRecordsWithCode(const char* code) const
{
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
        [code](const auto& record) { return Same(record->GetCode(), code); }));
}

// Counts Buys and the other records sharing the id alike; id 0 counts the records without one.
int CPortfolio::CountRecordsWithTransactionID(int id) const
{
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
        [id](const auto& record) { return record->GetInitialBuyTransactionID() == id; }));
}

int CPortfolio::GetNumberOfBuysWithCode() const
{
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
        [](const auto& record) { return record->IsBuyWithCode(); }));
}

// Adds up Buys only, without taking off Sells. The result tells a code that was never bought
// (false) from Buys that add up to 0 shares (true).
bool CPortfolio::GetTotalSharesBoughtForCode(const char* code, long* total) const
{
    *total = 0;
    bool found = false;
    for (const auto& record : m_records)
        if (record->IsBuy() && Same(record->GetCode(), code)) {
            *total += record->GetNumberOfShares();
            found = true;
        }
    return found;
}

int CPortfolio::GetLongestCommentLength() const
{
    size_t longest = 0;
    for (const auto& record : m_records)
        longest = std::max(longest, std::strlen(record->GetComment()));
    return static_cast<int>(longest);
}

bool CPortfolio::HasMissingCodes() const
{
    return std::any_of(
        m_records.begin(), m_records.end(), [](const auto& record) { return record->IsMissingCode(); });
}
