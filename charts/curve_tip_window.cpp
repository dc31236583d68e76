/*
 * Keeps one replaceable maker for the whole program and asks it for each tip window, answering
 * null while none is set.
 */
#include "charts/curve_tip_window.h"

namespace {
CurveTipWindowMaker& TipWindowMaker()
{
    static CurveTipWindowMaker maker;
    return maker;
}
} // namespace

void SetCurveTipWindowMaker(CurveTipWindowMaker maker)
{
    TipWindowMaker() = std::move(maker);
}

std::unique_ptr<CurveTipWindow> MakeCurveTipWindow(wxWindow* chart, std::function<bool()> canShow)
{
    return TipWindowMaker() ? TipWindowMaker()(chart, std::move(canShow)) : nullptr;
}
