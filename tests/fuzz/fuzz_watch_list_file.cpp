// deps: kelvane_monitoring
// Arbitrary bytes as a watch-list file: whatever loads, whole or in part, must
// save and load again to the same entries and alerts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "monitoring/watch_list.h"
#include "tests/support/scratch_folder.h"

namespace {

// Two nulls match and a null differs from an empty text. strcmp runs only when both pointers are
// non-null: the first test has settled that b is null exactly when a is.
bool SameText(const char* a, const char* b)
{
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::strcmp(a, b) == 0);
}

// Bit for bit, so that a stored NaN counts as kept.
bool SameBits(double a, double b)
{
    // Comparing bytes also tells 0.0 from -0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameAlert(const CPriceAlert* a, const CPriceAlert* b)
{
    // Two entries without an alert match; an alert on one side only is a difference.
    if (!a || !b)
        return a == b;
    return SameText(a->GetName(), b->GetName()) && a->GetKind() == b->GetKind()
        && a->GetDirection() == b->GetDirection() && SameBits(a->GetValue(), b->GetValue())
        && SameBits(a->GetMA2Period(), b->GetMA2Period())
        && a->GetMA1Type() == b->GetMA1Type() && a->GetMA2Type() == b->GetMA2Type();
}

bool SameEntries(const CWatchList& a, const CWatchList& b)
{
    // Must come before the loop, which indexes both lists by the count of the first.
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        const CWatchRecord* x = a.GetAt(i);
        const CWatchRecord* y = b.GetAt(i);
        if (x->GetId() != y->GetId() || std::strcmp(x->GetName(), y->GetName()) != 0
            || std::strcmp(x->GetCode(), y->GetCode()) != 0 || !SameAlert(x->GetAlert(), y->GetAlert()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("input.wl", data, size);
    if (path.empty())
        return 0;
    CWatchList list;
    const WatchListLoad result = list.Load(path.c_str());
    // A damaged file goes through the same round trip with whatever entries it gave; any other
    // result ends the run here.
    if (result != WatchListLoad::Loaded && result != WatchListLoad::Damaged)
        return 0;
    const std::string copy = std::string(scratchFolder) + "/copy.wl";
    if (list.Save(copy.c_str()) == 0)
        std::abort();
    CWatchList again;
    // The copy must load as Loaded even when the input was Damaged: saving has to give a whole
    // file.
    if (again.Load(copy.c_str()) != WatchListLoad::Loaded || !SameEntries(list, again))
        std::abort();
    return 0;
}
