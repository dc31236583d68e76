/*
 * Keeps waiting curves in one map from token to pointer, each access under the registry's mutex.
 * The map does not own the curves, so one may be freed while it waits.
 */
#include "charts/curve_handover.h"

#include <mutex>
#include <unordered_map>

#include "pricedata/cpdcurve.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<uint64_t, CPDCurve*> waiting;
    uint64_t lastToken = 0;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

uint64_t CurveHandover::Register(CPDCurve* curve)
{
    if (!curve)
        return 0;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Counting up before use makes the first token 1, which leaves 0 free to mean no curve.
    uint64_t token = ++r.lastToken;
    r.waiting.emplace(token, curve);
    return token;
}

CPDCurve* CurveHandover::Take(uint64_t token)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.waiting.find(token);
    if (it == r.waiting.end())
        return nullptr;
    CPDCurve* curve = it->second;
    r.waiting.erase(it);
    // The entry is gone by now either way, so a token works once even if its curve has died.
    return CPDCurve::IsLiveCurve(curve) ? curve : nullptr;
}

bool CurveHandover::Withdraw(uint64_t token)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.waiting.erase(token) != 0;
}
