#pragma once
// Hands a curve from one part of the program to a chart being opened by name:
// the name carries a token from this registry, never the curve's address, so a
// stale or forged name finds nothing.

#include <cstdint>

class CPDCurve;

class CurveHandover {
public:
    // Registers a curve waiting to be taken; 0 (never a valid token) for null.
    static uint64_t Register(CPDCurve* curve);
    // The registered curve, removed from the registry: the taker owns it now.
    // Null when the token is unknown, already taken, or its curve was freed.
    static CPDCurve* Take(uint64_t token);
    // Drops a token nobody took; true when it was still waiting.
    static bool Withdraw(uint64_t token);
};
