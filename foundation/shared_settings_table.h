#pragma once
// The settings under "Software\Marrowgate\Kelvane" that the code below the
// main program's windows reads, for all three programs: X(name, kind), kind
// naming how the value is stored (platform::RegistryType). The main program's
// own settings are in shell/settings_table.h.

#define KELVANE_SHARED_SETTINGS(X)                                                                           \
    X(MainDataDirectory, Text)                                                                               \
    X(SimulateUSAInstall, Int32)                                                                             \
    X(ApplicationPath, Text)                                                                                 \
    X(ServerHostName, Text)                                                                                  \
    X(YahooQuoteHost, Text)                                                                                  \
    X(YahooUKQuoteHost, Text)                                                                                \
    X(YahooUKHistoryHost, Text)                                                                              \
    X(QuoteSourceTimeoutMs, Int32)                                                                           \
    X(QuoteSourceTransferLimitMs, Int32)                                                                     \
    X(MainFrameUID, Binary)

// The value names, as constants: setting::ServerHostName and so on.
namespace setting {
#define KELVANE_SHARED_SETTING_NAME(name, kind) inline constexpr const char* name = #name;
KELVANE_SHARED_SETTINGS(KELVANE_SHARED_SETTING_NAME)
#undef KELVANE_SHARED_SETTING_NAME
} // namespace setting
