#pragma once
// Colours for curves the user adds: random, of a chosen lightness, and never
// almost the same as the one given just before.

// Kinds of colour: light components 50..254, mid 127..254, dark 0..127; any
// other kind takes 0..255. Colours are 0x00BBGGRR.
enum CurveColourKind { kLightCurveColour = 1, kMidCurveColour = 2, kDarkCurveColour = 3 };

// A packed value closer than 50 to the last colour has its components rotated.
int NextRandomCurveColour(int kind);
