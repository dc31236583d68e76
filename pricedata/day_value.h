#pragma once
// Whether a day has a value: an open, high, low or volume of 0 means the day
// has none (a close-only day), and so does a curve read past its end. Lists,
// drawing and scaling all leave such a day's value out by this one rule.

inline bool HasDayValue(double value)
{
    return value != 0.0;
}
