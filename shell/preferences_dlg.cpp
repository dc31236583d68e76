/*
 * Holds the settings in arrays indexed by the header's enums, beside a second copy of what they
 * held at the last load or save. Loading lays the registry's values over the held ones; saving
 * compares the two copies to tell this object's edits, which it writes, from the rest, which it
 * reads back. The vendor account, the registry-only getters and the dynamic average options bypass
 * these copies and go straight to the registry.
 */
#include "shell/preferences_dlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "foundation/scrambling.h"

namespace {

// Expanded from the same list as the IntSetting enum, so a setting's enum value is also its row
// here and its place in m_ints. The name in the list becomes the registry value name as well, so
// renaming a setting there loses sight of what users have stored.
const CPreferencesDlg::IntSettingInfo kIntSettings[] = {
#define KELVANE_INT_ROW(name, kind, value) { #name, value },
    KELVANE_INT_SETTINGS(KELVANE_INT_ROW)
#undef KELVANE_INT_ROW
};
static_assert(std::size(kIntSettings) == CPreferencesDlg::kIntSettingCount);

const CPreferencesDlg::TextSettingInfo kTextSettings[] = {
#define KELVANE_TEXT_ROW(name, value, capacity) { #name, value, capacity },
    KELVANE_TEXT_SETTINGS(KELVANE_TEXT_ROW)
#undef KELVANE_TEXT_ROW
};
static_assert(std::size(kTextSettings) == CPreferencesDlg::kTextSettingCount);

// The vendor password is kept in a zero-filled block whose first bytes are scrambled.
constexpr unsigned long kPasswordBlockSize = 32;
constexpr long kPasswordScrambledBytes = 24;

constexpr int kMinimumConfirmationMinutes = 240;
constexpr int kShortMinimumConfirmationMinutes = 60;
constexpr int kShortMinimumConfirmationCode = 512;

bool ReadInt(const char* name, int* value)
{
    return GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == ERROR_SUCCESS;
}

// Counts on a failed read leaving the variable alone, so that the fallback comes back unchanged.
int ReadIntOr(const char* name, int fallback)
{
    ReadInt(name, &fallback);
    return fallback;
}

bool WriteInt(const char* name, int value)
{
    return SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == ERROR_SUCCESS;
}

// The stored text when it fits capacity bytes with its terminator (0: any length).
bool ReadText(const char* name, unsigned long capacity, std::string* text)
{
    unsigned long size = 0;
    // The first call passes no buffer and asks just for the size, which counts the terminator:
    // with a capacity of 6, five characters fit and six are refused, leaving the caller's text as
    // it was.
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (capacity != 0 && size > capacity)
        return false;
    // The extra byte is zero, so the text still ends when the value was stored without a
    // terminator.
    std::vector<char> buffer(size + 1);
    size = buffer.size();
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, buffer.data(), &size) != ERROR_SUCCESS)
        return false;
    text->assign(buffer.data());
    return true;
}

// Text before the first ';', without leading control characters and blanks or trailing blanks.
std::string FirstAddress(const std::string& list)
{
    // Without a ';' find gives npos and substr takes the whole list. For example " ann ; bob"
    // gives "ann".
    std::string address = list.substr(0, list.find(';'));
    // The cast keeps accented characters, whose bytes are negative where char is signed, from
    // being taken for control characters.
    auto first = std::find_if(
        address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
    address.erase(address.begin(), first);
    while (!address.empty() && address.back() == ' ')
        address.pop_back();
    return address;
}

} // namespace

const CPreferencesDlg::IntSettingInfo& CPreferencesDlg::IntInfo(IntSetting which)
{
    return kIntSettings[which];
}

const CPreferencesDlg::TextSettingInfo& CPreferencesDlg::TextInfo(TextSetting which)
{
    return kTextSettings[which];
}

CPreferencesDlg::CPreferencesDlg()
{
    // Loading leaves a setting alone when the registry lacks it, so the defaults must be in place
    // first.
    SetDefaults();
    LoadSettings();
}

void CPreferencesDlg::SetDefaults()
{
    for (int i = 0; i < kIntSettingCount; ++i)
        m_ints[i] = kIntSettings[i].defaultValue;
    for (int i = 0; i < kTextSettingCount; ++i)
        m_texts[i] = kTextSettings[i].defaultValue;
    m_chartDefaultStartDate.Init();
}

void CPreferencesDlg::SetText(TextSetting which, const char* text)
{
    if (text == nullptr)
        text = "";
    unsigned long capacity = kTextSettings[which].capacity;
    size_t length = std::strlen(text);
    // One byte is left for the terminator, which ReadText counts too: a capacity of 6 keeps 5
    // characters. A longer text would be stored, then refused at the next load.
    if (capacity != 0)
        length = std::min<size_t>(length, capacity - 1);
    m_texts[which].assign(text, length);
}

void CPreferencesDlg::LoadText(TextSetting which)
{
    ReadText(kTextSettings[which].name, kTextSettings[which].capacity, &m_texts[which]);
}

// In every-N-days mode the date grid count is the day interval, stored apart so
// that switching modes brings back the count last used in the other mode.
const char* CPreferencesDlg::StoredName(int which) const
{
    // The answer depends on the mode now held in m_ints, so the mode must be settled before the
    // count is read or written.
    if (which == kNumXGridLines && m_ints[kXGridEveryNDays] != 0)
        return setting::XGridEveryNDaysValue;
    return kIntSettings[which].name;
}

void CPreferencesDlg::RaiseConfirmationIntervalToMinimum()
{
    int& minutes = m_ints[kSystemWorkingConfirmEveryNMinutes];
    int minimum = GetMinimumConfirmationInterval();
    // Zero and negative values are left alone. With a minimum of 240, 90 becomes 240 while 300 and
    // 0 stay.
    if (minutes > 0 && minutes < minimum)
        minutes = minimum;
}

void CPreferencesDlg::RememberStoredValues()
{
    std::copy(std::begin(m_ints), std::end(m_ints), std::begin(m_storedInts));
    std::copy(std::begin(m_texts), std::end(m_texts), std::begin(m_storedTexts));
    m_storedChartDefaultStartDate = m_chartDefaultStartDate;
}

void CPreferencesDlg::LoadSettings()
{
    for (int i = 0; i < kIntSettingCount; ++i)
        ReadInt(kIntSettings[i].name, &m_ints[i]);
    // The loop has read the count under its own name and, by its end, the mode too. In
    // every-N-days mode the interval now replaces that count; if none is stored, the count stays.
    if (m_ints[kXGridEveryNDays] != 0)
        ReadInt(StoredName(kNumXGridLines), &m_ints[kNumXGridLines]);
    // Raised before the values are remembered, so the raise itself does not look like an edit to
    // be saved.
    RaiseConfirmationIntervalToMinimum();

    // A list that is not stored is empty after every load, so a cancelled edit is undone.
    m_texts[kTextStopLossNotificationEmailAddresses].clear();
    m_texts[kTextAlertsNotificationEmailAddresses].clear();
    for (int i = 0; i < kTextSettingCount; ++i)
        LoadText(static_cast<TextSetting>(i));

    int dateValue = 0;
    if (ReadInt(setting::ChartDefaultStartDate, &dateValue) && dateValue > 0)
        m_chartDefaultStartDate.FromIntValue(dateValue);
    RememberStoredValues();
}

// The other programs and windows write single values of this key while this object
// holds its copy, so a save that wrote the whole copy back would undo their changes.
bool CPreferencesDlg::SaveSettings()
{
    bool saved = true;
    // The mode first: it says under which name the date grid count is stored.
    const bool modeChanged = m_ints[kXGridEveryNDays] != m_storedInts[kXGridEveryNDays];
    // The order of the test matters: an edited mode must not be read over, while an unedited one
    // takes up the registry's value and is written just when that is missing. modeChanged is fixed
    // beforehand because this read may alter the held mode.
    if (modeChanged || !ReadInt(setting::XGridEveryNDays, &m_ints[kXGridEveryNDays]))
        saved &= WriteInt(setting::XGridEveryNDays, m_ints[kXGridEveryNDays]);
    for (int i = 0; i < kIntSettingCount; ++i) {
        if (i == kXGridEveryNDays)
            continue;
        // After a switch of mode the count belongs under the other name, so it is written even if
        // the number is the same: going from 10 grid lines to every 10 days still stores 10 as the
        // interval.
        const bool changed = m_ints[i] != m_storedInts[i] || (i == kNumXGridLines && modeChanged);
        if (changed || !ReadInt(StoredName(i), &m_ints[i]))
            saved &= WriteInt(StoredName(i), m_ints[i]);
    }
    // The loop may have read back an interval below the minimum; this raises the held value and
    // writes nothing.
    RaiseConfirmationIntervalToMinimum();
    for (int i = 0; i < kTextSettingCount; ++i) {
        // A stored text too long for its capacity counts as unreadable here, so the held text
        // replaces it.
        if (m_texts[i] != m_storedTexts[i]
            || !ReadText(kTextSettings[i].name, kTextSettings[i].capacity, &m_texts[i]))
            saved &= SetRegValue(
                         HKEY_CURRENT_USER, kKelvaneSettingsKey, kTextSettings[i].name, m_texts[i].c_str())
                == ERROR_SUCCESS;
    }
    int dateValue = 0;
    // An unedited date gives way to a positive one in the registry. Otherwise the held date is
    // written, provided it is valid.
    if (m_chartDefaultStartDate == m_storedChartDefaultStartDate
        && ReadInt(setting::ChartDefaultStartDate, &dateValue) && dateValue > 0)
        m_chartDefaultStartDate.FromIntValue(dateValue);
    else if (m_chartDefaultStartDate.Valid())
        saved &= WriteInt(setting::ChartDefaultStartDate, m_chartDefaultStartDate.ToIntValue());
    // After a failure the changes stay changes, so the next save writes them
    // again rather than reading the old stored values back over them.
    if (saved)
        RememberStoredValues();
    return saved;
}

#define KELVANE_REGISTRY_ONLY_DEFINITION(name, value)                                                        \
    int CPreferencesDlg::Get##name() const                                                                   \
    {                                                                                                        \
        return ReadIntOr(#name, value);                                                                      \
    }
// These getters have no member behind them: each call reads the registry, with the table's value
// as fallback, so a change made by another program shows at the next call.
KELVANE_REGISTRY_ONLY_SETTINGS(KELVANE_REGISTRY_ONLY_DEFINITION)
#undef KELVANE_REGISTRY_ONLY_DEFINITION

bool CPreferencesDlg::GetGCHidePriceCurve() const
{
    return ReadIntOr(setting::GCHidePriceCurve, 0) != 0;
}

void CPreferencesDlg::SetPriceCurveDrawType(int type)
{
    m_ints[kPriceCurveDrawType] = type;
    // The remembered copy moves along with the held value, so the next save sees no edit and takes
    // up whatever the registry then holds.
    m_storedInts[kPriceCurveDrawType] = type;
    WriteInt(setting::PriceCurveDrawType, type);
}

void CPreferencesDlg::SetConfirmationIntervalHours(int hours)
{
    // The minimum is not applied here; a later load or save raises the held minutes.
    m_ints[kSystemWorkingConfirmEveryNMinutes] = hours * 60;
}

int CPreferencesDlg::GetConfirmationIntervalHours() const
{
    // Part hours are dropped, so 330 minutes give 5. An interval of 0 reads as the minimum, 4
    // hours when that is 240 minutes.
    return std::max(m_ints[kSystemWorkingConfirmEveryNMinutes] / 60, GetMinimumConfirmationInterval() / 60);
}

int CPreferencesDlg::GetMinimumConfirmationInterval() const
{
    return ReadIntOr(setting::alertsSystemLimits1, 0) == kShortMinimumConfirmationCode
        ? kShortMinimumConfirmationMinutes
        : kMinimumConfirmationMinutes;
}

int CPreferencesDlg::StopLossEmailsEnabled() const
{
    return m_texts[kTextStopLossNotificationEmailAddresses].empty()
        ? 0
        : m_ints[kStopLossNotificationEmailsRequired];
}

int CPreferencesDlg::AlertEmailsEnabled() const
{
    return m_texts[kTextAlertsNotificationEmailAddresses].empty() ? 0
                                                                  : m_ints[kAlertsNotificationEmailsRequired];
}

std::string CPreferencesDlg::GetFirstNotificationAddress() const
{
    const std::string& stopLoss = m_texts[kTextStopLossNotificationEmailAddresses];
    std::string address
        = FirstAddress(stopLoss.empty() ? m_texts[kTextAlertsNotificationEmailAddresses] : stopLoss);
    // An address over the limit gives nothing rather than its first part, which would be a
    // different address.
    if (address.size() > static_cast<size_t>(kMaxNotificationAddressLength))
        return "";
    return address;
}

int CPreferencesDlg::ReadListSharesOnlyWithDataOnLatestAvailableDataDate()
{
    const int which = kListSharesOnlyWithDataOnLatestAvailableDataDate;
    // The remembered copy is updated too; otherwise the next save would take another window's
    // change for an edit made here and write it back over a newer value. An unsaved edit of this
    // setting is lost when the read succeeds.
    if (ReadInt(setting::ListSharesOnlyWithDataOnLatestAvailableDataDate, &m_ints[which]))
        m_storedInts[which] = m_ints[which];
    return m_ints[which];
}

std::string CPreferencesDlg::GetCitifeedCustomerId() const
{
    std::string id;
    ReadText(setting::CFID, 0, &id);
    return id;
}

void CPreferencesDlg::SetCitifeedCustomerId(const char* text)
{
    // Null leaves the stored id as it is, while an empty text is written.
    if (text != nullptr)
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::CFID, text);
}

// The block is stored as raw bytes: scrambled bytes may be 0, which a text value would cut off.
std::string CPreferencesDlg::GetCitifeedPassword() const
{
    // One byte longer than the stored block and zero-filled, so the text returned below ends even
    // if all 32 stored bytes are in use.
    unsigned char block[kPasswordBlockSize + 1] = {};
    unsigned long size = kPasswordBlockSize;
    // The size goes in as the room available and is checked afterwards: a block of another length
    // is not one that SetCitifeedPassword wrote.
    if (GetRegValueBinary(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::CFAPData, block, &size)
            != ERROR_SUCCESS
        || size != kPasswordBlockSize)
        return "";
    if (!UnscrambleBuffer(block, kPasswordScrambledBytes))
        return "";
    return reinterpret_cast<const char*>(block);
}

bool CPreferencesDlg::SetCitifeedPassword(const char* text)
{
    // At most 31 characters go into the 32-byte block, so at least one zero is left after the
    // text.
    if (text == nullptr || std::strlen(text) > static_cast<size_t>(kMaxCitifeedPasswordLength))
        return false;
    unsigned char block[kPasswordBlockSize] = {};
    std::memcpy(block, text, std::strlen(text));
    if (!ScrambleBuffer(block, kPasswordScrambledBytes))
        return false;
    return SetRegValueBinary(HKEY_CURRENT_USER, kKelvaneSettingsKey, setting::CFAPData, block, sizeof block)
        == ERROR_SUCCESS;
}

void CPreferencesDlg::SetCommandLineDataFolder(const char* folder)
{
    if (folder == nullptr || std::strlen(folder) < 5)
        return;
    MakeDirectory(folder);
    // The result of making the folder is not looked at, since this check settles it: a folder that
    // was already there is as good as a new one. If there is none, the folder kept earlier stays.
    struct stat info { };
    if (stat(folder, &info) == 0 && S_ISDIR(info.st_mode))
        m_commandLineDataFolder = folder;
}

const char* CPreferencesDlg::GetCommandLineDataFolder() const
{
    // The pointer belongs to the member string and holds until another folder is set.
    return m_commandLineDataFolder.empty() ? nullptr : m_commandLineDataFolder.c_str();
}

void SetDynamicAverageSettings(int colour, int type, int centred)
{
    WriteInt(setting::DynamicAverageColour, colour);
    WriteInt(setting::DynamicAverageType, type);
    WriteInt(setting::DynamicAverageCentred, centred);
}

bool GetDynamicAverageSettings(int* colour, int* type, int* centred)
{
    // When a later value is missing, the earlier ones have already been filled in: if the type
    // cannot be read, colour may be new while type and centred were not both read.
    return ReadInt(setting::DynamicAverageColour, colour) && ReadInt(setting::DynamicAverageType, type)
        && ReadInt(setting::DynamicAverageCentred, centred);
}
