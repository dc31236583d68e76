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
