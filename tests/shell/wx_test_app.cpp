// The settings store, the shared controls and the small dialogs here run with
// wxWidgets started, as in the main program.
#include "tests/foundation_ui/wx_test_app.cpp"
