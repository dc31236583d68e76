/*
 * Keeps two independent function pointers; each setter replaces its own, and the matching call
 * runs it on the calling thread or does nothing while it is null.
 */
#include "foundation/frequent_callbacks.h"

namespace {

PdapiCallBackFunction g_frequent = nullptr;
PdapiCallBackFunction g_frequentSafe = nullptr;

void CallIfSet(PdapiCallBackFunction function)
{
    if (function)
        function();
}

} // namespace

PdapiCallBackFunction SetPdapiCallBackFrequentFunction(PdapiCallBackFunction function)
{
    // Returns the function just set, not the previous one.
    return g_frequent = function;
}

PdapiCallBackFunction SetPdapiCallBackFrequentFunctionSafe(PdapiCallBackFunction function)
{
    return g_frequentSafe = function;
}

void CallPdapiCallBackFrequentFunction()
{
    CallIfSet(g_frequent);
}

void CallPdapiCallBackFrequentFunctionSafe()
{
    CallIfSet(g_frequentSafe);
}
