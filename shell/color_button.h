#pragma once
// A button that shows a colour as its face, with a 3-D frame. A click opens
// the colour picker at the button with the current colour; when the user
// chooses one with OK the button takes it and sends wxEVT_BUTTON, so its
// owner sees only real changes.

#include <wx/control.h>

#include "shell/colour_value.h"

class CColorButton : public wxControl {
public:
    // The program's buttons draw black text, black disabled text and a frame of depth 2.
    CColorButton(wxWindow* parent, int id, ColourValue fill, const wxString& label = wxString(),
        ColourValue text = 0, ColourValue disabledText = 0, int frameDepth = 2);

    void SetColour(ColourValue colour);
    ColourValue GetColour() const { return m_fill; }
    ColourValue GetTextColour() const { return m_text; }
    ColourValue GetDisabledTextColour() const { return m_disabledText; }
    int GetFrameDepth() const { return m_frameDepth; }

    // Opens the picker at the button (or at the top-left corner of its dialog);
    // true when a colour was chosen (the button then shows it and has sent wxEVT_BUTTON).
    bool ChooseColour();
    void SetPickerAtDialogCorner(bool atCorner) { m_pickerAtDialogCorner = atCorner; }

    bool AcceptsFocus() const override { return true; }

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    ColourValue m_fill;
    ColourValue m_text;
    ColourValue m_disabledText;
    int m_frameDepth;
    bool m_pressed = false;
    bool m_pickerAtDialogCorner = false;
};
