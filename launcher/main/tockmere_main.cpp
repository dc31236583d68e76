/*
 * Supplies the program's entry point, which creates and runs CTockmereApp.
 */
#include "launcher/tockmere_app.h"

wxIMPLEMENT_APP(CTockmereApp);
