/*
 * Keeps the wire's point and extent and tells the caller whether the screen needs repainting; a
 * right edge of 0 stands for no wire.
 */
#include "charts/cross_wire_cursor.h"

bool CCrossWireCursor::MoveTo(ChartPoint p, const Area& area)
{
    if (p == m_point && IsDrawn())
        return false;
    const bool changed = Erase();
    m_point = p;
    // The old wire is already gone here, so a point outside reports a change only if one was
    // showing.
    if (p.x < area.left || p.x > area.right || p.y < area.top || p.y > area.bottom || area.right <= 0)
        return changed;
    m_wireLeft = area.left;
    m_wireRight = area.right;
    m_wireTop = area.top;
    m_wireBottom = area.bottom;
    return true;
}

bool CCrossWireCursor::Erase()
{
    const bool drawn = IsDrawn();
    m_wireRight = 0;
    return drawn;
}

void CCrossWireCursor::Draw(Canvas& canvas, ChartColour colour) const
{
    if (!IsDrawn())
        return;
    canvas.SetPen(colour, kPenSolid, 1);
    canvas.DrawLine(m_point.x, m_wireTop, m_point.x, m_wireBottom);
    canvas.DrawLine(m_wireLeft, m_point.y, m_wireRight, m_point.y);
}
