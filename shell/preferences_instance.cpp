#include "shell/preferences_dlg.h"

// Kept apart so that programs and tests that build their own store do not load the user's.
CPreferencesDlg thePreferences;
