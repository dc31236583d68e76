// deps: kelvane_web
// History files in both date forms: every line of any bytes is read or refused,
// screened row by row (what is kept is itself kept whole by a second screening),
// and a waiting file's first and last dates are found or not, read from disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "web/history_csv.h"
#include "web/history_screening.h"

namespace {

template <typename Reader> void ReadAll(const std::string& bytes)
{
    Reader csv = Reader::FromBytes(bytes);
    std::string date;
    HistoryPriceRecord record;
    for (size_t lines = 0; lines <= bytes.size() + 1; ++lines)
        csv.ReadNextRecord(&date, &record);
}

template <typename Reader> void FindDates(const char* path)
{
    Reader::GetHistoryFileFirstDate(path);
    Reader::GetHistoryFileLastDate(path);
}

// One scratch file for the whole run, removed at exit. A plain array, so that it
// is still there when the exit handler runs.
const char* ScratchFile()
{
    static char name[] = "/tmp/fuzz_history_csv_XXXXXX";
    static const bool made = [] {
        int fd = mkstemp(name);
        if (fd < 0)
            return false;
        close(fd);
        std::atexit([] { std::remove(name); });
        return true;
    }();
    return made ? name : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAll<CSqlDateHistoryCsv>(bytes);
    ReadAll<CDashDateHistoryCsv>(bytes);
    const CDate today("14/01/2009");
    const ScreenedHistory screened = ScreenHistory(bytes, today);
    const ScreenedHistory again = ScreenHistory(screened.text, today);
    if (!again.refused.empty() || again.text != screened.text || again.days.size() != screened.days.size())
        std::abort();
    const char* path = ScratchFile();
    if (FILE* file = path ? std::fopen(path, "wb") : nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        FindDates<CSqlDateHistoryCsv>(path);
        FindDates<CDashDateHistoryCsv>(path);
    }
    return 0;
}
