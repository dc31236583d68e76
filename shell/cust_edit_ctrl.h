#pragma once
// An edit box for numbers: the mouse wheel steps its value (a whole number by
// 1, a value with a fraction by that fraction) and only the characters of a
// number can be typed. The owner reads the text and converts it itself.

#include <wx/textctrl.h>

#include "shell/numeric_edit_rules.h"

class CCustEditCtrl : public wxTextCtrl {
public:
    CCustEditCtrl(wxWindow* parent, int id, const wxString& value = wxString());

    void SetIntegerOnly(bool on) { m_rules.SetIntegerOnly(on); }
    void SetPositiveOnly(bool on) { m_rules.SetPositiveOnly(on); }

    // One turn of the wheel, up being away from the user; false when the text is
    // not a number and nothing changed.
    bool StepByWheel(bool up);

    // Whether the text is a number this box takes; a caller refuses OK on false.
    bool HoldsNumber() const;

private:
    void OnChar(wxKeyEvent& event);

    CNumericEditRules m_rules;
};

// Lets a typed character through (skips the event) only when the rules take it
// into the entry's text; named keys (arrows, Home, Delete) always pass. For
// entries that are not numeric boxes themselves, such as a combo box's.
void FilterNumericChar(const CNumericEditRules& rules, const wxTextEntry& entry, wxKeyEvent& event);
