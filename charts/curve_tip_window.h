#pragma once
// The window that shows a curve's tip near the pointer once it rests. The
// program makes it (the tip window belongs to the main program's shell); a
// chart without a maker shows no tips.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/canvas.h"

class wxWindow;

class CurveTipWindow {
public:
    virtual ~CurveTipWindow() = default;
    // The lines above the client point, kept left of `right`.
    virtual void Show(const std::vector<std::string>& lines, ChartPoint at, int right) = 0;
    virtual void Hide() = 0;
    // A tip waits to show or shows.
    virtual bool IsActive() const = 0;
};

// `canShow` is asked before a tip paints (not over a drawn cross wire).
using CurveTipWindowMaker
    = std::function<std::unique_ptr<CurveTipWindow>(wxWindow* chart, std::function<bool()> canShow)>;
void SetCurveTipWindowMaker(CurveTipWindowMaker maker);
// Null without a maker.
std::unique_ptr<CurveTipWindow> MakeCurveTipWindow(wxWindow* chart, std::function<bool()> canShow);
