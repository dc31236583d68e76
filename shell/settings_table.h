/*
 * Defines lists of settings as macros that take another macro, X, and apply it to each entry, so
 * that one list can produce different code wherever it is expanded. Here the lists become the name
 * constants at the end; in shell/setting_kinds.h they become rows that give each name its stored
 * type. Moving an entry to another list can therefore change the type reported for it. Colours
 * have blue in the high byte: 0xC08000 is blue C0, green 80, red 00. Text capacities count the
 * terminator, so 32 leaves 31 characters and 6 leaves 5.
 */
#pragma once
// The one table of the main program's settings: registry value name, kind and
// default. Every user of a setting takes its name from here; the settings
// that all three programs read are in foundation/shared_settings_table.h.

#include "foundation/registry_helpers.h"
#include "foundation/shared_settings_table.h"

// Settings held in the store as 32-bit integers: X(name, kind, default).
// Colours are 0x00BBGGRR; flags are 0 off, non-zero on. An Immediate setting's
// setter also writes it to the registry at once.
#define KELVANE_INT_SETTINGS(X)                                                                              \
    X(BackGroundColour, Colour, 0x0A0A0A)                                                                    \
    X(AxisTextColour, Colour, 0x888888)                                                                      \
    X(AxisColour, Colour, 0x1E1E1E)                                                                          \
    X(GridColour, Colour, 0x323232)                                                                          \
    X(PriceCrvColour, Colour, 0x00FFFF)                                                                      \
    X(FillColour, Colour, 0xC08000)                                                                          \
    X(TitleTextColour, Colour, 0x00B400)                                                                     \
    X(ChartTextColour, Colour, 0xF6C674)                                                                     \
    X(ManuallyDrawnCurveColour, Colour, 0x3232C8)                                                            \
    X(ManuallyDrawnLineColour, Colour, 0x00C800)                                                             \
    X(NumXGridLines, Int, 10)                                                                                \
    X(NumYGridLines, Int, 6)                                                                                 \
    X(XGridEveryNDays, Flag, 0)                                                                              \
    X(FontSize, Int, 14)                                                                                     \
    X(FontWeight, Int, 400)                                                                                  \
    X(FontItalic, Flag, 0)                                                                                   \
    X(TitleFontSize, Int, 16)                                                                                \
    X(TitleFontWeight, Int, 400)                                                                             \
    X(TitleFontItalic, Flag, 0)                                                                              \
    X(KeyFontSize, Int, 14)                                                                                  \
    X(KeyFontWeight, Int, 400)                                                                               \
    X(KeyFontItalic, Flag, 0)                                                                                \
    X(GridDateFormat, Int, 0)                                                                                \
    X(DisplayMovingAvg1, Flag, 1)                                                                            \
    X(DisplayMovingAvg2, Flag, 1)                                                                            \
    X(DisplayCentredAvg1, Flag, 0)                                                                           \
    X(DisplayBestFitLine, Flag, 0)                                                                           \
    X(DisplayGapCurve, Flag, 0)                                                                              \
    X(DisplayRSI, Flag, 0)                                                                                   \
    X(DisplayMomentum, Flag, 1)                                                                              \
    X(DisplayMeisels, Flag, 0)                                                                               \
    X(DisplayROC, Flag, 0)                                                                                   \
    X(DisplayMACD, Flag, 0)                                                                                  \
    X(DisplayPriceRelativeChart, Flag, 0)                                                                    \
    X(DisplayStochastic, Flag, 0)                                                                            \
    X(DisplayOBOS, Flag, 0)                                                                                  \
    X(DisplayPointAndFigure, Flag, 0)                                                                        \
    X(DisplayVolatility, Flag, 0)                                                                            \
    X(DisplayBollinger, Flag, 0)                                                                             \
    X(DisplayPriceEnvelope, Flag, 0)                                                                         \
    X(DisplayStdDev, Flag, 0)                                                                                \
    X(DisplayCoppock, Flag, 0)                                                                               \
    X(DisplayWilliams, Flag, 0)                                                                              \
    X(DisplayTicks, Flag, 0)                                                                                 \
    X(DisplayTrix, Flag, 0)                                                                                  \
    X(DisplayGoldenCross, Flag, 0)                                                                           \
    X(DisplayVolume, Flag, 1)                                                                                \
    X(PriceCurveDrawType, Immediate, 0)                                                                      \
    X(CursorType, Int, 1)                                                                                    \
    X(ShowCurveTips, Flag, 1)                                                                                \
    X(StopLossWarningsAtStartup, Flag, 0)                                                                    \
    X(StopLossWarningsAfterDataUpdate, Flag, 1)                                                              \
    X(AlertsAtStartup, Flag, 0)                                                                              \
    X(AlertsAfterDataUpdate, Flag, 0)                                                                        \
    X(ShowKey, Flag, 1)                                                                                      \
    X(ShowViewsInitiallyMaximized, Flag, 0)                                                                  \
    X(DisplayViewsInFixedPosition, Flag, 0)                                                                  \
    X(ListSharesOnlyWithDataOnLatestAvailableDataDate, Flag, 0)                                              \
    X(StopLossNotificationEmailsRequired, Flag, 0)                                                           \
    X(AlertsNotificationEmailsRequired, Flag, 0)                                                             \
    X(AlertsSystemWorkingConfirm, Flag, 0)                                                                   \
    X(SystemWorkingConfirmEveryNMinutes, Int, 0)                                                             \
    X(FormatTotalValuesWithCommas, Int, 3)                                                                   \
    X(DownloadAndUpdateAtProgramStartup, Flag, 0)                                                            \
    X(DownloadAndUpdatePortfolioOnOpening, Flag, 0)                                                          \
    X(OpenAndUpdatePortfolioOnProgramStart, Flag, 0)                                                         \
    X(UsingCitifeedPlusAccount, Flag, 0)                                                                     \
    X(UserDateFormat, Int, 0)                                                                                \
    X(OpenChartWithDefaultStartDate, Flag, 0)                                                                \
    X(LogScalePrice, Flag, 1)                                                                                \
    X(ShowGridLines, Flag, 1)

// Text settings: X(name, default, capacity). Capacity is the largest stored size,
// terminator included, that a load takes; 0 takes any length.
#define KELVANE_TEXT_SETTINGS(X)                                                                             \
    X(FontName, "Arial", 32)                                                                                 \
    X(TitleFontName, "Arial", 32)                                                                            \
    X(KeyFontName, "Arial", 32)                                                                              \
    X(StopLossNotificationEmailAddresses, "", 0)                                                             \
    X(AlertsNotificationEmailAddresses, "", 0)                                                               \
    X(CurrencySymbol, "\xA3", 6)

// Settings with no copy in the store, read from the registry at every use: X(name, default).
#define KELVANE_REGISTRY_ONLY_SETTINGS(X)                                                                    \
    X(GCMovingAverage1Type, 0)                                                                               \
    X(GCMovingAverage1Range, 50)                                                                             \
    X(GCMovingAverage1Colour, 0x0000C8)                                                                      \
    X(GCMovingAverage2Type, 0)                                                                               \
    X(GCMovingAverage2Range, 200)                                                                            \
    X(GCMovingAverage2Colour, 0x00C8C8)                                                                      \
    X(GCOnlyCalculateGCsWithinDays, 1000)                                                                    \
    X(GCOnlyListWhereNoSellGCAfterLatestBuyGC, 0)                                                            \
    X(GCBuyCrossColour, 0x00ADCD)                                                                            \
    X(GCSellCrossColour, 0x0000FF)

// The other values the settings object reads or writes itself, with special
// rules: X(name, kind), kind naming how the value is stored (platform::RegistryType).
#define KELVANE_OTHER_SETTINGS(X)                                                                            \
    X(XGridEveryNDaysValue, Int32)                                                                           \
    X(ChartDefaultStartDate, Int32)                                                                          \
    X(GCHidePriceCurve, Int32)                                                                               \
    X(alertsSystemLimits1, Int32)                                                                            \
    X(CFID, Text)                                                                                            \
    X(CFAPData, Binary)                                                                                      \
    X(DynamicAverageColour, Int32)                                                                           \
    X(DynamicAverageType, Int32)                                                                             \
    X(DynamicAverageCentred, Int32)

// The value names, as constants: setting::FontName and so on.
namespace setting {
// Turns an entry into a constant named after it whose text is that same name: X(FontSize, Int, 14)
// becomes a constant FontSize holding "FontSize". The trailing dots take whatever follows the
// name, so one macro fits lists with one or two further arguments, and kinds, defaults and
// capacities are dropped here. Because the text comes from the identifier, renaming an entry also
// renames its registry value, and a value stored under the old name is then no longer found. Being
// inline, the constants can be defined in a header that many sources include.
#define KELVANE_SETTING_NAME(name, ...) inline constexpr const char* name = #name;
// The four lists are expanded into one namespace, so a name may stand in only one of them, and
// only once; a repeat fails to compile as a redefinition. Names that differ only in case would
// compile, yet KindOfSetting ignores case and would answer with the first match for both. A new
// entry gets its constant here without further work, but a new list must be added both here and to
// kRows in shell/setting_kinds.h. The shared settings are not expanded here. The helper macro is
// removed afterwards so that it does not reach the files that include this header.
KELVANE_INT_SETTINGS(KELVANE_SETTING_NAME)
KELVANE_TEXT_SETTINGS(KELVANE_SETTING_NAME)
KELVANE_REGISTRY_ONLY_SETTINGS(KELVANE_SETTING_NAME)
KELVANE_OTHER_SETTINGS(KELVANE_SETTING_NAME)
#undef KELVANE_SETTING_NAME
} // namespace setting
