#pragma once
// Presses a button of GTK's print dialog from a test. GTK runs the dialog in
// a main loop of its own, which wx's events do not reach, so the press comes
// from a GLib timer.

namespace testsupport {

// Presses the dialog's Preview button once it shows with a printer chosen, at
// once where it has no default printer to choose (or after a few seconds
// without one); gives up after half a minute.
void PressPrintDialogPreviewWhenShown();

} // namespace testsupport
