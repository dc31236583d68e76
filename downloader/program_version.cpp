#include "downloader/program_version.h"

#include <cstdio>

#include "downloader/pulldock_version.h"
#include "foundation/version_block.h"
#include "platform/clock.h"

namespace {

// Kept whole in the executable so that the main program can read it from the file.
__attribute__((used, section(".kvversion"))) const auto kOwnVersionBlock
    = MakeVersionBlock(kPulldockVersion, "Copyright (C) Marrowgate");

VersionBlock OwnBlock()
{
    VersionBlock block;
    FindVersionBlock(kOwnVersionBlock.bytes, sizeof kOwnVersionBlock.bytes, &block);
    return block;
}

} // namespace

std::string GetProgramVersionText()
{
    return OwnBlock().version;
}

int GetProgramVersion(char* buffer, int length, char* copyright, int copyrightLength)
{
    return HandOutVersionBlock(OwnBlock(), buffer, length, copyright, copyrightLength);
}

bool GetProgramVersionNumbers(int* major, int* minor, int* build, int* revision)
{
    int parts[4] = {};
    if (std::sscanf(GetProgramVersionText().c_str(), "%d,%d,%d,%d", &parts[0], &parts[1], &parts[2], &parts[3])
        != 4)
        return false;
    int* out[4] = { major, minor, build, revision };
    for (int i = 0; i < 4; ++i) {
        // A caller may pass null for a number it does not need.
        if (out[i])
            *out[i] = parts[i];
    }
    return true;
}

std::string GetCurrentTimeText()
{
    std::tm now = platform::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    return text;
}

int GetCurrentHour()
{
    return platform::LocalNow().tm_hour;
}

const char* GetMonthAbbreviation(int month)
{
    // Static, so the pointer handed out stays valid after the return; the caller must not free it.
    static const char* const kMonths[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return month >= 0 && month < 12 ? kMonths[month] : nullptr;
}
