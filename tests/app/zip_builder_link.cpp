// The foundation tests' zip builder makes the data archives here too.
#include "tests/foundation/zip_builder.cpp"
