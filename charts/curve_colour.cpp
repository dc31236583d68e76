/*
 * Makes curve colours in two stages: a random packed value of the wanted lightness, then a shift
 * toward white or black until it contrasts enough with the background. The last random value is
 * remembered for the whole program, so calls from different charts affect each other. What is
 * remembered is the value before the shift, not the colour finally drawn.
 */
#include "charts/curve_colour.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "shell/preferences_dlg.h"

namespace {

int lastColour = 0;

int Component(int kind)
{
    const int r = std::rand();
    switch (kind) {
    case kLightCurveColour:
        return 50 + r % 205;
    case kMidCurveColour:
        return 127 + r % 128;
    case kDarkCurveColour:
        return r % 128;
    default:
        return r % 256;
    }
}

int Red(ChartColour c)
{
    return static_cast<int>(c & 0xFF);
}
int Green(ChartColour c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(ChartColour c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

ChartColour Packed(int red, int green, int blue)
{
    return static_cast<ChartColour>(red | green << 8 | blue << 16);
}

// The sRGB component's share of the light, 0 to 1.
double Linear(int component)
{
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(ChartColour c)
{
    return 0.2126 * Linear(Red(c)) + 0.7152 * Linear(Green(c)) + 0.0722 * Linear(Blue(c));
}

// `step` of `steps` of the way from one colour to another.
ChartColour Toward(ChartColour from, ChartColour to, int step, int steps)
{
    // Multiplies before dividing to keep precision in whole numbers: from 200 to 0, step 8 of 32
    // gives 150.
    const auto part = [=](int a, int b) { return a + (b - a) * step / steps; };
    return Packed(part(Red(from), Red(to)), part(Green(from), Green(to)), part(Blue(from), Blue(to)));
}

} // namespace

int NextRandomCurveColour(int kind)
{
    // Zero means no colour has been given yet, so the generator is seeded before its first use.
    if (lastColour == 0)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int red = Component(kind);
    const int green = Component(kind);
    const int blue = Component(kind);
    int colour = red + green * 256 + blue * 65536;
    // Green weighs 256 and blue 65536 in this difference, so it is mainly near repeats that are
    // caught. Red 10, green 20, blue 30 becomes 20, 30, 10.
    if (std::abs(colour - lastColour) < 50)
        colour = green + blue * 256 + red * 65536;
    lastColour = colour;
    return colour;
}

double ContrastRatio(ChartColour a, ChartColour b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

// White or black contrasts with any background by at least the square root of
// 21 (4.58), above the least contrast: the way there always ends readable.
ChartColour ReadableOn(ChartColour colour, ChartColour background)
{
    constexpr ChartColour kWhite = 0xFFFFFF, kBlack = 0;
    constexpr int kSteps = 32;
    const ChartColour end
        = ContrastRatio(kWhite, background) >= ContrastRatio(kBlack, background) ? kWhite : kBlack;
    // Step 0 is the colour itself, so one that already reads comes back unchanged.
    for (int step = 0; step < kSteps; ++step) {
        const ChartColour mixed = Toward(colour, end, step, kSteps);
        if (ContrastRatio(mixed, background) >= kMinCurveContrast)
            return mixed;
    }
    // The loop stops one step short of the end colour, which is the last resort.
    return end;
}

ChartColour NextChartCurveColour(int kind)
{
    return ReadableOn(static_cast<ChartColour>(NextRandomCurveColour(kind)),
        static_cast<ChartColour>(thePreferences.GetBackGroundColour()));
}
