#pragma once
// The options of the dynamic moving average: the kind of average, its colour
// and whether it is centred, kept in the settings when OK is pressed.

#include <wx/dialog.h>

#include "charts/dynamic_ma_sweep.h"
#include "foundation/dlg_showing_indicator.h"

class CColorButton;
class wxCheckBox;
class wxRadioBox;

class CDynamicAvgOptionsDlg : public wxDialog {
public:
    explicit CDynamicAvgOptionsDlg(wxWindow* parent);

    // The values shown, and after OK the values stored.
    const DynamicAverageOptions& GetOptions() const { return m_options; }
    bool TransferDataFromWindow() override;

    wxRadioBox* GetTypeBox() const { return m_type; }
    CColorButton* GetColourButton() const { return m_colour; }
    wxCheckBox* GetCentredBox() const { return m_centred; }

private:
    DynamicAverageOptions m_options;
    wxRadioBox* m_type = nullptr;
    CColorButton* m_colour = nullptr;
    wxCheckBox* m_centred = nullptr;
    CDlgShowingIndicator m_showing;
};
