#include "charts/curve_tip_window.h"

namespace {
CurveTipWindowMaker& Maker()
{
    static CurveTipWindowMaker maker;
    return maker;
}
} // namespace

void SetCurveTipWindowMaker(CurveTipWindowMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<CurveTipWindow> MakeCurveTipWindow(wxWindow* chart, std::function<bool()> canShow)
{
    return Maker() ? Maker()(chart, std::move(canShow)) : nullptr;
}
