/*
 * Ties chart files to their document and view classes; constructing the template attaches it to
 * the manager, so no further call follows.
 */
#include "charts/chart_doc_template.h"

#include <wx/docview.h>

#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"

wxDocTemplate* RegisterChartDocTemplate(wxDocManager* manager)
{
    if (!manager)
        return nullptr;
    return new wxDocTemplate(manager, "Kelvane Files (*.cht)", "*.cht", "", "cht", "Kelvane", "Kelvane",
        wxCLASSINFO(CKelvaneDoc), wxCLASSINFO(CKelvaneView));
}
