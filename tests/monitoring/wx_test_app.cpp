// The warnings window tests make real windows: start wxWidgets the way the
// other window tests do.
#include "tests/foundation_ui/wx_test_app.cpp"
