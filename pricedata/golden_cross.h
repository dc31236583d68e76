#pragma once
// Golden crosses: the days a short moving average crosses a long one.

class CDate;
class CPDCurve;
class CPDElement;

// Fills `buys` (upward crosses) and `sells` (downward crosses) with the day and
// close of each cross on or after `from` (an empty date: all), oldest first, keeping
// the latest `capacity` of each. Average types are 0 simple, 1 linearly weighted,
// 2 exponentially weighted. False when either average cannot be made.
bool GoldenCrossPointsForCPDCurve(const CPDCurve* curve, int type1, int period1, int type2, int period2,
    CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount, const CDate& from);

// The same over plain arrays of `n` weekday numbers and closes (the database's
// securities are searched without making a curve first); `fromDay` is a weekday number.
bool GoldenCrossPointsForSeries(const int* dates, const double* closes, int n, int type1, int period1,
    int type2, int period2, CPDElement* buys, CPDElement* sells, int capacity, int* buyCount, int* sellCount,
    int fromDay);

// The moving average's gradient on the last of `n` closes, in per cent of the
// average's value the day before: 100 x (A[n-1] - A[n-2]) / A[n-2]. False for a
// bad type or period, fewer than period + 1 closes, or an average of 0 the day before.
bool MovingAverageGradient(const double* closes, int n, int type, int period, double* gradient);
