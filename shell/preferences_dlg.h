#pragma once
// The main program's settings: every setting of the settings table with its default,
// loaded from and saved to the registry. The preferences dialog wraps this store.

#include <string>

#include "foundation/cdate.h"
#include "shell/settings_table.h"

class CPreferencesDlg {
public:
    enum IntSetting {
#define KELVANE_SETTING_ENUM(name, ...) k##name,
        KELVANE_INT_SETTINGS(KELVANE_SETTING_ENUM)
#undef KELVANE_SETTING_ENUM
            kIntSettingCount
    };
    enum TextSetting {
#define KELVANE_SETTING_ENUM(name, ...) kText##name,
        KELVANE_TEXT_SETTINGS(KELVANE_SETTING_ENUM)
#undef KELVANE_SETTING_ENUM
            kTextSettingCount
    };

    // One row of the settings table, for code that walks every setting.
    struct IntSettingInfo {
        const char* name;
        int defaultValue;
    };
    struct TextSettingInfo {
        const char* name;
        const char* defaultValue;
        unsigned long capacity; // largest stored size taken, terminator included; 0: any
    };
    static const IntSettingInfo& IntInfo(IntSetting which);
    static const TextSettingInfo& TextInfo(TextSetting which);

    static constexpr int kDataPageIndex = 4;
    static constexpr int kAlertsPageIndex = 3;
    // Longest password the vendor account keeps.
    static constexpr int kMaxCitifeedPasswordLength = 31;
    // Longest address GetFirstNotificationAddress hands out.
    static constexpr int kMaxNotificationAddressLength = 78;

    // Sets every default, then loads the stored values.
    CPreferencesDlg();
    CPreferencesDlg(const CPreferencesDlg&) = delete;
    CPreferencesDlg& operator=(const CPreferencesDlg&) = delete;

    // A missing or unreadable value keeps what the store holds.
    void LoadSettings();
    // Writes every setting changed since the last load or save, and any the registry lacks;
    // takes up the registry's value of the others, so that a change another program or
    // window made meanwhile is kept. False when any write failed (the others are still written).
    bool SaveSettings();

    int Get(IntSetting which) const
    {
        return m_ints[which];
    }
    void Set(IntSetting which, int value)
    {
        m_ints[which] = value;
    }
    const char* GetText(TextSetting which) const
    {
        return m_texts[which].c_str();
    }
    // Keeps at most what a load would take (the currency symbol: 5 characters).
    void SetText(TextSetting which, const char* text);

#define KELVANE_STORED_SETTER(name)                                                                          \
    void Set##name(int value)                                                                                \
    {                                                                                                        \
        m_ints[k##name] = value;                                                                             \
    }
#define KELVANE_SETTER_Colour KELVANE_STORED_SETTER
#define KELVANE_SETTER_Int KELVANE_STORED_SETTER
#define KELVANE_SETTER_Flag KELVANE_STORED_SETTER
#define KELVANE_SETTER_Immediate(name) void Set##name(int value);
#define KELVANE_INT_ACCESSORS(name, kind, ...)                                                               \
    int Get##name() const                                                                                    \
    {                                                                                                        \
        return m_ints[k##name];                                                                              \
    }                                                                                                        \
    KELVANE_SETTER_##kind(name)
    KELVANE_INT_SETTINGS(KELVANE_INT_ACCESSORS)
#undef KELVANE_INT_ACCESSORS
#define KELVANE_TEXT_ACCESSORS(name, ...)                                                                    \
    const char* Get##name() const                                                                            \
    {                                                                                                        \
        return m_texts[kText##name].c_str();                                                                 \
    }                                                                                                        \
    void Set##name(const char* text)                                                                         \
    {                                                                                                        \
        SetText(kText##name, text);                                                                          \
    }
    KELVANE_TEXT_SETTINGS(KELVANE_TEXT_ACCESSORS)
#undef KELVANE_TEXT_ACCESSORS
#define KELVANE_REGISTRY_ONLY_GETTER(name, ...) int Get##name() const;
    KELVANE_REGISTRY_ONLY_SETTINGS(KELVANE_REGISTRY_ONLY_GETTER)
#undef KELVANE_REGISTRY_ONLY_GETTER

    // The date order the windows show, as chosen now: a choice previewed shows
    // before it is stored (other programs read the stored one, ReadUserDateFormat).
    DateFormatSpecifier GetUserDateOrder() const
    {
        return GetUserDateFormat() == MonthFirstDateFormat ? MonthFirstDateFormat : DayFirstDateFormat;
    }

    CDate GetChartDefaultStartDate() const
    {
        return m_chartDefaultStartDate;
    }
    void SetChartDefaultStartDate(const CDate& date)
    {
        m_chartDefaultStartDate = date;
    }

    void SetConfirmationIntervalHours(int hours);
    int GetConfirmationIntervalHours() const;
    // 60 minutes when "alertsSystemLimits1" reads 512, else 240.
    int GetMinimumConfirmationInterval() const;
    // The e-mail flag, but off while its address list is empty.
    int StopLossEmailsEnabled() const;
    int AlertEmailsEnabled() const;
    // The first address of the stop-loss list, or of the alert list when that is empty.
    std::string GetFirstNotificationAddress() const;
    // Re-reads the value, since other windows change it while the program runs.
    int ReadListSharesOnlyWithDataOnLatestAvailableDataDate();
    bool GetGCHidePriceCurve() const;

    // The vendor account values are written to the registry at once.
    std::string GetCitifeedCustomerId() const;
    void SetCitifeedCustomerId(const char* text);
    // "" when missing or unreadable.
    std::string GetCitifeedPassword() const;
    // Writes nothing for a null text or one longer than kMaxCitifeedPasswordLength.
    bool SetCitifeedPassword(const char* text);

    // Keeps the folder (creating it) for a text of 5 characters or more; else nothing.
    void SetCommandLineDataFolder(const char* folder);
    // Null when none was given.
    const char* GetCommandLineDataFolder() const;

    void SetStartPage(int index)
    {
        m_startPage = index;
    }
    int GetStartPage() const
    {
        return m_startPage;
    }
    static int GetDataPageIndex()
    {
        return kDataPageIndex;
    }
    static int GetAlertsPageIndex()
    {
        return kAlertsPageIndex;
    }
    void SetOpenedOutsideChart()
    {
        m_bOpenedOutsideChart = 1;
    }
    void ClearOpenedOutsideChart()
    {
        m_bOpenedOutsideChart = 0;
    }
    int GetOpenedOutsideChart() const
    {
        return m_bOpenedOutsideChart;
    }

private:
    void SetDefaults();
    void LoadText(TextSetting which);
    const char* StoredName(int which) const;
    void RaiseConfirmationIntervalToMinimum();
    void RememberStoredValues();

    int m_ints[kIntSettingCount];
    std::string m_texts[kTextSettingCount];
    CDate m_chartDefaultStartDate;
    // The values as last loaded or saved: what tells this object's changes from the store's.
    int m_storedInts[kIntSettingCount];
    std::string m_storedTexts[kTextSettingCount];
    CDate m_storedChartDefaultStartDate;
    int m_startPage = 0;
    int m_bOpenedOutsideChart = 0;
    std::string m_commandLineDataFolder;
};

// The dynamic moving average's options, kept only in the registry.
void SetDynamicAverageSettings(int colour, int type, int centred);
// Reads in order and stops at the first value it cannot read; true when all three were read.
bool GetDynamicAverageSettings(int* colour, int* type, int* centred);

// The program's one settings object.
extern CPreferencesDlg thePreferences;
