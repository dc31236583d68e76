// Starts wxWidgets once for this test program, as the window tests of the
// foundation do, so dialogs can be made under the test display.
#include "tests/foundation_ui/wx_test_app.cpp"
