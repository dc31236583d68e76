#pragma once
// Mouse-wheel turns over a field. GTK hands a turn over a text field to the
// window the field lies in (its entries have no window of their own), not to
// the field, so a field's own wheel handler never ran in the programs: the
// turns are taken from the field and from its parent, over the field's area.

#include <functional>

class wxComboBox;
class wxWindow;

// `turn` (up = away from the user) returns false when it did nothing, and the
// wheel then does what it did before. Ends with the control.
void OnWheelOverControl(wxWindow& control, std::function<bool(bool up)> turn);

// A combo box of numbers listed in rising order (periods): a turn takes the
// next listed number above the one shown (up) or below it, typed or chosen.
void StepListByWheel(wxComboBox& box);

