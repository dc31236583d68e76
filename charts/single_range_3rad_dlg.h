#pragma once
// The modal moving-average question: a period in days, one of three average
// types, a colour, and whether the curve goes on a separate chart. Callers
// outside a chart hide the controls they do not need and read the values after OK.

#include <array>
#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "shell/colour_value.h"

class CColorButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxRadioButton;
class wxStaticText;

class CSingleRange3RadDlg : public wxDialog {
public:
    enum {
        kColourId = 1005,
        kPeriodId = 1007,
        kDrawCurveId = 1009,
        kSeparateChartId = 1013,
        kFirstTypeId = 1044,
        kColourLabelId = 1047,
        kPeriodLabelId = 1048,
        kTypeGroupId = 1049,
        kExplanationId = 1330,
    };
    // The period list runs from 2 to one below this without a chart.
    static constexpr int kPeriodLimit = 730;
    // The shortest average the curves compute, and the longest period typed.
    static constexpr int kMinPeriod = 2;
    static constexpr int kMaxTypedPeriod = 999;

    // averageType: 0 simple, 1 linearly weighted, 2 exponentially weighted.
    // With oddPeriods only odd periods are listed (centred averages).
    CSingleRange3RadDlg(const std::string& caption, const std::string& prompt,
        const std::array<std::string, 3>& typeCaptions, ColourValue colour, int period, int averageType,
        bool oddPeriods, wxWindow* parent);

    // Before ShowModal.
    void HideDrawCurveButton();
    void HideSeparateChartCheck();
    void HideColour();
    void SetExplanationText(const std::string& text);

    // After OK.
    int GetPeriod() const { return m_period; }
    int GetAverageType() const { return m_averageType; }
    ColourValue GetColour() const { return m_colour; }
    bool GetSeparateChart() const { return m_separate; }

    // A typed period: its leading whole number, 0 when it starts with none.
    static int PeriodFromText(const std::string& text);
    // Whether OK takes the period: one an average can have.
    static bool IsAveragePeriod(int period);
    // What OK says of a typed period it refuses.
    static std::string PeriodRefusal(const std::string& typed);

private:
    void OnOk(wxCommandEvent& event);
    // The controls' values into the members.
    void ReadControls();
    void Refit();

    CDlgShowingIndicator m_showing;
    int m_period;
    int m_averageType;
    ColourValue m_colour;
    bool m_separate = false;
    wxComboBox* m_periodBox = nullptr;
    std::array<wxRadioButton*, 3> m_types {};
    CColorButton* m_colourButton = nullptr;
    wxStaticText* m_colourLabel = nullptr;
    wxCheckBox* m_separateCheck = nullptr;
    wxWindow* m_drawCurve = nullptr;
    wxStaticText* m_explanation = nullptr;
};
