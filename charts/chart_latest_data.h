#pragma once
// "Get Latest Data For Active Chart": the chart's security fetched from the web
// (its missing days, or only today's price when its history is complete) and
// applied to the database, after which every chart takes the new prices.

class CKelvaneView;

// False (with a line in the message window) when nothing was obtained.
bool GetLatestDataForChart(CKelvaneView& view);
