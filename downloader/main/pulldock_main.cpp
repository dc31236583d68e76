/*
 * Generates the program's entry point, which creates and runs a CPulldockApp.
 */
#include "downloader/pulldock_app.h"

wxIMPLEMENT_APP(CPulldockApp);
