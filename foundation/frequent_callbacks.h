#pragma once
// Two process-wide hooks that long operations call often, so that whoever
// started them can keep the user interface alive (none is set at start).

using PdapiCallBackFunction = void (*)();

PdapiCallBackFunction SetPdapiCallBackFrequentFunction(PdapiCallBackFunction function);
PdapiCallBackFunction SetPdapiCallBackFrequentFunctionSafe(PdapiCallBackFunction function);
void CallPdapiCallBackFrequentFunction();
void CallPdapiCallBackFrequentFunctionSafe();
