/*
 * Tests an alert condition against a security's latest data and stores it as a binary record.
 * IsTriggered picks the test by kind: price against a level, price against its moving average, or
 * one average against another. The same value field serves as level or as first period, so the
 * kind decides how it is read. Both average tests build their averages from the security's curve
 * and compare only values of the same day. Write and Read depend on one shared field order.
 */
#include "monitoring/price_alert.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "charts/chart_series.h"
#include "charts/record_io.h"
#include "database/price_access.h"
#include "foundation/cdate.h"
#include "pricedata/price_compare.h"

using namespace chartio;

namespace {

// A type out of range gives an empty text rather than null, so the result can go straight into a
// %s.
const char* AverageTypeName(int type)
{
    static const char* const names[] = { "simple", "linearly weighted", "exponentially weighted" };
    return type >= 0 && type < 3 ? names[type] : "";
}

// Drops the fraction: 20.9 gives 20, and 0.9 gives 0, which the average tests refuse.
int Period(double value)
{
    return static_cast<int>(std::trunc(value));
}

// The result may be null; both average tests check for that before using it.
PDCurvePtr AverageOf(const CPDCurve& curve, int type, int period)
{
    return PDCurvePtr(curve.GetMovingAverageCurve(type, period, 0));
}

// The latest value of the curve and its day.
struct Latest {
    double value;
    CDate date;
};

Latest LatestOf(const CPDCurve& curve)
{
    Latest latest {};
    latest.value = curve.GetLatestPrice(&latest.date);
    return latest;
}

} // namespace

CPriceAlert::CPriceAlert() = default;

void CPriceAlert::SetName(const char* name)
{
    m_name.assign(name ? name : "");
    // A cut name keeps 998 characters, so with its NUL it just fits the 999 that Read accepts.
    if (m_name.size() > static_cast<size_t>(kMaxNameLength))
        m_name.resize(kMaxNameLength);
}

std::unique_ptr<CPriceAlert> CPriceAlert::Clone() const
{
    // Copies field by field, so a new field of the class has to be added here too.
    auto copy = std::make_unique<CPriceAlert>();
    copy->m_name = m_name;
    copy->m_direction = m_direction;
    copy->m_kind = m_kind;
    copy->m_value = m_value;
    copy->m_ma2Period = m_ma2Period;
    copy->m_ma1Type = m_ma1Type;
    copy->m_ma2Type = m_ma2Type;
    return copy;
}

std::string CPriceAlert::GetDefaultName()
{
    // This text remains, and becomes the name, when a kind from 1 to 4 has a direction that is
    // neither below nor above.
    char text[256] = "UnformedDefaultAlertName";
    const char* sense = m_direction == PriceAlertBelow ? "Below" : m_direction == PriceAlertAbove ? "Above" : nullptr;
    switch (m_kind) {
    case PriceAlertAbovePrice:
    case PriceAlertBelowPrice:
        // The level is padded on the right to eight characters: 12.5 is written as "12.50" and
        // three spaces.
        if (sense)
            std::snprintf(text, sizeof text, "Price %s %-8.2f", sense, m_value);
        break;
    case PriceAlertPriceAboveAverage:
    case PriceAlertPriceBelowAverage:
        if (sense)
            std::snprintf(text, sizeof text, "Price %s Moving Average (%-d period,%s)", sense, Period(m_value),
                AverageTypeName(m_ma1Type));
        break;
    case PriceAlertAverageAboveAverage:
        std::snprintf(text, sizeof text, "MA1 (%-d period,%s) above MA2 (%-d period,%s)", Period(m_value),
            AverageTypeName(m_ma1Type), Period(m_ma2Period), AverageTypeName(m_ma2Type));
        break;
    default:
        std::snprintf(text, sizeof text, "Indicate Latest Price");
        break;
    }
    SetName(text);
    return text;
}

bool CPriceAlert::IsTriggered(const char* code) const
{
    if (!code)
        return false;
    switch (m_kind) {
    case PriceAlertAbovePrice:
    case PriceAlertBelowPrice:
        return IsLatestPriceMet(code);
    case PriceAlertPriceAboveAverage:
    case PriceAlertPriceBelowAverage:
        return IsPriceAgainstAverageMet(code);
    case PriceAlertAverageAboveAverage:
        return IsAverageCrossingMet(code);
    // Fires for any code without looking up a price.
    case PriceAlertLatestPrice:
        return true;
    default:
        return false;
    }
}

bool CPriceAlert::IsLatestPriceMet(const char* code) const
{
    const double price = GetLatestPriceForCode(code, nullptr);
    // Written as a negation so that a NaN is refused along with 0 and negative prices.
    if (!(price > 0))
        return false;
    // Equality meets both senses.
    if (m_direction == PriceAlertBelow)
        return m_value >= price;
    if (m_direction == PriceAlertAbove)
        return m_value <= price;
    return false;
}

bool CPriceAlert::IsPriceAgainstAverageMet(const char* code) const
{
    const int period = Period(m_value);
    if (period <= 0)
        return false;
    PDCurvePtr curve(GetCurveForCode(code));
    if (!curve)
        return false;
    PDCurvePtr average = AverageOf(*curve, m_ma1Type, period);
    if (!average)
        return false;
    // The average is a curve of its own, so its last day is read separately and may differ from
    // the price's.
    const Latest price = LatestOf(*curve);
    const Latest mean = LatestOf(*average);
    // A price and an average of different days say nothing about each other.
    if (price.date != mean.date)
        return false;
    // Equal values give 0 and meet neither sense, unlike the test against a price level.
    const int order = ComparePrices(price.value, mean.value);
    if (m_direction == PriceAlertBelow)
        return order < 0;
    if (m_direction == PriceAlertAbove)
        return order > 0;
    return false;
}

bool CPriceAlert::IsAverageCrossingMet(const char* code) const
{
    const int period1 = Period(m_value);
    const int period2 = Period(m_ma2Period);
    if (period1 <= 0 || period2 <= 0)
        return false;
    PDCurvePtr curve(GetCurveForCode(code));
    if (!curve)
        return false;
    PDCurvePtr average1 = AverageOf(*curve, m_ma1Type, period1);
    PDCurvePtr average2 = AverageOf(*curve, m_ma2Type, period2);
    if (!average1 || !average2)
        return false;
    const Latest first = LatestOf(*average1);
    const Latest second = LatestOf(*average2);
    // Only the latest values count, so this holds for as long as average 1 is not below average 2,
    // not just on the day they cross. Equality is enough, and the direction is not consulted.
    return first.date == second.date && ComparePrices(first.value, second.value) >= 0;
}

long CPriceAlert::Write(std::FILE* file) const
{
    // The stored length counts the NUL, so "ABC" is written as 4; an empty name is a length of 0
    // with no bytes after it.
    const int32_t nameLength = m_name.empty() ? 0 : static_cast<int32_t>(m_name.size() + 1);
    const bool written = WriteInt32(file, 0) && WriteInt32(file, nameLength)
        && (nameLength == 0 || WriteBytes(file, m_name.c_str(), static_cast<size_t>(nameLength)))
        && WriteInt32(file, m_direction) && WriteInt32(file, m_kind) && WriteDouble(file, m_value)
        && WriteInt32(file, m_ma1Type) && WriteDouble(file, m_ma2Period) && WriteInt32(file, m_ma2Type)
        && WriteBytes(file, m_reserved.data(), m_reserved.size());
    // The fixed part is six 4-byte integers, two 8-byte doubles and 256 reserved bytes: 24 + 16 +
    // 256 = 296. The name "ABC" makes it 300.
    return written ? 296L + nameLength : 0;
}

long CPriceAlert::Read(std::FILE* file)
{
    int32_t version = 0;
    int32_t nameLength = 0;
    if (ReadInt32(file, &version) != 1 || ReadInt32(file, &nameLength) != 1)
        return 0;
    // A length the writer never makes means the record is damaged: reading on
    // would take the rest of the file out of step.
    if (nameLength < 0 || nameLength > kMaxStoredNameLength)
        return 0;
    // The extra zero byte ends the text even when the stored name has no NUL, which keeps strlen
    // below within the buffer.
    std::vector<char> name(static_cast<size_t>(nameLength) + 1, '\0');
    if (ReadBytes(file, name.data(), static_cast<size_t>(nameLength)) != nameLength)
        return 0;
    // Fields go into a separate alert first, so a record that breaks off leaves this one
    // unchanged.
    CPriceAlert read;
    read.m_name.assign(name.data(), std::strlen(name.data()));
    if (ReadInt32(file, &read.m_direction) != 1 || ReadInt32(file, &read.m_kind) != 1
        || ReadDouble(file, &read.m_value) != 1 || ReadInt32(file, &read.m_ma1Type) != 1
        || ReadDouble(file, &read.m_ma2Period) != 1 || ReadInt32(file, &read.m_ma2Type) != 1
        || ReadBytes(file, read.m_reserved.data(), read.m_reserved.size()) != kReservedSize)
        return 0;
    *this = read;
    return 296L + nameLength;
}
