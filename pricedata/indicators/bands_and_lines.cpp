// Bands around a moving average, and straight lines over a curve's dates.
#include <cstdio>

#include "pricedata/indicators/pd_curve_builder.h"
#include "pricedata/indicators/series_math.h"

namespace {

// What differs between the two kinds of band, so that Bands can serve both. The callers check that
// width is above 0.
struct BandSpec {
    PDCurveType type;
    const char* name;
    double width; // Bollinger: standard deviations; envelope: per cent or absolute
    bool option; // Bollinger: sample deviation; envelope: absolute offset
};

// The average as head with the upper and lower bands related to it; with
// bandsOnly the upper band is the head.
CPDCurve* Bands(const CPDCurve& from, int avgType, int period, int bandsOnly, const BandSpec& spec,
    int startDate, int endDate)
{
    PDSource src;
    if (!PDCurveBuilder::Window(from, avgType, period, startDate, endDate, &src))
        return nullptr;
    // An average needs a full window: 10 days with a period of 3 give 8 values, the first for the
    // third day, which is why the curves start at offset period - 1.
    int count = src.n - period + 1;
    double *mid = nullptr, *upper = nullptr, *lower = nullptr;
    // Make also hands back the address of the new curve's values, and the code below fills them in
    // through mid, upper and lower.
    CPDCurve* head = PDCurveBuilder::Make(from, spec.type, src, period - 1, count, &mid);
    CPDCurve* up = PDCurveBuilder::Make(from, PDCT_BAND, src, period - 1, count, &upper);
    CPDCurve* low = PDCurveBuilder::Make(from, PDCT_BAND, src, period - 1, count, &lower);
    if (spec.type == PDCT_BOLLINGER_BANDS) {
        // The simple average comes with the deviation's own sums.
        bool simple = avgType == pdseries::kSimple;
        if (!simple)
            pdseries::Average(avgType, src.values, src.n, period, mid);
        // The deviations are put in upper for the moment, which saves a separate buffer.
        pdseries::RollingMeanAndDeviation(
            src.values, src.n, period, simple ? mid : nullptr, upper, spec.option);
        for (int k = 0; k < count; ++k) {
            // upper[k] must be read before it is overwritten. With an average of 10, a deviation
            // of 0.5 and a width of 2 the bands are 11 and 9.
            double w = spec.width * upper[k];
            upper[k] = mid[k] + w;
            lower[k] = mid[k] - w;
        }
    } else {
        pdseries::Average(avgType, src.values, src.n, period, mid);
        for (int k = 0; k < count; ++k) {
            // For an average of 50 and a width of 4, per cent gives 52 and 48, absolute gives 54
            // and 46.
            double w = spec.option ? spec.width : mid[k] * spec.width / 100.0;
            upper[k] = mid[k] + w;
            lower[k] = mid[k] - w;
        }
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s, %d day %s average, %g %s", spec.name, period,
        AverageKindName(avgType), spec.width,
        spec.type == PDCT_BOLLINGER_BANDS ? "standard deviations"
            : spec.option                 ? "either side"
                                          : "per cent");
    PDCurveBuilder::Describe(up, "Upper band", "Upper");
    PDCurveBuilder::Describe(low, "Lower band", "Lower");
    // The average was needed to work out the bands, so it can be dropped only now. The upper band
    // was made as a plain PDCT_BAND and takes over the type of the whole set; its "Upper band"
    // description is replaced below.
    if (bandsOnly) {
        delete head;
        head = up;
        head->SetCurveType(spec.type);
    } else {
        head->AddRelatedCurve(up);
    }
    head->AddRelatedCurve(low);
    PDCurveBuilder::Describe(head, text, spec.name);
    // The order of the numbers is part of the recipe: average type, period, width, bands only,
    // option. Whatever reads it back must use the same order.
    PDCurveBuilder::SetRecipe(head, spec.type,
        { double(avgType), double(period), spec.width, double(bandsOnly != 0), double(spec.option) },
        startDate, endDate);
    return head;
}

// A two-point line over the curve's whole date range.
CPDCurve* FlatLine(const CPDCurve& from, PDCurveType type, double value, const char* format)
{
    if (from.Size() == 0)
        return nullptr;
    // A curve of a single day gives two points on that day. The format must hold exactly one
    // conversion for a double.
    auto* c = new CPDCurve(type, 2);
    c->AddPoint(from.StartDateInt(), value);
    c->AddPoint(from.EndDateInt(), value);
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    PDCurveBuilder::Describe(c, text, text);
    PDCurveBuilder::SetRecipe(c, type, { value }, 0, 0);
    return c;
}

} // namespace

CPDCurve* CPDCurve::BollingerBands(int avgType, int period, double deviations, int bandsOnly,
    bool sampleDeviation, int startDate, int endDate) const
{
    // Written as a negated comparison so that NaN is refused as well as 0 and negative numbers.
    if (!(deviations > 0.0))
        return nullptr;
    BandSpec spec { PDCT_BOLLINGER_BANDS, "Bollinger bands", deviations, sampleDeviation };
    return Bands(*this, avgType, period, bandsOnly, spec, startDate, endDate);
}

CPDCurve* CPDCurve::PriceEnvelopeBands(int avgType, int period, double percent, int bandsOnly,
    bool absoluteOffset, int startDate, int endDate) const
{
    if (!(percent > 0.0))
        return nullptr;
    BandSpec spec { PDCT_ENVELOPE_BANDS, "Price envelope bands", percent, absoluteOffset };
    return Bands(*this, avgType, period, bandsOnly, spec, startDate, endDate);
}

CPDCurve* CPDCurve::HorizontalLine(double value) const
{
    // The number is padded on the right to seven characters, so 5.5 appears as "5.50" followed by
    // three spaces.
    return FlatLine(*this, PDCT_HORIZONTAL_LINE, value, "Horizontal line at %-7.2f");
}

CPDCurve* CPDCurve::StopLossLine(double value) const
{
    return FlatLine(*this, PDCT_STOP_LOSS_LINE, value, "Stop loss at %-7.2f");
}

// The least-squares straight line through the points between the dates, as
// its two end points.
CPDCurve* CPDCurve::LeastSquaresCurveInt(int startDate, int endDate) const
{
    // A line needs two points, so fewer give null.
    PDSource src = PDCurveBuilder::Range(*this, startDate, endDate);
    if (src.n < 2)
        return nullptr;
    // Dates about the first one keep the sums small.
    const double x0 = src.dates[0];
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < src.n; ++i) {
        double x = src.dates[i] - x0, y = src.values[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // Days 100, 101, 102 with values 1, 2, 4 give sx 3, sy 7, sxx 5, sxy 10, so d is 6, the slope
    // 1.5 and the intercept 0.8333; the line runs from 0.8333 to 3.8333. d is 0 when all the
    // points share one day, and the line is then flat at their mean.
    const double n = src.n, d = n * sxx - sx * sx;
    const double slope = d != 0.0 ? (n * sxy - sx * sy) / d : 0.0;
    const double intercept = (sy - slope * sx) / n;
    double* out = nullptr;
    CPDCurve* c = PDCurveBuilder::Make(*this, PDCT_LEAST_SQUARES, src, 0, 2, &out);
    // Make was asked for two points from the start of the range, so the second date has to be set
    // to the last day here.
    PDCurveBuilder::Dates(c)[1] = src.dates[src.n - 1];
    out[0] = intercept;
    out[1] = intercept + slope * (src.dates[src.n - 1] - x0);
    PDCurveBuilder::Describe(c, "Best fit line", "Best fit");
    PDCurveBuilder::SetRecipe(c, PDCT_LEAST_SQUARES, {}, startDate, endDate);
    return c;
}

CPDCurve* CPDCurve::LeastSquaresCurve() const
{
    // Passes 0 for both ends, which the overload taking calendar dates would refuse.
    return LeastSquaresCurveInt(0, 0);
}
