/*
 * Describes the editable default settings of each chart indicator in one table and moves their
 * values between the registry and an editing page. An IndicatorDefaults object loads one row's
 * values when it is made, gives them out as text, accepts edits after checking them, and writes
 * them back on Save. It keeps a second copy of what it loaded, so that Save can tell edited values
 * from untouched ones and leave the latter to whatever the registry holds by then.
 */
#include "app/indicator_defaults.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charts/default_indicators.h"
#include "charts/indicator_help.h"
#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

using K = ParamKind;
using P = CPreferencesDlg;

// Periods as the chart's parameter windows offer them when no chart is open.
constexpr double kShortPeriods = 364;
constexpr double kAveragePeriods = 729;
constexpr double kBandPeriods = 1000;
// 26 characters and the terminating null; the loading buffer and the check in Take share this
// limit.
constexpr unsigned long kCodeCapacity = 27;

// The price-relative period the chart command last used, which a new chart prefers.
constexpr const char* kPriceRelativeCurveDays = "PriceRelativeAverageCurveDays";
constexpr const char* kPriceRelativeCode = "PriceRelativeCode";

IndicatorField Colour(const char* name, const char* label = "Colour")
{
    return { name, label, K::Colour };
}
// The lower limit is 2 days. Rows that need another one write the field out themselves, such as 0
// for the price relative's average or 1 for the reversal multiple.
IndicatorField Period(const char* name, const char* label = "Period (days)", double high = kShortPeriods)
{
    return { name, label, K::Period, 2, high };
}
IndicatorField AverageType(const char* name)
{
    return { name, "Average type", K::AverageType, 0, 2 };
}

// Builds the whole table. The lambdas cover the shapes that several indicators share, and rows
// with a shape of their own are written out. The field names are also the names under which the
// values are stored, so renaming one would cut the user off from the value already saved.
std::vector<IndicatorRow> MakeRows()
{
    // The kind is a parameter because the centred average takes only odd periods, while the others
    // take any whole number in range.
    const auto average = [](const char* label, P::IntSetting display, const char* caption, const char* colour,
                             const char* period, const char* type, K kind) {
        return IndicatorRow { label, display, caption,
            { Colour(colour), { period, "Period (days)", kind, 2, kAveragePeriods }, AverageType(type) },
            indicatorhelp::kIndex };
    };
    const auto single = [](const char* label, P::IntSetting display, const char* caption, const char* colour,
                            const char* period) {
        return IndicatorRow { label, display, caption, { Colour(colour), Period(period) },
            indicatorhelp::kIndex };
    };
    const auto colourOnly = [](const char* label, P::IntSetting display, const char* caption,
                                const char* colour, const char* help) {
        return IndicatorRow { label, display, caption, { Colour(colour) }, help };
    };
    // Gives no help entry, so that member keeps its default.
    const auto bands = [](const char* label, P::IntSetting display, const char* caption, const char* colour,
                           const char* period, const char* value, const char* valueLabel, const char* type,
                           const char* bandsOnly) {
        return IndicatorRow { label, display, caption,
            { Colour(colour), Period(period, "Period (days)", kBandPeriods),
                { value, valueLabel, K::Real, 0.01, 50 }, AverageType(type),
                { bandsOnly, "Display bands only (not the central moving average)", K::Flag } } };
    };
    // Golden Cross has an empty field list: FieldCount gives 0 for it, and Save has nothing to
    // write.
    return {
        average("Moving average 1", P::kDisplayMovingAvg1, "Moving Average", "MovingAverage1Colour",
            "MovingAverage1Range", "MovingAverage1Type", K::Period),
        average("Moving average 2", P::kDisplayMovingAvg2, "Moving Average", "MovingAverage2Colour",
            "MovingAverage2Range", "MovingAverage2Type", K::Period),
        average("Centred average ", P::kDisplayCentredAvg1, "Centred Average", "CentredAverageColour",
            "CentredAverageRange", "CentredAverageType", K::OddPeriod),
        colourOnly("Best fit line", P::kDisplayBestFitLine, "Best Fit Line", "BestFitLineColour",
            indicatorhelp::kBestFitLine),
        { "Gap curve", P::kDisplayGapCurve, "Gap Curve",
            { Colour("GapCurveColour"), Period("GapCurveRange1", "Moving average 1 range"),
                Period("GapCurveRange2", "Moving average 2 range") } },
        single("RSI", P::kDisplayRSI, "RSI", "RSIColour", "RSIRange"),
        single("Meisels", P::kDisplayMeisels, "Meisels", "MeiselsColour", "MeiselsRange"),
        single("Momentum", P::kDisplayMomentum, "Momentum", "MomentumColour", "MomentumRange"),
        single("Rate of change (ROC)", P::kDisplayROC, "Rate of Change (ROC)", "ROCColour", "ROCRange"),
        { "MACD", P::kDisplayMACD, "MACD",
            { Colour("MACDColour", "MACD curve colour"), Colour("MACDSigColour", "Signal curve colour"),
                Period("MACDAvg1Range", "1st moving average (days)"),
                Period("MACDAvg2Range", "2nd moving average (days)"),
                Period("MACDAvg3Range", "Signal curve days") },
            indicatorhelp::kIndex },
        { "Price relative chart", P::kDisplayPriceRelativeChart, "Price Relative",
            { Colour("PriceRelativeColour"),
                { "PriceRelativeAvgRange", "Moving average (days, 0 none)", K::Period, 0, kShortPeriods },
                { kPriceRelativeCode, "Compared with (code)", K::Code } },
            indicatorhelp::kIndex },
        { "Stochastic", P::kDisplayStochastic, "Stochastics",
            { Colour("StochasticsKColour", "%K colour"), Colour("StochasticsDColour", "%D colour"),
                Period("StochasticsKRange", "%K moving average period"),
                Period("StochasticsDRange", "%D moving average period"),
                { "StochasticsSlowStoch", "Slow stochastics", K::Flag },
                AverageType("StochasticsAvgType") } },
        average("OBOS", P::kDisplayOBOS, "OBOS", "OBOSColour", "OBOSRange", "OBOSAverageType", K::Period),
        { "Point and figure", P::kDisplayPointAndFigure, "Point & Figure",
            { Colour("PAndFCurveColour"),
                { "PAndFCurveRange1", "Box size is automatically calculated when default chart",
                    K::FixedReal },
                { "PAndFCurveRange2", "Reversal multiple", K::Period, 1, kShortPeriods } } },
        single("Volatility", P::kDisplayVolatility, "Volatility", "VolatilityColour", "VolatilityPeriod"),
        bands("Bollinger bands", P::kDisplayBollinger, "Bollinger Bands", "BollingerBandsColour",
            "BollingerBandsPeriod", "BollingerBandsNumStdDeviations", "Number of standard deviations",
            "BollingerBandsAverageType", "BollingerBandsBandsOnly"),
        bands("Price envelope bands", P::kDisplayPriceEnvelope, "Price Envelope Bands",
            "PriceEnvelopeBandsColour", "PriceEnvelopeBandsPeriod", "PriceEnvelopeBandsPercentFromCentre",
            "Percent boundary", "PriceEnvelopeBandsAverageType", "PriceEnvelopeBandsBandsOnly"),
        single("Standard deviation", P::kDisplayStdDev, "Standard Deviation", "StdDeviationColour",
            "StdDeviationPeriod"),
        colourOnly("Coppock", P::kDisplayCoppock, "Coppock", "CoppockCurveColour", indicatorhelp::kCoppock),
        single("Williams %R", P::kDisplayWilliams, "Williams %R", "WilliamsPercentRColour",
            "WilliamsPercentRRange"),
        colourOnly("Single increment curve", P::kDisplayTicks, "Ticks", "TicksColour", indicatorhelp::kTicks),
        { "TRIX", P::kDisplayTrix, "TRIX",
            { Colour("TrixColour", "TRIX curve colour"), Colour("TrixSignalColour", "Signal curve colour"),
                Period("TrixRange", "Moving average days"), Period("TrixSignalRange", "Signal curve days") },
            indicatorhelp::kIndex },
        { "Golden Cross", P::kDisplayGoldenCross, nullptr, {} },
        colourOnly("Volume", P::kDisplayVolume, "Volume", "VolumeColour", indicatorhelp::kVolume),
    };
}

// The field's stored value as the charts describe it; a value they do not read is a whole number.
IndicatorParam ParamOf(const IndicatorField& field)
{
    IndicatorParam param { field.name, 0 };
    FindIndicatorParam(field.name, &param);
    return param;
}

// Accepts the text only if all of it is one finite number, with spaces allowed around it: " 12 "
// gives 12, while "12a" and an empty text are refused. *value is written even on failure, so it
// counts only when the result is true.
bool ParseNumber(const std::string& text, double* value)
{
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    *value = std::strtod(begin, &end);
    // strtod leaves end at the start when it finds no number at all.
    if (end == begin)
        return false;
    while (*end == ' ')
        ++end;
    // Refuses left-over characters, and also "inf", "nan" and overflowing input such as "1e999",
    // which strtod itself accepts.
    return *end == '\0' && std::isfinite(*value);
}

std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const std::vector<IndicatorRow>& IndicatorRows()
{
    // Built on the first call and kept to the end of the program, so references to the rows stay
    // valid.
    static const std::vector<IndicatorRow> rows = MakeRows();
    return rows;
}

// Goes by the display setting and not by the label, so a change of wording does not affect the
// answer.
bool IsMainChartCurve(const IndicatorRow& row)
{
    for (P::IntSetting onPrice : { P::kDisplayMovingAvg1, P::kDisplayMovingAvg2, P::kDisplayCentredAvg1,
             P::kDisplayBestFitLine, P::kDisplayBollinger, P::kDisplayPriceEnvelope, P::kDisplayGoldenCross })
        if (row.display == onPrice)
            return true;
    return false;
}

IndicatorDefaults::IndicatorDefaults(const IndicatorRow& row)
    : m_row(row)
{
    for (int i = 0; i < FieldCount(); ++i) {
        const IndicatorField& field = m_row.fields[i];
        if (field.kind == K::Code) {
            char code[kCodeCapacity] = {};
            // The default goes in first because the result of the registry read below is not
            // checked.
            std::snprintf(code, sizeof code, "%s", kDefaultPriceRelativeCode);
            unsigned long size = sizeof code;
            GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, field.name, code, &size);
            m_code = code;
            continue;
        }
        m_numbers[i] = ReadIndicatorParam(ParamOf(field));
        // A new chart takes the period the price-relative command used last.
        if (std::strcmp(field.name, "PriceRelativeAvgRange") == 0) {
            int days = 0;
            // Replaces the number only if the command has stored a period; otherwise the
            // indicator's own value stays.
            if (GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kPriceRelativeCurveDays, &days)
                == ERROR_SUCCESS)
                m_numbers[i] = days;
        }
    }
    // Taken after the price-relative override, so that the override does not pass for an edit:
    // with 30 stored and 50 last used, both copies hold 50 until the user changes the number.
    m_readNumbers = m_numbers;
    m_readCode = m_code;
}

// A value not edited here that the registry holds: another program may have
// stored it since the window read it.
bool IndicatorDefaults::Keeps(int index) const
{
    const IndicatorField& field = m_row.fields[index];
    // Exact comparison of the doubles is right here, since an untouched number is a plain copy of
    // the one read.
    const bool edited
        = field.kind == K::Code ? m_code != m_readCode : m_numbers[index] != m_readNumbers[index];
    unsigned long size = 0;
    // The null buffer asks only whether the value exists. An unedited value that is absent from
    // the registry is not kept, so Save writes the default shown on the page.
    return !edited
        && GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, field.name, nullptr, &size) == ERROR_SUCCESS;
}

int IndicatorDefaults::FieldCount() const
{
    int count = 0;
    // Fields are filled from the front, and the first one without a name ends them. The size is
    // tested first so that a full row is not read past its end.
    while (count < static_cast<int>(m_row.fields.size()) && m_row.fields[count].name)
        ++count;
    return count;
}

// Real values show two decimals, so 2 appears as "2.00"; all other numbers show none.
std::string IndicatorDefaults::Shown(int index) const
{
    switch (m_row.fields[index].kind) {
    case K::Code:
        return m_code;
    case K::Real:
        return Formatted("%.2f", m_numbers[index]);
    case K::FixedReal:
        // Cut before formatting because "%.0f" alone would round: 2.7 is shown as "2", not "3".
        return Formatted("%.0f", std::trunc(m_numbers[index]));
    default:
        return Formatted("%.0f", m_numbers[index]);
    }
}

// Stores the value without the checks of Take, so the caller must pass one that suits the field. A
// value different from the one read counts as an edit.
void IndicatorDefaults::SetNumber(int index, double value)
{
    m_numbers[index] = value;
}

// Checks the text against the field's kind and limits and stores it only if it passes. On failure
// the earlier value stays and *error gets a message naming the field, so error must not be null;
// on success it is left untouched.
bool IndicatorDefaults::Take(int index, const std::string& text, std::string* error)
{
    const IndicatorField& field = m_row.fields[index];
    if (field.kind == K::Code) {
        // A code of 27 characters would leave no room for the terminating null when it is loaded
        // again.
        if (text.empty() || text.size() >= kCodeCapacity) {
            *error = std::string(field.label) + ": give a code of 1 to 26 characters.";
            return false;
        }
        m_code = text;
        return true;
    }
    // Every numeric kind except Real must be a whole number, which includes colours and flags.
    const bool whole = field.kind != K::Real;
    double value = 0;
    const bool number = ParseNumber(text, &value);
    // Both limits are themselves allowed. For the centred average, with limits 2 and 729, "21"
    // passes, "20" fails the odd test and "21.5" fails the whole-number test; the smallest period
    // accepted is 3. If the text was no number, the other tests are not reached.
    const bool fits = number && value >= field.low && value <= field.high
        && (!whole || value == std::trunc(value)) && (field.kind != K::OddPeriod || std::fmod(value, 2) != 0);
    if (!fits) {
        // The limits are printed in the same form as the values: "a whole number from 2 to 364",
        // but "a number from 0.01 to 50.00".
        const char* what = field.kind == K::OddPeriod ? "an odd whole number"
            : whole                                   ? "a whole number"
                                                      : "a number";
        *error = std::string(field.label) + ": give " + what + " from "
            + Formatted(whole ? "%.0f" : "%.2f", field.low) + " to "
            + Formatted(whole ? "%.0f" : "%.2f", field.high) + ".";
        return false;
    }
    m_numbers[index] = value;
    return true;
}

// Tries every field even after one fails, and gives true only if all the writes succeeded. Skipped
// fields do not count as failures. The copies of the values read are not renewed, so a second Save
// writes the edited fields again.
bool IndicatorDefaults::Save() const
{
    bool saved = true;
    for (int i = 0; i < FieldCount(); ++i) {
        const IndicatorField& field = m_row.fields[i];
        // A FixedReal is shown on the page but never written back. Keeps protects a value that
        // another program stored while this page was open.
        if (field.kind == K::FixedReal || Keeps(i))
            continue;
        if (field.kind == K::Code) {
            saved &= SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, field.name, m_code.c_str())
                == ERROR_SUCCESS;
            continue;
        }
        saved &= WriteIndicatorParam(ParamOf(field), m_numbers[i]);
        // The period the page shows is the one a new chart uses: both values take it.
        int days = 0;
        // The read only tests that the command's value exists, and days is not used further. The
        // value is updated but never created here. Without this step the constructor would load
        // the command's old period next time, and the user's edit would seem lost.
        if (std::strcmp(field.name, "PriceRelativeAvgRange") == 0
            && GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kPriceRelativeCurveDays, &days)
                == ERROR_SUCCESS)
            saved &= SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kPriceRelativeCurveDays,
                         static_cast<int>(m_numbers[i]))
                == ERROR_SUCCESS;
    }
    return saved;
}
