#pragma once
// The stop-loss and price-alert checks over the portfolios and the default
// watch list. Not built yet: they find nothing and show nothing, so that the
// checks after an update or a hand-over stay silent (the menu commands say
// that they are not available).

// 1 when a window was shown, else 0.
int RunAlertCheck(bool show, int autoCloseSeconds);
// Non-zero when a warning was found.
int RunStopLossCheck(bool show, int autoCloseSeconds);
