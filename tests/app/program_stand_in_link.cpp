// The launcher's program stand-ins serve these tests as well.
#include "tests/launcher/program_stand_in.cpp"
