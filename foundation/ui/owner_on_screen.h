#pragma once
// Under a window manager the toolkit holds a window's first showing back until
// the manager has said how wide its frame is. A modal window opened over an
// owner still held back takes the input first and loses it to the owner once
// that shows (a modal owner takes it over): it then sits under the owner and
// takes no key or click. Modal windows wait for their owner first.

class wxWindow;

// Runs the events until the owner's window is really on screen, for 5 s at
// most; returns at once when it is, or when there is no owner or it is hidden.
void AwaitOwnerOnScreen(const wxWindow* owner);
