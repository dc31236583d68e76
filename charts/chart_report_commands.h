#pragma once
// The chart's report commands: a curve's data listing, the displayed range's
// statistics, and golden crosses from their settings window or straight away.

class CKelvaneView;

class ChartReportCommands {
public:
    explicit ChartReportCommands(CKelvaneView& view);

    // Binds the commands on the view.
    void BindCommands();

    // The selected curve's data; with `orMain` the main curve's when none is selected.
    void ListCurveData(bool orMain);
    // Statistics of the main curve over the displayed dates; "Add to Chart"
    // puts the text on the chart.
    void ShowRangeInformation();
    // The golden-cross averages and crosses of the main curve from the stored
    // settings, with the price curve hidden when they say so. 0 always.
    int AddGoldenCrosses();

private:
    CKelvaneView& m_view;
};
