#pragma once
// Readers of the price files that updates and database creation take in: the
// per-security history CSVs (both layouts), the day files "1yymmdd.d" and
// "1yymmdd.m", and the code-and-name tables. A line a reader cannot read is left
// out, with its number and why; a text is refused whole only when it is a web
// page or gives no price at all. Layouts: docs/price_files.md.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/security_code.h"
#include "pricedata/security_prices.h"

namespace price_files {

enum class FileKind { History, LatestDayFile, CloseDayFile, NameTable, Other };

constexpr size_t kMaxNameLength = 79;

// What a reader made of a text besides its prices.
struct ReadReport {
    std::string error; // why the text was refused whole
    std::vector<std::string> skipped; // "line N: why" of each line left out
};

// What a file holds, told by its name (any letter case).
FileKind KindOf(std::string_view fileName);
// The weekday number of a day file's name "1yymmdd.x"; 0 when the name is no
// valid date. Years 70-99 are 19yy, 00-69 20yy.
int DayFileDate(std::string_view fileName);

// A history file's days ("Date,Open,High,Low,Close,Volume[,Adj Close]" with
// yyyy-mm-dd or d-Mon-yy dates), in file order. Weekend days are left out, and
// so is a day whose high is below its low (DayRangeProblem).
bool ReadHistory(std::string_view text, std::vector<DayPrice>* days, ReadReport* report);

struct CodePrice {
    std::string code;
    DayPrice price;
};
// A day file's lines for `date`: "code,close" (close-price file) or
// "code,0,price,0,0,volume" (latest-price file).
bool ReadDayFile(
    std::string_view text, int date, FileKind kind, std::vector<CodePrice>* prices, ReadReport* report);

// "code,name" lines; lines starting with ';' and lines without a comma are skipped.
bool ReadNameTable(
    std::string_view text, std::vector<std::pair<std::string, std::string>>* names, ReadReport* report);

// Hundredths of a price text such as "123.456" (rounded); false for anything that
// is not a plain number (ReadPlainPrice) below kPriceLimit.
bool ParseHundredths(std::string_view text, int32_t* hundredths);

} // namespace price_files
