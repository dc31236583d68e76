#include "charts/default_indicators.h"

#include <initializer_list>

#include "app/preferences_dlg.h"
#include "app/settings_table.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "foundation/registry_helpers.h"

namespace {

// One registry parameter of an indicator and its default.
struct Param {
    const char* name;
    int defaultValue;
};

int ReadParam(const Param& p)
{
    int value = p.defaultValue;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, p.name, &value);
    return value;
}

// A main-chart curve computed from the main curve and given colour and style 0.
void AddMainChartCurve(CKelvaneDoc* doc, CPDCurve* curve, int colour)
{
    if (!curve)
        return;
    curve->SetColour(static_cast<uint32_t>(colour), false);
    curve->SetStyle(0, false);
    if (doc->AddCurve(curve) < 0)
        CPDCurve::DeletePDCurve(curve);
}

// The three moving averages: colour, range, type, centred flag, description suffix.
struct AverageRow {
    CPreferencesDlg::IntSetting setting;
    Param colour, range, type;
    int centred;
    const char* suffix;
};

constexpr AverageRow kAverages[] = {
    { CPreferencesDlg::kDisplayMovingAvg1, { "MovingAverage1Colour", 0x00FF00 },
        { "MovingAverage1Range", 40 }, { "MovingAverage1Type", 0 }, 0, " (MA1)" },
    { CPreferencesDlg::kDisplayMovingAvg2, { "MovingAverage2Colour", 0xFF0000 },
        { "MovingAverage2Range", 60 }, { "MovingAverage2Type", 0 }, 0, " (MA2)" },
    { CPreferencesDlg::kDisplayCentredAvg1, { "CentredAverageColour", 0x0000FF },
        { "CentredAverageRange", 21 }, { "CentredAverageType", 0 }, 1, nullptr },
};

void AddAverage(CKelvaneDoc* doc, const CPDCurve& main, const AverageRow& row)
{
    int colour = ReadParam(row.colour);
    int range = ReadParam(row.range);
    int type = ReadParam(row.type);
    if (type < 0 || type > 2)
        return;
    CPDCurve* curve = main.GetMovingAverageCurve(type, range, row.centred);
    if (curve && row.suffix)
        curve->AppendToDescription(row.suffix);
    AddMainChartCurve(doc, curve, colour);
}

} // namespace

void AddDefaultIndicators(CKelvaneDoc* doc, CKelvaneView* /*view*/)
{
    const CPDCurve* main = doc ? doc->GetCurve(0) : nullptr;
    if (!main)
        return;
    for (const AverageRow& row : kAverages)
        if (thePreferences.Get(row.setting))
            AddAverage(doc, *main, row);
    if (thePreferences.GetDisplayBestFitLine())
        AddMainChartCurve(doc, main->LeastSquaresCurve(), ReadParam({ "BestFitLineColour", 0x0000FF }));
}
