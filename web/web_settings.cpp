/*
 * Reads hosts, time-outs and the user number from the current user's registry settings, afresh on
 * each call, so a changed setting counts from the next call on; a missing value gives the built-in
 * one. The program's name and version are instead held in memory, where SetWebApplicationName puts
 * them for GetWebAgentName to join.
 */
#include "web/web_settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/registry_helpers.h"
#include "foundation/scrambling.h"
#include "foundation/shared_settings_table.h"

namespace {

std::string TextSetting(const char* name, const char* fallback)
{
    char value[256] = {};
    unsigned long size = sizeof value;
    // An empty stored text counts as missing, so the host getters do not return an empty name.
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value, &size) == ERROR_SUCCESS && value[0])
        return value;
    return fallback;
}

std::string& ApplicationName()
{
    static std::string name = "KelvaneApplication";
    return name;
}

std::string& ApplicationVersion()
{
    static std::string version;
    return version;
}

} // namespace

std::string GetServerHostName()
{
    return TextSetting(setting::ServerHostName, "data.marrowgate.net");
}

std::string GetYahooQuoteHost()
{
    return TextSetting(setting::YahooQuoteHost, "finance.yahoo.com");
}

std::string GetYahooUKQuoteHost()
{
    return TextSetting(setting::YahooUKQuoteHost, "uk.finance.yahoo.com");
}

std::string GetYahooUKHistoryHost()
{
    return TextSetting(setting::YahooUKHistoryHost, "ichart.yahoo.com");
}

WebTimeouts GetQuoteSourceTimeouts()
{
    WebTimeouts timeouts;
    timeouts.minBytesPerSecond = kQuoteSourceMinBytesPerSecond;
    timeouts.totalMs = kQuoteSourceTransferLimitMs;
    int ms = 0;
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::QuoteSourceTimeoutMs, &ms) == ERROR_SUCCESS
        && ms > 0)
        timeouts.connectMs = timeouts.sendMs = timeouts.receiveMs = ms;
    // A failed read ends the test before ms is looked at, so a value left by the first read is not
    // used.
    if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::QuoteSourceTransferLimitMs, &ms)
            == ERROR_SUCCESS
        && ms > 0)
        timeouts.totalMs = ms;
    // A window longer than the whole limit would never be judged: a limit of 20000 shortens the
    // window from 60000 to 20000.
    timeouts.slowWindowMs = std::min(timeouts.slowWindowMs, timeouts.totalMs);
    return timeouts;
}

void SetWebApplicationName(const char* name, const char* version)
{
    // An empty name keeps the earlier one, whereas the version is replaced each time, null
    // clearing it.
    if (name && *name)
        ApplicationName() = name;
    ApplicationVersion() = version ? version : "";
}

const std::string& GetWebApplicationName()
{
    return ApplicationName();
}

std::string GetWebAgentName()
{
    return ApplicationVersion().empty() ? ApplicationName() : ApplicationName() + "/" + ApplicationVersion();
}

int GetStoredUserID()
{
    unsigned char bytes[4] = {};
    unsigned long size = sizeof bytes;
    if (GetRegValueBinary(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::MainFrameUID, bytes, &size)
            != ERROR_SUCCESS
        || size != sizeof bytes)
        return 0;
    int value = 0;
    std::memcpy(&value, bytes, sizeof value);
    // Zero is tested on the stored bytes, before unscrambling changes them.
    if (value == 0)
        return 0;
    UnscrambleBuffer(bytes, sizeof bytes);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
