/*
 * Drives the chart indicators from one table, kIndicators, whose rows join an id and a Display
 * setting to a place, a list of stored parameters and a function that makes the curve. Values are
 * read in the row's parameter order and reach the make function as an array, so that order and the
 * indices in the function must change together. AddDefaultIndicators walks the table for a new
 * chart, while the other functions pick a row by id or a parameter by name. A made curve belongs
 * to whoever asked for it until a document or view accepts it.
 */
#include "charts/default_indicators.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "foundation/registry_helpers.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"

namespace {

using Setting = CPreferencesDlg::IntSetting;

using Param = IndicatorParam;

// Truncates toward zero, so a period of 20.9 counts as 20.
int I(double v)
{
    return static_cast<int>(v);
}
// Goes through a signed 64-bit integer because converting a negative double straight to unsigned
// is undefined; a colour read as -1 becomes 0xFFFFFFFF.
uint32_t Colour(double v)
{
    return static_cast<uint32_t>(static_cast<int64_t>(v));
}
// Average types 0, 1, 2 as the averaging curve types the library takes.
bool Averaging(double type, PDCurveType* out)
{
    // On false, *out is left unset and must not be used. The sum needs the three averaging types
    // to follow one another in PDCurveType.
    if (type < 0 || type > 2)
        return false;
    *out = static_cast<PDCurveType>(PDCT_MOVING_AVERAGE + I(type));
    return true;
}

// Accepts null, so a maker can pass on a library result without checking it first. The related
// flag goes to both setters; the two band indicators set it.
void Paint(CPDCurve* curve, uint32_t colour, bool related)
{
    if (!curve)
        return;
    curve->SetColour(colour, related);
    curve->SetStyle(0, related);
}

// Where an indicator goes and whether it needs the chart's view.
enum class Place { MainChart, MainChartWithView, Pane };

// One row of the table. The make function may return null when it has no curve to offer, and its
// callers must expect that.
struct Indicator {
    IndicatorId id;
    // The Display setting that puts it on a new chart; none for the plain average.
    std::optional<Setting> setting;
    // A pane curve goes to the view, the other two kinds to the document. MainChartWithView
    // differs from MainChart in that AddDefaultIndicators skips it when there is no view.
    Place place;
    // The first entry without a name ends the list for reading and writing, so named parameters
    // must come first, without gaps.
    Param params[6];
    // Makes the coloured curve from the main curve and the parameters in order.
    CPDCurve* (*make)(const CPDCurve& main, const double* v, CKelvaneView* view);
};

// Expects colour, range and type in v[0] to v[2]; the library call takes the type before the
// range. A type outside 0 to 2 gives null, and a null suffix leaves the description alone.
CPDCurve* Average(const CPDCurve& main, const double* v, int centred, const char* suffix)
{
    if (v[2] < 0 || v[2] > 2)
        return nullptr;
    CPDCurve* curve = main.GetMovingAverageCurve(I(v[2]), I(v[1]), centred);
    if (curve && suffix)
        curve->AppendToDescription(suffix);
    Paint(curve, Colour(v[0]), false);
    return curve;
}

// Colour first, then a period: the common shape of the pane indicators.
template <CPDCurve* (*Make)(const CPDCurve&, int)>
CPDCurve* Periodic(const CPDCurve& main, const double* v, CKelvaneView*)
{
    // Rows with just a colour, such as Coppock and Ticks, have no second parameter; v[1] is then
    // the zero that ReadIndicatorValues filled in, and their functions ignore it.
    CPDCurve* curve = Make(main, I(v[1]));
    Paint(curve, Colour(v[0]), false);
    return curve;
}

// This and the functions below give library members with differing parameters one common
// signature, which Periodic needs for its template argument.
CPDCurve* Rsi(const CPDCurve& m, int p)
{
    return m.RSICurve(p);
}
CPDCurve* Momentum(const CPDCurve& m, int p)
{
    return m.MomentumCurve(p);
}
CPDCurve* Meisels(const CPDCurve& m, int p)
{
    return m.MeiselsCurve(p);
}
CPDCurve* Roc(const CPDCurve& m, int p)
{
    return m.ROCCurve(p, 0, 0, false);
}
CPDCurve* Volatility(const CPDCurve& m, int p)
{
    return m.Volatility(p);
}
CPDCurve* StdDeviation(const CPDCurve& m, int p)
{
    return m.StdDeviation(p);
}
CPDCurve* Williams(const CPDCurve& m, int p)
{
    return m.WilliamsPercentR(p);
}
CPDCurve* Coppock(const CPDCurve& m, int)
{
    return m.CoppockCurve();
}
CPDCurve* Ticks(const CPDCurve& m, int)
{
    return m.Ticks();
}

CPDCurve* PriceRelative(const CPDCurve& main, const double* v, CKelvaneView*)
{
    // Room for 28 characters and the terminating NUL. The default code is written first, and the
    // registry may then replace it.
    char code[29] = {};
    std::snprintf(code, sizeof code, "%s", kDefaultPriceRelativeCode);
    unsigned long size = sizeof code;
    GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeCode", code, &size);
    // The row's own range is the starting value, and a stored PriceRelativeAverageCurveDays takes
    // its place.
    int days = I(v[1]);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PriceRelativeAverageCurveDays", &days);
    const CPriceDataList* prices = GetPriceDataList();
    // The second security's curve is needed just for the calculation and is released on return.
    // Without a price list or that curve the result is null.
    PDCurvePtr other(prices ? prices->GetCurve(code) : nullptr);
    CPDCurve* curve = other ? main.PriceRelativeCurve(other.get(), false, days) : nullptr;
    Paint(curve, Colour(v[0]), false);
    return curve;
}

// Row order is the order in which a new chart gets its indicators, and the first row also answers
// for an unknown id. Rows without a setting are skipped for new charts and serve the lookups by id
// or name. The lambdas must capture nothing, since they are stored as plain function pointers.
const Indicator kIndicators[] = {
    { IndicatorId::MovingAverage1, CPreferencesDlg::kDisplayMovingAvg1, Place::MainChart,
        { { "MovingAverage1Colour", 0x00FF00 }, { "MovingAverage1Range", 40 }, { "MovingAverage1Type", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) { return Average(m, v, 0, " (MA1)"); } },
    { IndicatorId::MovingAverage2, CPreferencesDlg::kDisplayMovingAvg2, Place::MainChart,
        { { "MovingAverage2Colour", 0xFF0000 }, { "MovingAverage2Range", 60 }, { "MovingAverage2Type", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) { return Average(m, v, 0, " (MA2)"); } },
    { IndicatorId::CentredAverage, CPreferencesDlg::kDisplayCentredAvg1, Place::MainChart,
        { { "CentredAverageColour", 0x0000FF }, { "CentredAverageRange", 21 }, { "CentredAverageType", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) { return Average(m, v, 1, nullptr); } },
    { IndicatorId::BestFitLine, CPreferencesDlg::kDisplayBestFitLine, Place::MainChart,
        { { "BestFitLineColour", 0x0000FF }, { "BestFitLineDisplayedRange", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            CPDCurve* curve = m.LeastSquaresCurve();
            Paint(curve, Colour(v[0]), false);
            return curve;
        } },
    { IndicatorId::GapCurve, CPreferencesDlg::kDisplayGapCurve, Place::Pane,
        { { "GapCurveColour", 0x0000FF }, { "GapCurveRange1", 30 }, { "GapCurveRange2", 90 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            // With the defaults this asks for GapCurve(30, 90).
            CPDCurve* curve = m.GapCurve(I(v[1]), I(v[2]));
            Paint(curve, Colour(v[0]), false);
            return curve;
        } },
    { IndicatorId::RSI, CPreferencesDlg::kDisplayRSI, Place::Pane, { { "RSIColour", 0x0000FF }, { "RSIRange", 21 } },
        Periodic<Rsi> },
    { IndicatorId::Momentum, CPreferencesDlg::kDisplayMomentum, Place::Pane,
        { { "MomentumColour", 0x0000C8 }, { "MomentumRange", 21 } }, Periodic<Momentum> },
    { IndicatorId::Meisels, CPreferencesDlg::kDisplayMeisels, Place::Pane,
        { { "MeiselsColour", 0x00FFFF }, { "MeiselsRange", 21 } }, Periodic<Meisels> },
    { IndicatorId::ROC, CPreferencesDlg::kDisplayROC, Place::Pane, { { "ROCColour", 0x00FFFF }, { "ROCRange", 14 } },
        Periodic<Roc> },
    { IndicatorId::MACD, CPreferencesDlg::kDisplayMACD, Place::Pane,
        { { "MACDColour", 0x00FF00 }, { "MACDSigColour", 0x0000FF }, { "MACDAvg1Range", 12 },
            { "MACDAvg2Range", 26 }, { "MACDAvg3Range", 9 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            // The parameters list the two colours first, but the library takes them last: the
            // defaults give ranges 12, 26 and 9, then the colours. The curve is coloured by that
            // call, so no Paint follows.
            return m.MACD(I(v[2]), I(v[3]), I(v[4]), Colour(v[0]), Colour(v[1]));
        } },
    { IndicatorId::PriceRelative, CPreferencesDlg::kDisplayPriceRelativeChart, Place::Pane,
        { { "PriceRelativeColour", 0x0000FF }, { "PriceRelativeAvgRange", 0 } }, PriceRelative },
    { IndicatorId::Stochastic, CPreferencesDlg::kDisplayStochastic, Place::Pane,
        { { "StochasticsKColour", 0x00FF00 }, { "StochasticsDColour", 0x0000FF }, { "StochasticsKRange", 14 },
            { "StochasticsDRange", 3 }, { "StochasticsSlowStoch", 1 }, { "StochasticsAvgType", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) -> CPDCurve* {
            PDCurveType averaging;
            // Must come before the curve is made, because averaging has no value when the type is
            // out of range.
            if (!Averaging(v[5], &averaging))
                return nullptr;
            return m.StochasticCurve(I(v[2]), I(v[3]), I(v[4]), averaging, Colour(v[0]), Colour(v[1]));
        } },
    { IndicatorId::OBOS, CPreferencesDlg::kDisplayOBOS, Place::Pane,
        { { "OBOSColour", 0x0000FF }, { "OBOSRange", 21 }, { "OBOSAverageType", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) -> CPDCurve* {
            PDCurveType averaging;
            if (!Averaging(v[2], &averaging))
                return nullptr;
            // The range is v[1] and the type v[2], checked above; the default type 0 gives
            // PDCT_MOVING_AVERAGE itself.
            CPDCurve* curve = m.OBOSCurve(I(v[1]), averaging);
            Paint(curve, Colour(v[0]), false);
            return curve;
        } },
    { IndicatorId::PointAndFigure, CPreferencesDlg::kDisplayPointAndFigure, Place::Pane,
        { { "PAndFCurveColour", 0xFF8080 }, { "PAndFCurveRange1", 4, true }, { "PAndFCurveRange2", 3 } },
        [](const CPDCurve& m, const double* v, CKelvaneView* view) {
            // MakeIndicatorCurve passes its view argument straight through, so a null view has to
            // be accepted here.
            if (view)
                view->SetFullRange();
            // v[2] is used twice and must be the same both times: once to work out a box size for
            // 60 columns, once to build the figure with that box.
            CPDCurve* curve = m.PointAndFigure(m.PointAndFigureBoxSizeToGiveColumns(I(v[2]), 60), I(v[2]));
            Paint(curve, Colour(v[0]), false);
            return curve;
        } },
    { IndicatorId::Volatility, CPreferencesDlg::kDisplayVolatility, Place::Pane,
        { { "VolatilityColour", 0x0000FF }, { "VolatilityPeriod", 20 } }, Periodic<Volatility> },
    { IndicatorId::BollingerBands, CPreferencesDlg::kDisplayBollinger, Place::MainChartWithView,
        { { "BollingerBandsColour", 0x00C800 }, { "BollingerBandsPeriod", 20 },
            { "BollingerBandsNumStdDeviations", 2, true }, { "BollingerBandsAverageType", 0 },
            { "BollingerBandsBandsOnly", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            // The defaults give BollingerBands(0, 20, 2.0, false, false). v[2] is passed without
            // I(), so a setting of 2.5 deviations keeps its fraction, and the bands-only flag
            // counts as set at exactly 1.
            CPDCurve* curve = m.BollingerBands(I(v[3]), I(v[1]), v[2], v[4] == 1, false);
            Paint(curve, Colour(v[0]), true);
            return curve;
        } },
    { IndicatorId::PriceEnvelopeBands, CPreferencesDlg::kDisplayPriceEnvelope, Place::MainChartWithView,
        { { "PriceEnvelopeBandsColour", 0x007F00 }, { "PriceEnvelopeBandsPeriod", 20 },
            { "PriceEnvelopeBandsPercentFromCentre", 3, true }, { "PriceEnvelopeBandsAverageType", 0 },
            { "PriceEnvelopeBandsBandsOnly", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            // Takes its values in the same order as the Bollinger row: type 0, period 20 and 3.0
            // percent by default. The percentage keeps its fraction too.
            CPDCurve* curve = m.PriceEnvelopeBands(I(v[3]), I(v[1]), v[2], v[4] == 1, false);
            Paint(curve, Colour(v[0]), true);
            return curve;
        } },
    { IndicatorId::StdDeviation, CPreferencesDlg::kDisplayStdDev, Place::Pane,
        { { "StdDeviationColour", 0xFFFFFF }, { "StdDeviationPeriod", 20 } }, Periodic<StdDeviation> },
    { IndicatorId::Coppock, CPreferencesDlg::kDisplayCoppock, Place::Pane, { { "CoppockCurveColour", 0x00FF00 } },
        Periodic<Coppock> },
    { IndicatorId::WilliamsPercentR, CPreferencesDlg::kDisplayWilliams, Place::Pane,
        { { "WilliamsPercentRColour", 0x000A96 }, { "WilliamsPercentRRange", 20 } }, Periodic<Williams> },
    { IndicatorId::Ticks, CPreferencesDlg::kDisplayTicks, Place::Pane, { { "TicksColour", 0x0050B4 } }, Periodic<Ticks> },
    { IndicatorId::Trix, CPreferencesDlg::kDisplayTrix, Place::Pane,
        { { "TrixColour", 0x00FF00 }, { "TrixSignalColour", 0x0000FF }, { "TrixRange", 26 },
            { "TrixSignalRange", 9 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) {
            CPDCurve* curve = m.Trix(I(v[2]), I(v[3]));
            Paint(curve, Colour(v[0]), false);
            // The signal line hangs on the main curve as its related curve. Paint was told to
            // leave related curves out, so the signal gets its own colour and style here.
            if (CPDCurve* signal = curve ? curve->GetRelatedCurve() : nullptr) {
                signal->SetColour(Colour(v[1]), false);
                signal->SetStyle(2, false);
            }
            return curve;
        } },
    { IndicatorId::Volume, CPreferencesDlg::kDisplayVolume, Place::Pane, { { "VolumeColour", 0x00B400 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) -> CPDCurve* {
            const CPriceDataList* prices = GetPriceDataList();
            PDCurvePtr volume(prices ? prices->GetVolumeCurve(m.GetCode()) : nullptr);
            // A security without volume, or with no value above zero, gives null, so
            // AddDefaultIndicators adds no pane for it.
            if (!volume || volume->MaxPrice() <= 0)
                return nullptr;
            Paint(volume.get(), Colour(v[0]), false);
            // Gives up ownership, otherwise the smart pointer would delete the curve the caller
            // receives.
            return volume.release();
        } },
    { IndicatorId::MovingAverage, std::nullopt, Place::MainChart,
        { { "MovingAverageColour", 0x0000FF }, { "MovingAverageRange", 20 }, { "MovingAverageType", 0 } },
        [](const CPDCurve& m, const double* v, CKelvaneView*) { return Average(m, v, 0, nullptr); } },
    // Another security's curve comes from the database, not from the main curve.
    { IndicatorId::OtherSecurity, std::nullopt, Place::MainChart,
        { { "AddCurveColour", 0x0000FF }, { "AddCurveRebase", 1 } },
        [](const CPDCurve&, const double*, CKelvaneView*) -> CPDCurve* { return nullptr; } },
};

// An id without a row gives the first row, so callers need no check. The reference stays valid
// because the table is static.
const Indicator& Row(IndicatorId id)
{
    for (const Indicator& row : kIndicators)
        if (row.id == id)
            return row;
    return kIndicators[0];
}

} // namespace

void AddDefaultIndicators(CKelvaneDoc* doc, CKelvaneView* view)
{
    const CPDCurve* main = doc ? doc->GetCurve(0) : nullptr;
    if (!main)
        return;
    for (const Indicator& row : kIndicators) {
        // Skips rows without a setting, rows switched off and, when there is no view, rows that
        // need one. The use of view for pane curves further down relies on this test.
        if (!row.setting || !thePreferences.Get(*row.setting) || (row.place != Place::MainChart && !view))
            continue;
        const IndicatorValues values = ReadIndicatorValues(row.id);
        CPDCurve* curve = row.make(*main, values.data(), view);
        // Null is an ordinary outcome, such as a bad average type or missing volume, and the
        // remaining rows still get their turn.
        if (!curve)
            continue;
        // A negative result means the curve was not taken over, so it is deleted here. After any
        // other result it must not be touched.
        int added = row.place == Place::Pane ? view->AddPaneCurve(curve) : doc->AddCurve(curve);
        if (added < 0)
            CPDCurve::DeletePDCurve(curve);
    }
}

IndicatorValues ReadIndicatorValues(IndicatorId id)
{
    // Starts at zero, so places beyond the row's named parameters hold 0 and not leftovers.
    IndicatorValues values {};
    const Indicator& row = Row(id);
    for (std::size_t i = 0; i < values.size() && row.params[i].name; ++i)
        values[i] = ReadIndicatorParam(row.params[i]);
    return values;
}

void WriteIndicatorValues(IndicatorId id, const IndicatorValues& values)
{
    const Indicator& row = Row(id);
    // Stops where ReadIndicatorValues stops; values beyond the named parameters are ignored.
    for (std::size_t i = 0; i < values.size() && row.params[i].name; ++i)
        WriteIndicatorParam(row.params[i], values[i]);
}

// Makes the curve whether or not its Display setting is on. The caller owns the result, which may
// be null, and values must be in the row's parameter order.
CPDCurve* MakeIndicatorCurve(IndicatorId id, const CPDCurve& main, const IndicatorValues& values, CKelvaneView* view)
{
    return Row(id).make(main, values.data(), view);
}

bool IsPaneIndicator(IndicatorId id)
{
    return Row(id).place == Place::Pane;
}

// Compares names exactly, case included, and takes the first match, so a name must be used once in
// the table. When nothing matches, *param is left unchanged.
bool FindIndicatorParam(const char* name, IndicatorParam* param)
{
    for (const Indicator& row : kIndicators)
        for (const Param& p : row.params)
            if (p.name && std::strcmp(p.name, name) == 0) {
                *param = p;
                return true;
            }
    return false;
}

double ReadIndicatorParam(const IndicatorParam& param)
{
    // The default is placed in the variable before the registry is asked. The type must agree with
    // the one WriteIndicatorParam stores, which the same isFloat flag decides.
    if (param.isFloat) {
        float value = static_cast<float>(param.defaultValue);
        GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, param.name, &value);
        return value;
    }
    int value = static_cast<int>(param.defaultValue);
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, param.name, &value);
    return value;
}

bool WriteIndicatorParam(const IndicatorParam& param, double value)
{
    // An integer parameter loses its fraction: 2.7 is stored as 2, while a float parameter keeps
    // 2.5 as it is.
    const long written = param.isFloat
        ? SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, param.name, static_cast<float>(value))
        : SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, param.name, static_cast<int>(value));
    return written == ERROR_SUCCESS;
}
