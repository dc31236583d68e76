#pragma once
// The stop-loss and price-alert checks over the portfolios and the default
// watch list. Not built yet: asked to show their window they say so.

// 1 when a window was shown (here: the notice), else 0.
int RunAlertCheck(bool show, int autoCloseSeconds);
// Non-zero when a warning was found or, here, the notice was shown.
int RunStopLossCheck(bool show, int autoCloseSeconds);
