#pragma once
// The indicators of the preferences' chart-layout page: the check box that
// puts each on a new chart, and the parameters its "Settings..." button edits.
// The parameters are registry values that the charts read; their defaults
// are the new-chart code's own (charts/default_indicators.h), so the page
// shows what a new chart draws.

#include <array>
#include <string>
#include <vector>

#include "shell/preferences_dlg.h"

enum class ParamKind {
    Colour,
    Period, // a whole number between the field's limits
    OddPeriod, // the same, odd numbers only
    AverageType, // 0 simple, 1 linearly weighted, 2 exponentially weighted
    Real, // a number with two decimals between the limits
    FixedReal, // shown as a whole number and never changed here (the automatic box size)
    Flag,
    Code, // a security or index code
};

struct IndicatorField {
    const char* name = nullptr;
    const char* label = nullptr;
    ParamKind kind = ParamKind::Period;
    double low = 0;
    double high = 0;
};

struct IndicatorRow {
    const char* checkLabel;
    CPreferencesDlg::IntSetting display;
    const char* caption; // of its settings window; null: edited elsewhere
    std::array<IndicatorField, 6> fields;
    // What the window's F1 and Help button open: a topic, the help's index
    // when empty; null for a window without help (charts/indicator_help.h).
    const char* help = nullptr;
};

// The 24 indicators in the page's order.
const std::vector<IndicatorRow>& IndicatorRows();
// The indicator is drawn over the price on the main chart, not in a pane of its own.
bool IsMainChartCurve(const IndicatorRow& row);

// The parameters of one indicator as the registry holds them (the defaults
// where nothing is stored), edited and written back together.
class IndicatorDefaults {
public:
    explicit IndicatorDefaults(const IndicatorRow& row);

    const IndicatorRow& Row() const { return m_row; }
    int FieldCount() const;
    const IndicatorField& Field(int index) const { return m_row.fields[index]; }

    double Number(int index) const { return m_numbers[index]; }
    const std::string& Code() const { return m_code; }
    // The field's text as its box shows it.
    std::string Shown(int index) const;

    // Colours, average types and flags.
    void SetNumber(int index, double value);
    // A typed number or code; false with the reason when it is refused.
    bool Take(int index, const std::string& text, std::string* error);

    // Writes the values edited here and those the registry lacks; the others stay
    // as stored, so that a change another program made meanwhile is kept.
    bool Save() const;

private:
    bool Keeps(int index) const;

    IndicatorRow m_row;
    std::array<double, 6> m_numbers {};
    std::string m_code;
    // As read when the window opened.
    std::array<double, 6> m_readNumbers {};
    std::string m_readCode;
};
