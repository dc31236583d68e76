#pragma once
// The main window's menus; a chart window's menu bar takes the same ones
// around its own chart menus.

#include "charts/chart_menus.h"

class wxDocManager;
class wxMenu;

// A new menu; the File menu's recent-file list is kept by `manager`.
wxMenu* MakeMainMenu(SharedMenu which, wxDocManager* manager);
