#pragma once
// The indicators a new main chart gets from the settings: each Display setting
// that is on adds its indicator, with its registry parameters, in a fixed order.

class CKelvaneDoc;
class CKelvaneView;

// Adds every indicator whose setting is on to the document's main curve; the
// pane indicators need the view and are skipped without one.
void AddDefaultIndicators(CKelvaneDoc* doc, CKelvaneView* view);
