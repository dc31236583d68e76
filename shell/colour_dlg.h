#pragma once
// The program's colour picker: basic swatches, the user's 16 custom colours
// (kept in the settings, stored only on OK), red, green and blue fields and a
// preview. It opens with its top-left corner where its caller asks, kept on
// the screen.

#include <array>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "shell/colour_picker_model.h"

class CColourSwatchGrid;
class CCustEditCtrl;

class CColourDlg : public wxDialog {
public:
    enum { kBasicGridId = 2001, kCustomGridId, kRedId, kGreenId, kBlueId, kPreviewId, kAddCustomId };

    CColourDlg(int x, int y, ColourValue initial, wxWindow* parent);

    // The chosen colour (after OK).
    ColourValue GetColor() const { return m_model.GetColour(); }

    // Picks a swatch as a click does.
    void PickBasic(int index);
    void PickCustom(int slot);
    void AddToCustom();

private:
    void ShowColour();
    void OnComponentText(int component);
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    CColourPickerModel m_model;
    CColourSwatchGrid* m_basic = nullptr;
    CColourSwatchGrid* m_custom = nullptr;
    wxWindow* m_preview = nullptr;
    std::array<CCustEditCtrl*, 3> m_fields {};
    bool m_showingColour = false;
};
