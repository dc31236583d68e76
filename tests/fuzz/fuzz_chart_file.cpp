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
    const std::string path = std::string(scratchFolder) + "/chart.cht";
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    auto* doc = new CKelvaneDoc;
    auto* view = new CKelvaneView;
    view->SetDocument(doc);
    doc->ReadChartFile(path.c_str());
    doc->Modify(false);
    delete view; // takes the document with it
    return 0;
}
