/*
 * Joins a text box to a set of numeric rules: the wheel asks them for the next value, and typed
 * characters pass only if they agree. Text set by the program is not filtered, so HoldsNumber
 * checks the whole text.
 */
#include "shell/cust_edit_ctrl.h"

#include "foundation/ui/cp1252_text.h"
#include "shell/wheel_over_control.h"

CCustEditCtrl::CCustEditCtrl(wxWindow* parent, int id, const wxString& value)
    : wxTextCtrl(parent, id, value)
{
    OnWheelOverControl(*this, [this](bool up) { return StepByWheel(up); });
    Bind(wxEVT_CHAR, &CCustEditCtrl::OnChar, this);
    // Any key press resets the wheel's step in the rules, as the text may be about to change.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        m_rules.ResetStep();
        e.Skip();
    });
}

bool CCustEditCtrl::StepByWheel(bool up)
{
    const std::optional<std::string> stepped = m_rules.StepByWheel(ToCp1252(GetValue()), up);
    if (!stepped)
        return false;
    // SetValue sends a text event, so an owner bound to wxEVT_TEXT follows the wheel as it does
    // typing.
    SetValue(FromCp1252(*stepped));
    SetInsertionPointEnd();
    return true;
}

bool CCustEditCtrl::HoldsNumber() const
{
    return m_rules.Accepts(ToCp1252(GetValue()));
}

void CCustEditCtrl::OnChar(wxKeyEvent& event)
{
    FilterNumericChar(m_rules, *this, event);
}

void FilterNumericChar(const CNumericEditRules& rules, const wxTextEntry& entry, wxKeyEvent& event)
{
    // Named keys carry no character.
    const wxChar typed = event.GetUnicodeKey();
    // The selection goes to the rules along with the text because a typed character replaces it.
    long selectionStart = 0;
    long selectionEnd = 0;
    entry.GetSelection(&selectionStart, &selectionEnd);
    if (typed == WXK_NONE || rules.IsCharAllowed(typed, ToCp1252(entry.GetValue()), selectionStart, selectionEnd))
        event.Skip();
}
