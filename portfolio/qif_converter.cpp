/*
 * Turns each investment section of a QIF file into a portfolio file of its own. Converter::Run
 * reads line by line; ReadField gathers the fields in m_record until a "^" line lets
 * EndTransaction add the record, match a Sell to its Buys and add the cash records. A new section
 * or the file's end goes through DropUnfinished and EndSection, which saves the portfolio, and
 * StartSection then empties the shared state. Counts, file names and the cancelled flag collect in
 * one result over all sections.
 */
#include "portfolio/qif_converter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>

#include "foundation/cdate.h"
#include "foundation/find_no_case.h"
#include "foundation/text_helpers.h"
#include "portfolio/portfolio.h"

namespace {

// Reads a number of the file, with digit-group commas, whatever the locale.
double ParseAmount(const char* text)
{
    // "1,234.50" becomes "1234.50" before it is parsed.
    std::string plain;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ',')
            plain += *c;
    return ParseDecimal(plain.c_str());
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    // A text shorter than the prefix fails at its terminating zero, so nothing beyond it is read.
    for (; *prefix != '\0'; ++text, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*text))
            != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

// Digits, possibly after blanks; false without a digit or with more than max.
bool ReadNumber(const char*& at, int maxDigits, int* value, int* digits)
{
    while (*at == ' ')
        ++at;
    *value = 0;
    *digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*at)) && *digits < maxDigits) {
        *value = *value * 10 + (*at++ - '0');
        ++*digits;
    }
    // With a limit of 2, "123" stops after 12 and fails because a digit follows.
    return *digits > 0 && !std::isdigit(static_cast<unsigned char>(*at));
}

// Converts one file: the state of the section and of the transaction being read.
class Converter {
public:
    Converter(const std::string& destination, const QIFImportOptions& options)
        : m_destination(destination)
        , m_options(options)
    {
    }

    QIFImportResult Run(std::istream& in, std::uint64_t size);

private:
    void Log(const std::string& text, bool skip = false) const
    {
        if (m_options.log)
            m_options.log(text, skip);
    }
    // A record not imported, with the line it starts on.
    void Skip(const std::string& why)
    {
        ++m_result.skipped;
        Log("Line " + std::to_string(m_recordLine) + ": " + why, true);
    }
    // "A Buy of <name>", "A transaction of <name>" or "A transaction".
    std::string Describe() const;
    // Reports the transaction being read, which a section's end or the file's drops.
    void DropUnfinished();
    void StartSection();
    void EndSection();
    void ReadField(char type, const char* value);
    void EndTransaction();
    void AddCash(CPMSRecord* owner, double amount, const char* comment);
    void MatchSellToBuys(CPMSRecord* sell);
    // AddRecord, telling once that the portfolio is full.
    int Add(const CPMSRecord& record);

    std::string m_destination;
    // Held by reference: the options must outlive the converter.
    const QIFImportOptions& m_options;
    QIFImportResult m_result;
    CPortfolio m_portfolio;
    CPMSRecord m_record;
    // In whole currency units, unlike the price and charge of m_record, which are held in
    // hundredths.
    double m_commission = 0;
    bool m_dated = false;
    // The date as written in the file, kept for the message about a date that cannot be read.
    std::string m_dateText;
    int m_sectionImported = 0; // records of the section added to its portfolio
    bool m_open = false; // fields read since the last end of a transaction
    long long m_line = 0;
    long long m_recordLine = 0; // the first line of the transaction being read
    // Sections that got a file name so far, including those whose file was then not saved.
    int m_sections = 0;
    bool m_toldFull = false;
};

std::string Converter::Describe() const
{
    const bool typed = m_record.GetTransactionType() != PMS_UNKNOWN;
    std::string text = std::string("A ") + (typed ? m_record.GetTransactionTypeName() : "transaction");
    if (m_record.GetName()[0] != '\0')
        text += std::string(" of ") + m_record.GetName();
    return text;
}

// Has to run before StartSection, which clears the record that Describe words the message from.
void Converter::DropUnfinished()
{
    if (m_open)
        Skip(Describe() + " has no end (a \"^\" line) and was not imported.");
    m_open = false;
}

// Fields of an unfinished transaction must not leak into the next section, so the record is
// cleared along with the portfolio. m_sections stays, as it numbers the files of the whole run.
void Converter::StartSection()
{
    m_portfolio.Clear();
    m_sectionImported = 0;
    m_record.ClearAll();
    m_commission = 0;
    m_dated = false;
}

void Converter::EndSection()
{
    // A section that imported nothing writes no file, and takes no file name.
    if (m_sectionImported == 0)
        return;
    // The first section saved takes the destination itself, the next "_001" and so on. The number
    // is used up even if the file is then kept or cannot be written.
    const std::string file = MakeImportFileName(m_destination, m_sections++);
    std::ifstream existing(file);
    // Moves the section's transactions to the skipped count; they are never in the imported one,
    // which grows only after a successful save.
    const auto notSaved = [&](const std::string& why) {
        Log(why + "; the " + std::to_string(m_sectionImported)
                + " records of the QIF file meant for it were not imported.",
            m_sectionImported > 0);
        m_result.skipped += m_sectionImported;
        ++m_result.failed;
    };
    // m_sections is already counted up here, so the first file is written without the question.
    // For the others, an existing file is kept when there is no mayOverwrite function or it says
    // no.
    if (m_sections > 1 && existing.good() && !(m_options.mayOverwrite && m_options.mayOverwrite(file))) {
        notSaved("The portfolio file " + file + " already exists and was kept");
        return;
    }
    if (int error = m_portfolio.Save(file.c_str()); error != 0) {
        notSaved("The portfolio file " + file + " could not be written: " + std::strerror(error));
        return;
    }
    m_result.files.push_back(file);
    m_result.imported += m_sectionImported;
}

void Converter::ReadField(char type, const char* value)
{
    // The first field after a "^" marks where the transaction starts, so messages name that line
    // and not the one where the problem showed.
    if (!m_open)
        m_recordLine = m_line;
    m_open = type != '^';
    switch (std::toupper(static_cast<unsigned char>(type))) {
    case 'D': {
        int day, month, year;
        m_dated = ParseQIFDate(value, &day, &month, &year);
        m_dateText = value;
        if (m_dated) {
            CDate date;
            date.SetFromComponents(day, month, year);
            m_record.SetTransactionDate(date.CharDateInStandardFormat());
        }
        break;
    }
    case 'I':
        // Prices are held in hundredths: 12.34 is stored as 1234.
        m_record.SetTransactionPrice(ParseAmount(value) * 100.0);
        break;
    case 'L':
        break;
    case 'M':
        m_record.SetComment(value);
        break;
    case 'N':
        // Only the beginning is compared, so "BuyX" is a Buy. An unknown action sets no type, and
        // a transaction that gets none is skipped at its "^".
        if (StartsWithNoCase(value, "Buy"))
            m_record.SetTransactionType(PMS_BUY);
        else if (StartsWithNoCase(value, "Sell"))
            m_record.SetTransactionType(PMS_SELL);
        else if (StartsWithNoCase(value, "Div"))
            m_record.SetTransactionType(PMS_DIVIDEND);
        else
            Log(std::string("Unknown Investment action encountered, ") + value + " ");
        break;
    case 'O':
        m_commission = ParseAmount(value);
        break;
    case 'Q': {
        const double quantity = ParseAmount(value);
        const double whole = std::trunc(quantity);
        // Checked before the cast, since converting a double beyond the range of int is undefined.
        // 10.7 shares become 10, and a quantity out of range becomes 0; both are logged.
        const bool fits = std::fabs(whole) <= 2147483647.0;
        m_record.SetNumberOfShares(fits ? static_cast<int>(whole) : 0);
        if (whole != quantity || !fits)
            Log(std::string("The share quantity ") + value + " was cut to "
                + std::to_string(m_record.GetNumberOfShares()) + ": portfolios hold whole shares");
        break;
    }
    case 'T':
        m_record.SetTransactionCharge(ParseAmount(value) * 100.0);
        break;
    case 'Y':
        m_record.SetName(value);
        break;
    case '^':
        EndTransaction();
        break;
    default:
        Log(std::string("Unknown case encountered, ") + type + " ");
    }
}

// StartSection does not reset m_toldFull, so the message comes once per run even if several
// portfolios fill up.
int Converter::Add(const CPMSRecord& record)
{
    int index = m_portfolio.AddRecord(record);
    if (index < 0 && m_portfolio.LastRefusal() == AddRefusal::Full && !m_toldFull) {
        Log(CPortfolio::kFullMessage);
        m_toldFull = true;
    }
    return index;
}

// Takes date and time from m_record, so it must be called before EndTransaction clears that. The
// owner must already be in the portfolio, because the cash record is tied to it by its record id.
// Costs are passed as negative amounts.
void Converter::AddCash(CPMSRecord* owner, double amount, const char* comment)
{
    CPMSRecord cash;
    cash.MakeCashRecord(m_record.GetTransactionDate(), m_record.GetTransactionTime(), amount, comment, false);
    // Where MakeCashRecord made no cash record of the values, nothing is added and the owner is
    // not marked.
    if (cash.GetTransactionType() != PMS_CASH)
        return;
    cash.SetAutoCashRecordGroupRecordID(owner->GetRecordID());
    if (Add(cash) >= 0)
        owner->SetHasRelatedCashRecords(true);
}

// First in, first out: the Sell takes the shares of the earliest Buys of the
// same security dated on or before it that still hold some, one Sell record
// per Buy it takes from; shares beyond them stay in a Sell of no Buy.
void Converter::MatchSellToBuys(CPMSRecord* sell)
{
    const int sellDay = CDate(sell->GetTransactionDate()).ToIntValue();
    std::vector<const CPMSRecord*> buys;
    for (int i = 0; i < m_portfolio.GetRecordCount(); ++i) {
        const CPMSRecord* r = m_portfolio.GetRecord(i);
        if (r->IsBuy() && std::strcmp(r->GetName(), sell->GetName()) == 0
            && CDate(r->GetTransactionDate()).ToIntValue() <= sellDay)
            buys.push_back(r);
    }
    // The stable sort keeps Buys of one day in the order in which they were added.
    std::stable_sort(buys.begin(), buys.end(), [](const CPMSRecord* a, const CPMSRecord* b) {
        return CDate(a->GetTransactionDate()).ToIntValue() < CDate(b->GetTransactionDate()).ToIntValue();
    });
    int left = sell->GetNumberOfShares();
    // Further parts are copies of the Sell, but without its id, charge and cash mark, so that the
    // charge is not counted once per part.
    CPMSRecord part = *sell;
    part.SetRecordID(0);
    part.SetTransactionCharge(0);
    part.SetHasRelatedCashRecords(false);
    bool first = true;
    for (const CPMSRecord* buy : buys) {
        if (left <= 0)
            break;
        const int held = m_portfolio.GetNumberHeld(buy->GetCode(), buy->GetInitialBuyTransactionID());
        const int take = std::min(held, left);
        if (take <= 0)
            continue;
        // The Sell already in the portfolio takes the first part and further parts are added as
        // new records. With Buys of 100 and 50 shares, a Sell of 120 becomes 100 of the first Buy,
        // and a second record takes 20 of the other.
        CPMSRecord* target = first ? sell : &part;
        target->SetNumberOfShares(take);
        target->SetInitialBuyTransactionID(buy->GetInitialBuyTransactionID());
        if (!first)
            Add(part);
        first = false;
        left -= take;
    }
    // Selling 200 against the same Buys leaves 50 for a record of no Buy. If no Buy gave any
    // shares, the Sell itself still has them all and needs no extra record.
    if (left > 0 && !first) {
        part.SetNumberOfShares(left);
        part.SetInitialBuyTransactionID(0);
        Add(part);
    }
    if (left > 0)
        Log("The sale of " + std::to_string(left) + " shares of " + sell->GetName() + " on "
            + sell->GetTransactionDate()
            + " is more than the purchases before it hold; those shares "
              "reduce no holding.");
}

// Checks the action, then the date, and only then adds the record, so a skipped transaction leaves
// the portfolio unchanged. The details that need the record in place, such as matching and cash
// records, follow. The state is cleared at the end in either case.
void Converter::EndTransaction()
{
    int index = -1;
    if (m_record.GetTransactionType() == PMS_UNKNOWN)
        Skip(Describe() + " has no Buy, Sell or Dividend action and was not imported.");
    else if (!m_dated)
        Skip(Describe() + " has no date that can be read (\"" + m_dateText + "\") and was not imported.");
    else if ((index = Add(m_record)) < 0)
        Skip(Describe()
            + (m_portfolio.LastRefusal() == AddRefusal::Full
                    ? " was not imported: its portfolio file already holds the most records it can."
                    : " could not be added to its portfolio and was not imported."));
    if (index >= 0) {
        // Counts transactions of the file; the cash records and further Sell parts added below are
        // not included.
        ++m_sectionImported;
        CPMSRecord* r = m_portfolio.GetRecord(index);
        const char* when = m_record.GetFormattedTransactionDate();
        char comment[512];
        // The price is in hundredths, so 50 shares at 1234 are worth 617.00. It is worked out here
        // because MatchSellToBuys may lower the record's share count.
        const double value = r->GetNumberOfShares() * r->GetTransactionPrice() / 100.0;
        if (r->IsBuy()) {
            // The new id is what later Sells refer to when they take shares from this Buy.
            r->SetInitialBuyTransactionID(m_portfolio.GetNextInitialBuyTransactionID());
            // A price of 1000 with a stop loss of 10 percent gives 900.
            r->SetStopLossValue(r->GetTransactionPrice() * (100.0 - m_options.stopLossPercentage) / 100.0);
            std::snprintf(comment, sizeof comment, "Charges for buying %s (%s) on %s", r->GetName(),
                r->GetCode(), when);
            AddCash(r, -m_commission, comment);
            if (m_options.addCashRecords) {
                std::snprintf(comment, sizeof comment, "Cost of buying %d at %-8.2f of %s (%s) on %s",
                    r->GetNumberOfShares(), r->GetTransactionPrice(), r->GetName(), r->GetCode(), when);
                AddCash(r, -value, comment);
            }
        } else if (r->IsSell()) {
            // Kept for the deposit text, which names the whole sale and not just the part left in
            // this record.
            const int shares = r->GetNumberOfShares();
            MatchSellToBuys(r);
            std::snprintf(
                comment, sizeof comment, "Charges selling %s (%s) on %s", r->GetName(), r->GetCode(), when);
            AddCash(r, -m_commission, comment);
            if (m_options.addCashRecords) {
                std::snprintf(comment, sizeof comment,
                    "Deposit as a result of selling %d at %-8.2f of %s (%s) on %s", shares,
                    r->GetTransactionPrice(), r->GetName(), r->GetCode(), when);
                AddCash(r, value, comment);
            }
        } else if (r->IsDividend()) {
            // For a dividend the "T" amount is the dividend itself, already in hundredths.
            r->SetDividendAmount(r->GetTransactionCharge());
            std::snprintf(comment, sizeof comment, "Dividend %s", r->GetName());
            r->SetComment(comment);
        }
    }
    m_record.ClearAll();
    m_commission = 0;
    m_dated = false;
    m_dateText.clear();
}

QIFImportResult Converter::Run(std::istream& in, std::uint64_t size)
{
    constexpr long long kLinesPerProgress = 4096;
    std::string line;
    std::uint64_t read = 0;
    // False at the end of the file or when the progress function stops the conversion.
    auto next = [&] {
        if (!std::getline(in, line))
            return false;
        // One is added for the line feed that getline removes, so the count follows the position
        // in the file.
        read += line.size() + 1;
        if (++m_line % kLinesPerProgress == 0 && m_options.progress && !m_options.progress(read, size))
            m_result.cancelled = true;
        return !m_result.cancelled;
    };
    // Stops on the header line of an investment section, so the next line read is its first field.
    auto skipToSection = [&] {
        while (next())
            if (FindNoCase(line.c_str(), "!Type:Invst") != nullptr)
                return true;
        return false;
    };
    if (!skipToSection())
        return m_result;
    StartSection();
    while (next()) {
        if (line.compare(0, 6, "!Type:") == 0) {
            // The order matters: the unfinished transaction is reported while its fields are
            // there, the portfolio is saved, and only then is the state emptied. Other section
            // types, such as "!Type:Bank", are passed over up to the next investment section.
            DropUnfinished();
            EndSection();
            StartSection();
            if (FindNoCase(line.c_str(), "!Type:Invst") == nullptr && !skipToSection())
                return m_result;
            continue;
        }
        TrimTrailingBlanks(line.data());
        // Brings the string's length in line with its C text, which ends at the first zero byte.
        line.resize(std::strlen(line.c_str()));
        size_t at = 0;
        // Skips blanks, control characters and bytes outside ASCII before the field letter: "
        // Q100" is field Q with the value "100". A line with nothing else is ignored.
        while (at < line.size()
            && (static_cast<unsigned char>(line[at]) <= 32 || static_cast<unsigned char>(line[at]) >= 128))
            ++at;
        if (at < line.size())
            ReadField(line[at], line.c_str() + at + 1);
    }
    // A cancelled run leaves the current section unsaved; files of earlier sections stay and are
    // in the result.
    if (m_result.cancelled)
        return m_result;
    DropUnfinished();
    EndSection();
    return m_result;
}

} // namespace

std::string MakeImportFileName(const std::string& destination, int n)
{
    if (n == 0)
        return destination;
    const size_t slash = destination.find_last_of('/');
    const size_t dot = destination.find_last_of('.');
    // A dot in a folder name does not count as an extension: "/a/b.kvp" with 2 gives
    // "/a/b_002.kvp", and "/a.b/c" with 1 gives "/a.b/c_001.kvp".
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
        ? destination.substr(0, dot)
        : destination;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03d.kvp", n);
    return stem + suffix;
}

bool ParseQIFDate(const char* text, int* day, int* month, int* year)
{
    if (text == nullptr)
        return false;
    const char* at = text;
    int digits = 0;
    // Day comes before month: "5/ 3'04" is 5 March 2004. At the end of the text the pointer steps
    // past the zero, but the comparison fails at once and nothing more is read. The outputs may
    // hold partial values when the result is false.
    if (!ReadNumber(at, 2, day, &digits) || *at++ != '/' || !ReadNumber(at, 2, month, &digits)
        || *at++ != '\'')
        return false;
    if (!ReadNumber(at, 4, year, &digits) || (digits != 2 && digits != 4))
        return false;
    while (*at == ' ')
        ++at;
    if (*at != '\0')
        return false;
    if (digits == 2)
        *year += 2000;
    CDate date;
    date.SetFromComponents(*day, *month, *year);
    // Day and month must come back unchanged, so that 31/2 cannot pass as another day.
    return date.Valid() && date.Day() == *day && date.Month() == *month;
}

QIFImportResult ConvertQIFToPortfolios(
    const std::string& source, const std::string& destination, const QIFImportOptions& options)
{
    // Opened at the end so that tellg gives the size for the progress function, then set back to
    // the start. A file that cannot be opened gives an empty result.
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    in.seekg(0);
    return Converter(destination, options).Run(in, size > 0 ? static_cast<std::uint64_t>(size) : 0);
}
