// The scheduled nights' tests start wxWidgets the same way as the foundation's.
#include "tests/foundation_ui/wx_test_app.cpp"
