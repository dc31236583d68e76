// deps: kelvane_pricedata
// The history, day-file and name-table readers on arbitrary text. The first
// byte picks the reader; every day read must be a weekday number above 0 with a
// close above 0 and a high not below its low, and a history's curves must run in
// date order, their opens, highs and lows aligned.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pricedata/history_curves.h"
#include "pricedata/price_file_reader.h"
#include "pricedata/weekday_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    price_files::ReadReport report;
    const int date = weekday::FromYmd(2024, 3, 12);
    switch (data[0] % 4) {
    case 0: {
        std::vector<DayPrice> days;
        if (price_files::ReadHistory(text, &days, &report))
            for (const DayPrice& day : days)
                if (day.date <= 0 || day.close <= 0 || (day.low > 0 && day.high > 0 && day.high < day.low))
                    std::abort();
        HistoryCurves curves;
        if (ReadHistoryCurves(text, &curves, &report.error)) {
            const CPDCurve& close = *curves.close;
            for (const CPDCurve* aligned : { curves.open.get(), curves.high.get(), curves.low.get() })
                if (aligned->Size() != close.Size())
                    std::abort();
            for (int i = 1; i < close.Size(); ++i)
                if (close.GetDateInt(i) <= close.GetDateInt(i - 1))
                    std::abort();
        }
        break;
    }
    case 1:
    case 2: {
        std::vector<price_files::CodePrice> prices;
        auto kind
            = data[0] % 4 == 1 ? price_files::FileKind::LatestDayFile : price_files::FileKind::CloseDayFile;
        if (price_files::ReadDayFile(text, date, kind, &prices, &report))
            for (const auto& p : prices)
                if (!IsUsableCode(p.code))
                    std::abort();
        break;
    }
    default: {
        std::vector<std::pair<std::string, std::string>> names;
        price_files::ReadNameTable(text, &names, &report);
        for (const auto& entry : names)
            if (!IsUsableCode(entry.first))
                std::abort();
        break;
    }
    }
    return 0;
}
