// deps: kelvane_charts
// Reads arbitrary bytes as a chart file into a document and its view.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/init.h>

#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "tests/support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer wx;
    const std::string path = WriteScratchFile("chart.cht", data, size);
    if (path.empty())
        return 0;
    auto* doc = new CKelvaneDoc;
    auto* view = new CKelvaneView;
    view->SetDocument(doc);
    doc->ReadChartFile(path.c_str());
    doc->Modify(false);
    delete view; // takes the document with it
    return 0;
}
