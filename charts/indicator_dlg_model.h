#pragma once
// What an indicator parameter dialog shows and does, without a window: its
// fields (colours, periods from a list, real values, average type, checks),
// the preview rule and the check of typed periods on OK. The wx dialog
// (indicator_param_dlg.h) lays the fields out and hands the controls' values here.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charts/default_indicators.h"

// The chart side of a dialog: draws or updates the indicator with the values
// (and the security chosen, for the comparison dialogs) and returns the new
// pane index: the pane a preview made, -1 for none; for curves over the price
// curve 0, or the index of another security's curve. `paneIndex` is the dialog's own.
using IndicatorDlgCallback
    = std::function<int(const IndicatorValues& values, bool separate, const std::string& code, int* paneIndex)>;

struct IndicatorDlgField {
    enum Kind { Colour, Period, Real, AverageType, Check };
    Kind kind = Period;
    std::string label;
    // The value of the indicator's table the field shows.
    int valueIndex = 0;
    // Period and real fields: the entries of the list, in order.
    std::vector<double> list;
};

struct IndicatorDlgLayout {
    std::string caption;
    std::vector<IndicatorDlgField> fields;
    // The "Separate chart" box; without it the indicator stays on this chart.
    bool separateBox = false;
    std::string previewCaption = "&Preview";
    bool previewButton = true;
    // Preview calls the chart only when a value changed (or for a separate chart).
    bool onlyOnChange = false;
    // A security or index chosen with the security selection; Preview and OK
    // wait until one with a name is chosen.
    bool securityField = false;
    // The value of a check box that switches the period `averagedPeriod` on;
    // while it is off the period counts as 0. -1: none.
    int averageSwitch = -1;
    int averagedPeriod = 0;
    // OK closes only when the chart took the indicator (a pane index of 0 or more).
    bool okNeedsResult = false;
    // What F1 and the Help button open: a topic, the help's index when empty;
    // none (and no button) for a window without help (charts/indicator_help.h).
    std::optional<std::string> help = std::nullopt;
};

class IndicatorDlgModel {
public:
    IndicatorDlgModel(IndicatorDlgLayout layout, const IndicatorValues& values, IndicatorDlgCallback callback);

    const IndicatorDlgLayout& Layout() const { return m_layout; }
    const IndicatorValues& Values() const { return m_values; }
    // The values as the chart takes them: a switched-off average counts as 0 days.
    IndicatorValues EffectiveValues() const;
    const std::string& Code() const { return m_code; }
    const std::string& SecurityName() const { return m_name; }
    void SetSecurity(const std::string& code, const std::string& name);
    // Preview and OK can act: a security is chosen where the layout asks for one.
    bool Ready() const { return !m_layout.securityField || !m_name.empty(); }
    void SetValue(int valueIndex, double value) { m_values[valueIndex] = value; }
    bool Separate() const { return m_separate; }
    void SetSeparate(bool separate) { m_separate = separate; }
    int PaneIndex() const { return m_paneIndex; }
    // Preview is offered only for the chart itself: never while "Separate chart" is ticked.
    bool PreviewEnabled() const { return m_layout.previewButton && m_callback && !m_separate && Ready(); }

    // Draws the indicator on the chart, as the rules of the layout allow.
    void Preview();
    // The field whose typed period lies outside its list, or -1. OK is refused
    // while there is one: a period the list does not offer draws nothing.
    int FirstPeriodOutsideList() const;
    // OK: false (nothing drawn) while a period is outside its list; else the
    // last preview is made.
    bool Accept();

private:
    IndicatorDlgLayout m_layout;
    IndicatorValues m_values;
    IndicatorDlgCallback m_callback;
    bool m_separate = false;
    int m_paneIndex = -1;
    std::string m_code;
    std::string m_name;
    // The values and security of the last call; zeros and none before the first.
    IndicatorValues m_lastCalled {};
    std::string m_lastCode;
};

// The periods a list offers: first .. last inclusive, odd ones only when asked.
std::vector<double> PeriodList(int first, int last, bool oddOnly = false);
// The real values of a list: from `step` up by `step` while below `limit`.
std::vector<double> RealList(double step, double limit);
// The entries a drop-down shows of a list (any value of its range may still be
// typed): a long list keeps its first kDenseListEntries entries and then only
// round values, so that no more than kMaxShownListEntries drop down. A list of
// thousands is taller than GTK can show, and nobody scrolls through it.
constexpr std::size_t kDenseListEntries = 100;
constexpr std::size_t kMaxShownListEntries = 400;
std::vector<double> ShownListEntries(const std::vector<double>& list);
// The entry nearest `value` (the first of equally near ones); -1 for an empty list.
int NearestEntry(const std::vector<double>& list, double value);
// The upper end of the usual period lists: the main curve's points less 1
// with a chart (`points` > 0), else `withoutChart`.
int ListLimit(int points, int withoutChart);
