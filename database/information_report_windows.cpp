// The information reports' windows: a text-list window each, centred on the
// main window, that deletes itself when closed.
#include <memory>

#include "database/information_reports.h"
#include "pricedata/cpdcurve.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/display_list_dlg.h"
#include "shell/program_services.h"

namespace {

using AlignedCurvePtr = std::unique_ptr<CPDCurve, void (*)(CPDCurve*)>;

// The window is made with new and handed out as a plain pointer, because it outlives the function
// that opens it and deletes itself on closing.
CDisplayListDlg* MakeWindow(wxWindow* parent, const std::string& title, const std::string& heading)
{
    auto* window = new CDisplayListDlg(parent);
    window->SetTitle(title);
    window->SetHeading(heading);
    return window;
}

// Adds the lines, shows the window and then moves it to the middle of the main window's client
// area. Without program services, or with an empty client area, it stays where the toolkit put it.
void ShowCentred(CDisplayListDlg* window, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        window->AddLine(line);
    window->Show();
    ProgramServices* services = GetProgramServices();
    const wxRect client = services ? services->GetMainClientRect() : wxRect();
    if (!client.IsEmpty()) {
        const wxSize size = window->GetSize();
        // Half the spare width goes on the left: a client area 1000 wide from 0 and a window of
        // 600 give 200. A window of 1200 would give -100, and 40 is used instead.
        const int x = client.GetLeft() + (client.GetWidth() - size.GetWidth()) / 2;
        window->Move(x < 0 ? 40 : x, client.GetTop() + (client.GetHeight() - size.GetHeight()) / 2);
    }
}

} // namespace

// Price columns given by the caller are used as they are and stay the caller's. Otherwise the
// open, high and low are fetched from the price data list, lined up with the curve's days; without
// a list they are null and the report has closes only.
void ShowCurveDataList(wxWindow* parent, const CPDCurve* curve, bool newestFirst, const CurvePriceColumns* own)
{
    if (!curve)
        return;
    const CPriceDataList* list = own ? nullptr : GetPriceDataList();
    // These fetched curves are released when the function returns. That is soon enough, since the
    // window receives finished text lines and keeps no pointer to them.
    AlignedCurvePtr open(list ? list->GetAlignedOpenCurve(curve) : nullptr, CPDCurve::DeletePDCurve);
    AlignedCurvePtr high(list ? list->GetAlignedHighCurve(curve) : nullptr, CPDCurve::DeletePDCurve);
    AlignedCurvePtr low(list ? list->GetAlignedLowCurve(curve) : nullptr, CPDCurve::DeletePDCurve);
    const CurvePriceColumns columns = own ? *own : CurvePriceColumns { open.get(), high.get(), low.get() };
    CDisplayListDlg* window = MakeWindow(parent, curve->GetName(), curve->GetDescription());
    window->HideAddToChart();
    window->HideSaveToFile();
    ShowCentred(window,
        CurveDataListLines(*curve, newestFirst, columns.open, columns.high, columns.low, ReadUserDateFormat()));
}

void ShowDisplayedRangeInformation(wxWindow* parent, std::function<void(const std::string&)> addToChart,
    const CPDCurve* curve, const CDate& start, const CDate& end)
{
    if (!curve)
        return;
    // The button for adding to the chart appears only when the caller passed a function for it; an
    // empty one hides it.
    CDisplayListDlg* window = MakeWindow(parent, curve->GetName(), "Displayed Date Range Information");
    if (addToChart)
        window->SetAddToChart(std::move(addToChart));
    else
        window->HideAddToChart();
    ShowCentred(window, DisplayedRangeInformationLines(*curve, start, end, ReadUserDateFormat()));
}

void ShowDataReport(wxWindow* parent)
{
    // Without a price data list there is nothing to report on, and no window opens.
    const CPriceDataList* list = GetPriceDataList();
    if (!list)
        return;
    CDisplayListDlg* window = MakeWindow(parent, "Data Report", "");
    window->HideAddToChart();
    window->HideSaveToFile();
    ShowCentred(window, DataReportLines(*list, ReadUserDateFormat()));
}

bool IsDisplayListDlg(const wxWindow* window)
{
    // A null window gives false, as the cast of a null pointer is null.
    return dynamic_cast<const CDisplayListDlg*>(window) != nullptr;
}
