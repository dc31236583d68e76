/*
 * Turns a price alert into curves on its chart. The alert's kind chooses a horizontal line or one
 * or two moving averages, all made from the main curve; Add then styles each one, hands it to the
 * document and returns 1 or 0 for the sum.
 */
#include "monitoring/alert_chart_curves.h"

#include <cmath>
#include <cstdio>

#include "charts/chart_series.h"
#include "charts/kelvane_doc.h"
#include "monitoring/price_alert.h"
#include "shell/colour_value.h"

namespace {

constexpr ColourValue kAlertColour = MakeColourValue(255, 0, 0);
constexpr ColourValue kSecondAverageColour = MakeColourValue(0x64, 0x64, 0xFF);
constexpr int kAlertCurveStyle = 2;

int Add(CKelvaneDoc& doc, CPDCurve* made, ColourValue colour)
{
    // Holds the curve until the document has accepted it, so that a refused one is freed on
    // return.
    PDCurvePtr curve(made);
    if (!curve)
        return 0;
    curve->SetColour(colour, true);
    curve->SetStyle(kAlertCurveStyle, true);
    if (doc.AddCurve(curve.get()) < 0)
        return 0;
    // The document has the curve now; without this it would be destroyed here as well.
    curve.release();
    return 1;
}

CPDCurve* Average(const CPDCurve& main, int type, double period)
{
    // The fraction is cut, not rounded: 20.9 gives a period of 20.
    return main.GetMovingAverageCurve(type, static_cast<int>(std::trunc(period)), 0);
}

} // namespace

int AddAlertCurves(CKelvaneDoc& doc, const CPriceAlert& alert)
{
    const CPDCurve* main = doc.GetCurve(0);
    if (!main)
        return 0;
    switch (alert.GetKind()) {
    case PriceAlertAbovePrice:
    case PriceAlertBelowPrice: {
        CPDCurve* line = main->HorizontalLine(alert.GetValue());
        if (line) {
            char description[64];
            std::snprintf(description, sizeof description, "Indicates alert value %-7.2f", alert.GetValue());
            line->SetDescription(description);
        }
        return Add(doc, line, kAlertColour);
    }
    case PriceAlertPriceAboveAverage:
    case PriceAlertPriceBelowAverage:
        // For these two kinds the alert's value is the average's period, not a price.
        return Add(doc, Average(*main, alert.GetMA1Type(), alert.GetValue()), kAlertColour);
    case PriceAlertAverageAboveAverage:
        return Add(doc, Average(*main, alert.GetMA1Type(), alert.GetValue()), kAlertColour)
            + Add(doc, Average(*main, alert.GetMA2Type(), alert.GetMA2Period()), kSecondAverageColour);
    default:
        return 0;
    }
}
