/*
 * Loads the store of inactive securities, lets the user pick one in a dialog and releases the
 * store again before returning.
 */
#include "app/inactive_security_picker.h"

#include <wx/defs.h>

#include "database/program_functions.h"
#include "database/select_companies_dlg.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"

int PickInactiveCompany(std::string& code, std::string& name, CPDCurve** curve)
{
    // Cleared first, so every way out without a curve leaves null.
    if (curve)
        *curve = nullptr;
    const CPriceDataList* inactive = GetNoLongerActivePriceData();
    if (!inactive) {
        AppMessageBox(kNoInactiveDataText, nullptr, wxOK);
        return 0;
    }
    int chosen = 0;
    {
        // The inner block destroys the dialog before the list it was given is deleted below.
        CSelectCompaniesDlg dialog(GetMainWindow());
        dialog.SetSingleSelection();
        dialog.SetPriceDataList(inactive);
        dialog.SetListAllSecurities();
        if (dialog.ShowModal() == wxID_OK) {
            code = dialog.GetSelectedCode();
            name = dialog.GetSelectedName();
            // The curve has to be fetched while the list still exists.
            if (curve && !code.empty())
                *curve = inactive->GetCurve(code.c_str(), true);
            // OK with neither a code nor a name counts as no choice.
            chosen = !code.empty() || !name.empty() ? 1 : 0;
        }
    }
    DeleteNoLongerActivePriceData();
    return chosen;
}
