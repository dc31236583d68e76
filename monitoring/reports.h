#pragma once
// The reports the main frame opens: the golden-cross report over all
// securities and the price look-up.

void ShowGoldenCrossReport();
void ShowPriceLookupDialog();
