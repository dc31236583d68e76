// The Kelvane program: its application object runs everything.
#include "app/kelvane_app.h"

wxIMPLEMENT_APP(CKelvaneApp);
