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

namespace {

// Plain storage: it must outlive every destructor that runs at exit.
char scratchFolder[64];

// The settings object loads the registry while the program starts: point the
// registry into a scratch folder before any static object is made.
__attribute__((constructor(101))) void UsePrivateRegistry()
{
    std::snprintf(scratchFolder, sizeof scratchFolder, "/tmp/fuzz_chart_file_XXXXXX");
    if (!mkdtemp(scratchFolder)) {
        scratchFolder[0] = '\0';
        return;
    }
    setenv("KELVANE_REGISTRY", (std::string(scratchFolder) + "/registry.sqlite").c_str(), 1);
    setenv("XDG_CONFIG_HOME", scratchFolder, 1);
}

__attribute__((destructor)) void RemoveScratchFolder()
{
    if (scratchFolder[0] != '\0') {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder, ignored);
    }
}

} // namespace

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
