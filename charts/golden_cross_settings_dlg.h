#pragma once
// The golden-cross settings window: the two moving averages (each in its own
// window), the cross colours, the days considered and the report's and
// chart's flags. The golden-cross report, a chart's golden-cross command and
// the chart-layout preferences open it.

#include <string>

#include <wx/dialog.h>

#include "charts/golden_cross_settings_form.h"
#include "foundation/dlg_showing_indicator.h"
#include "shell/numeric_edit_rules.h"

class CColorButton;
class wxCheckBox;
class wxOwnerDrawnComboBox;

class CGoldenCRossSettings : public wxDialog {
public:
    enum {
        kMA1Id = 1422,
        kMA2Id = 1423,
        kWithinDaysId = 1424,
        kBuyColourId = 1432,
        kSellColourId = 1433,
        kOnlyBuyId = 1039,
        kHidePriceId = 1450,
    };

    explicit CGoldenCRossSettings(wxWindow* parent);

    // Before ShowModal.
    void SetCaption(const std::string& caption) { m_caption = caption; }
    void HideOnlyBuyListCheck(int hide) { m_hideOnlyBuy = hide != 0; }
    void HideHidePriceCheck(int hide) { m_hideHidePrice = hide != 0; }

    int ShowModal() override;

    unsigned GetMA1Colour() const { return m_form.MA1().colour; }
    int GetMA1Range() const { return m_form.MA1().period; }
    int GetMA1Type() const { return m_form.MA1().type; }
    unsigned GetMA2Colour() const { return m_form.MA2().colour; }
    int GetMA2Range() const { return m_form.MA2().period; }
    int GetMA2Type() const { return m_form.MA2().type; }
    int GetWithinDays() const { return m_form.WithinDays(); }
    bool GetOnlyBuyList() const { return m_form.OnlyBuy(); }
    bool GetHidePriceCurve() const { return m_form.HidePriceCurve(); }

    // The days list, for the tests.
    wxOwnerDrawnComboBox* WithinDaysList() const { return m_withinDays; }

private:
    void Build();
    void EditAverage(int which);
    // Takes the typed days and shows them as kept within the limits; false,
    // with the text left as it is, when it is no whole number.
    bool TakeWithinDays();
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    GoldenCrossSettingsForm m_form;
    std::string m_caption;
    bool m_hideOnlyBuy = false;
    bool m_hideHidePrice = false;
    wxOwnerDrawnComboBox* m_withinDays = nullptr;
    CNumericEditRules m_dayRules;
    wxCheckBox* m_onlyBuy = nullptr;
    wxCheckBox* m_hidePrice = nullptr;
    CColorButton* m_buyColour = nullptr;
    CColorButton* m_sellColour = nullptr;
};
