/*
 * Decides whether a tip or note shows and computes its rectangle. Both placements size the box
 * from the line count, then share one step that hangs it from the anchor and may move the stored
 * anchor.
 */
#include "app/popup_note.h"

#include <cstdlib>

bool CPopupNote::StartWatch(IntPoint pointer)
{
    if (m_pending)
        return false;
    m_savedPointer = pointer;
    m_pending = true;
    return true;
}

bool CPopupNote::PointerStayedStill(IntPoint pointer) const
{
    return std::abs(pointer.x - m_savedPointer.x) <= kStillDistance
        && std::abs(pointer.y - m_savedPointer.y) <= kStillDistance;
}

IntRect CPopupNote::HangFromAnchor(int width, int height, int gapBelow)
{
    // With a tip's anchor at y 30, height 50 and top bound 0, the anchor moves to 100 and the box
    // spans 50 to 100.
    if (m_anchor.y - height < m_topBound)
        m_anchor.y += height + gapBelow;
    return { m_anchor.x, m_anchor.y - height, m_anchor.x + width, m_anchor.y };
}

IntRect CPopupNote::PlaceTip(int textWidth, int lineHeight)
{
    const int height = static_cast<int>(m_lines.size()) * lineHeight + 4;
    const int width = textWidth + 4;
    if (m_anchor.x + width > m_rightBound)
        m_anchor.x = m_anchor.x - width > 0 ? m_anchor.x - width : 0;
    return HangFromAnchor(width + 10, height, kPointerClearance);
}

IntRect CPopupNote::PlaceNote(int textWidth, int lineHeight, int captionHeight)
{
    const int height = static_cast<int>(m_lines.size()) * lineHeight + captionHeight + 10;
    return HangFromAnchor(textWidth + 10, height, 0);
}
