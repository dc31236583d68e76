/*
 * Holds the values of the golden-cross settings window and moves them between memory and the
 * per-user registry key. Load takes the cross colours and the price-curve flag from thePreferences
 * and the rest straight from the registry, then forces the periods, types and days into range. The
 * setters change a member and write it at once, dropping the result of the write. Save writes the
 * whole set again and is the call that reports a failure, which also covers the cross colours,
 * held only in memory until then.
 */
#include "charts/golden_cross_settings_form.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "foundation/registry_helpers.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

void Read(const char* name, int* value)
{
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value);
}

// The registry helper deals in int, so the colour makes a round trip through a signed value; the
// two casts keep all 32 bits.
void Read(const char* name, std::uint32_t* value)
{
    int stored = static_cast<int>(*value);
    Read(name, &stored);
    *value = static_cast<std::uint32_t>(stored);
}

void Read(const char* name, bool* value)
{
    int stored = *value ? 1 : 0;
    Read(name, &stored);
    *value = stored != 0;
}

bool Write(const char* name, int value)
{
    return SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value) == 0;
}

} // namespace

void GoldenCrossSettingsForm::Load()
{
    m_buyColour = static_cast<std::uint32_t>(thePreferences.GetGCBuyCrossColour());
    m_sellColour = static_cast<std::uint32_t>(thePreferences.GetGCSellCrossColour());
    // Nothing stored shows the price curve, as the chart does without the window.
    m_hidePrice = thePreferences.GetGCHidePriceCurve();
    Read(setting::GCMovingAverage1Colour, &m_ma1.colour);
    Read(setting::GCMovingAverage1Range, &m_ma1.period);
    Read(setting::GCMovingAverage1Type, &m_ma1.type);
    Read(setting::GCMovingAverage2Colour, &m_ma2.colour);
    Read(setting::GCMovingAverage2Range, &m_ma2.period);
    Read(setting::GCMovingAverage2Type, &m_ma2.type);
    Read(setting::GCOnlyCalculateGCsWithinDays, &m_withinDays);
    Read(setting::GCOnlyListWhereNoSellGCAfterLatestBuyGC, &m_onlyBuy);
    // Read takes whatever integer is stored, so limits are applied here, after reading. Only the
    // members are corrected; the registry keeps the old number until a setter or Save writes it.
    m_ma1 = Fitted(m_ma1);
    m_ma2 = Fitted(m_ma2);
    m_withinDays = std::clamp(m_withinDays, kMinWithinDays, kMaxWithinDays);
}

// Load and both setters pass through here, so the members stay in range whichever way a value
// arrives: a period of 1 becomes 2, a type of 3 or -1 becomes 0. The colour is not checked.
GoldenCrossSettingsForm::Average GoldenCrossSettingsForm::Fitted(const Average& average)
{
    Average fitted = average;
    fitted.period = std::clamp(average.period, kMinPeriod, kMaxPeriod);
    if (fitted.type < 0 || fitted.type > 2)
        fitted.type = 0;
    return fitted;
}

void GoldenCrossSettingsForm::SetMA1(const Average& average)
{
    m_ma1 = Fitted(average);
    WriteMA1();
}

void GoldenCrossSettingsForm::SetMA2(const Average& average)
{
    m_ma2 = Fitted(average);
    WriteMA2();
}

bool GoldenCrossSettingsForm::WriteMA1() const
{
    // The results are held in locals and the last Write stands left of &&, so one failed write
    // cannot short-circuit the others.
    const bool colour = Write(setting::GCMovingAverage1Colour, static_cast<int>(m_ma1.colour));
    const bool period = Write(setting::GCMovingAverage1Range, m_ma1.period);
    return Write(setting::GCMovingAverage1Type, m_ma1.type) && colour && period;
}

bool GoldenCrossSettingsForm::WriteMA2() const
{
    const bool colour = Write(setting::GCMovingAverage2Colour, static_cast<int>(m_ma2.colour));
    const bool period = Write(setting::GCMovingAverage2Range, m_ma2.period);
    return Write(setting::GCMovingAverage2Type, m_ma2.type) && colour && period;
}

bool GoldenCrossSettingsForm::TakeWithinDaysText(const std::string& text)
{
    const char* start = text.c_str();
    // Needed for a text of blanks only: strtol would leave end at the first blank, the loop below
    // would move it to the terminator, and the text would pass as the number 0.
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for one from this text.
    errno = 0;
    const long days = std::strtol(start, &end, 10);
    while (end && *end == ' ')
        ++end;
    // Rejects a text without digits and one with something after the number, such as "12x" or
    // "1.5".
    if (end == start || !end || *end != '\0')
        return false;
    // The clamp works on long, before the narrowing cast: 1 becomes 2 and 5000 becomes 3649.
    m_withinDays = static_cast<int>(std::clamp<long>(errno == ERANGE ? kMaxWithinDays : days, kMinWithinDays,
        kMaxWithinDays));
    Write(setting::GCOnlyCalculateGCsWithinDays, m_withinDays);
    return true;
}

// Entries follow each other by one day, so 1000 days is entry 998 and 3649 days is entry 3647.
int GoldenCrossSettingsForm::WithinDaysEntry(int days)
{
    return days >= kMinWithinDays && days <= kMaxWithinDays ? days - kMinWithinDays : -1;
}

void GoldenCrossSettingsForm::SetOnlyBuy(bool on)
{
    m_onlyBuy = on;
    Write(setting::GCOnlyListWhereNoSellGCAfterLatestBuyGC, on ? 1 : 0);
}

void GoldenCrossSettingsForm::SetHidePriceCurve(bool on)
{
    m_hidePrice = on;
    Write(setting::GCHidePriceCurve, on ? 1 : 0);
}

bool GoldenCrossSettingsForm::Save() const
{
    bool ok = Write(setting::GCOnlyCalculateGCsWithinDays, m_withinDays);
    // The Write stands before "&& ok" here and below; the other way round, the first failure would
    // skip the remaining writes.
    ok = Write(setting::GCOnlyListWhereNoSellGCAfterLatestBuyGC, m_onlyBuy ? 1 : 0) && ok;
    ok = WriteMA2() && ok;
    ok = WriteMA1() && ok;
    ok = Write(setting::GCBuyCrossColour, static_cast<int>(m_buyColour)) && ok;
    ok = Write(setting::GCSellCrossColour, static_cast<int>(m_sellColour)) && ok;
    return Write(setting::GCHidePriceCurve, m_hidePrice ? 1 : 0) && ok;
}
