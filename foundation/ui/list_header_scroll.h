#pragma once
// wxWidgets' own report list (the one GTK builds use) repaints its column
// header when its rows scroll sideways, but before they move: the header then
// stays where the previous scroll step left it, and the cells stand tens of
// pixels left or right of their titles. Lists that can scroll sideways call
// this once, and their header is painted again after the rows have moved.

class wxListCtrl;

void KeepListHeaderWithRows(wxListCtrl& list);
