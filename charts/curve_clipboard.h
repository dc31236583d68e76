#pragma once
// The one curve copied between chart windows. It stays inside the program (the
// desktop clipboard has no use for a curve) and is held for the whole process,
// so a curve copied in one chart can be pasted into any other.

#include "charts/chart_series.h"

class CurveClipboard {
public:
    static CurveClipboard& Get();

    // Null when empty.
    CPDCurve* GetCurve() const { return m_curve.get(); }
    // Holds `curve` in place of the one held so far (which is freed).
    void SetCurve(CPDCurve* curve);
    // Gives the held curve to the caller and leaves the clipboard empty.
    CPDCurve* Take() { return m_curve.release(); }
    void Clear() { m_curve.reset(); }

private:
    PDCurvePtr m_curve;
};
