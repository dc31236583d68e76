// The zip writer of the foundation tests, for the zipped closing-price files.
#include "tests/foundation/zip_builder.cpp"
