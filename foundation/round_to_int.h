#pragma once
// Rounds to the nearest int, halves away from zero (2.5 -> 3, -2.5 -> -3).
// Values beyond the int range give its nearest end; NaN gives 0.

int RoundToInt(double x);
