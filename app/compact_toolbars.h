#pragma once
// Toolbar buttons as small as their 16-pixel pictures allow. The desktop
// theme pads each button to about 38 by 42 pixels, so the main frame's nine
// toolbars took three rows at 1600 pixels and several in a smaller window.

// Once, before the first toolbar is made; false where the style could not be
// set (the buttons keep the theme's size).
bool UseCompactToolbars();
