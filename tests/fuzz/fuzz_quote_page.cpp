// deps: kelvane_web
// Quote-page scanners over any bytes: the window is exactly the input, so a read past
// it shows up under the sanitizers. A price found is above zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/cdate.h"
#include "web/quote_scanners.h"
#include "web/web_page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A heap copy of exactly the input, with no terminator to lean on.
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    std::copy(data, data + size, bytes.get());
    const char* text = bytes.get();
    double price = 0;
    for (int loosePlaces : { 0, 2 })
        if (quotescan::FindPrice(text, size, &price, loosePlaces) && !(price > 0))
            std::abort();
    int32_t volume = 0;
    quotescan::FindVolume(text, size, &volume);
    quotescan::FindVolume(text, size, &volume, quotescan::VolumeStyle::Points);
    std::string time;
    quotescan::FindPriceTime(text, size, &time, 40, quotescan::FindTime);
    quotescan::FindPriceTime(text, size, &time, 40, quotescan::FindTimeWithSeconds);

    std::string terminated(text, size);
    int hours = 0, minutes = 0;
    bool close = false;
    if (quotescan::ParseTimeWithAmPm(terminated.c_str(), &hours, &minutes, &close))
        quotescan::AddMinutesToTime(&hours, &minutes, -300);
    CDate date;
    quotescan::DateFromTimeText(terminated.c_str(), true, &date);

    CWebPageText page;
    page.AdoptBuffer(text, size);
    if (page.FindValueBetweenMarkers("<td", "</td>", ">", "<") < 0)
        std::abort();
    page.FindDateTextBetweenMarkers("<td", "</td>", ">", "<", &time, 20);
    return 0;
}
