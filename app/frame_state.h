#pragma once
// Greying the main frame's toolbars and menus while long work runs, and the
// flag of a chart's running moving-average animation.

class wxToolBar;

// Greys (enable false) or restores every toolbar of the main window and every
// button on it; nothing without a main window.
void EnableMainFrameToolbars(bool enable);
// Greys or enables every button of the toolbar.
void SetToolBarButtonsGreyed(wxToolBar* toolbar, bool grey);

// Greys or enables the first ten menus of the main window's menu bar and
// keeps the state for AreMainMenusGreyed; nothing without a menu bar.
void GreyMainMenus(int grey);
bool AreMainMenusGreyed();

// 1 while a chart view runs its dynamic moving-average animation.
int IsDynamicAverageDragActive();
void SetDynamicAverageDragActive(int value);
