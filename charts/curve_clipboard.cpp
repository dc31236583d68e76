/*
 * Keeps one process-wide owner of the copied curve; setting the held curve again must not free it.
 */
#include "charts/curve_clipboard.h"

CurveClipboard& CurveClipboard::Get()
{
    static CurveClipboard clipboard;
    return clipboard;
}

void CurveClipboard::SetCurve(CPDCurve* curve)
{
    if (curve != m_curve.get())
        m_curve.reset(curve);
}
