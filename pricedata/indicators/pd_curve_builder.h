#pragma once
// Shared steps of every indicator: the source points within the date limits, a
// result curve sized once and named after its source, and the recipe it keeps.

#include <initializer_list>

#include "pricedata/cpdcurve.h"

// The points of a curve between two dates, as plain arrays.
struct PDSource {
    const int* dates = nullptr;
    const double* values = nullptr;
    int n = 0;
    int offset = 0; // index of dates[0] in the whole curve
};

class PDCurveBuilder {
public:
    static PDSource Range(const CPDCurve& curve, int startDate, int endDate);
    // Range, when the average type is 0..2 and the period fits in it (at least 2).
    static bool Window(
        const CPDCurve& curve, int avgType, int period, int startDate, int endDate, PDSource* src);

    // A curve of `count` points dated src.dates[first .. first + count), with the
    // source's name and code; *values points at its values to fill. Given
    // `dates`, the dates are left for the caller to copy in the same pass as it
    // fills the values: one pass over memory instead of two, which is most of
    // the cost of the simplest indicators.
    static CPDCurve* Make(const CPDCurve& from, PDCurveType type, const PDSource& src, int first, int count,
        double** values, int** dates = nullptr);

    static void SetRecipe(CPDCurve* curve, PDCurveType member, std::initializer_list<double> params,
        int startDate, int endDate);
    static void Describe(CPDCurve* curve, const char* description, const char* shortDescription);

    // Highs and lows of the source days (closes where the database has none), in
    // scratch slots 0 and 1.
    static void HighsAndLows(
        const CPDCurve& curve, const PDSource& src, const double** highs, const double** lows);

    static PDDateArray& Dates(CPDCurve* curve) { return curve->m_dates; }
    static PDValueArray& Values(CPDCurve* curve) { return curve->m_values; }
};

// Ready-made descriptions: "%d day <what>" style texts.
const char* AverageKindName(int avgType);
