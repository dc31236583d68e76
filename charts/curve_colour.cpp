#include "charts/curve_colour.h"

#include <cstdlib>
#include <ctime>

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

} // namespace

int NextRandomCurveColour(int kind)
{
    if (lastColour == 0)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int red = Component(kind);
    const int green = Component(kind);
    const int blue = Component(kind);
    int colour = red + green * 256 + blue * 65536;
    if (std::abs(colour - lastColour) < 50)
        colour = green + blue * 256 + red * 65536;
    lastColour = colour;
    return colour;
}
