// The window tests of this program start GTK, which keeps some allocations for
// the life of the process.
#include "tests/support/gtk_leak_suppressions.h"

extern "C" const char* __lsan_default_suppressions()
{
    return GtkLeakSuppressions();
}
