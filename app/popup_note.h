#pragma once
// What the curve tip and the transient note share, without a window: their
// lines, the point they hang from, the area they must stay in, the pointer
// watch that decides whether they show, and where they go.

#include <string>
#include <vector>

#include "app/geometry_helpers.h"

class CPopupNote {
public:
    // The pointer must stay within this many pixels on both axes during the watch.
    static constexpr int kStillDistance = 10;
    static constexpr int kWatchMilliseconds = 200;

    void AddLine(const char* text) { m_lines.emplace_back(text ? text : ""); }
    void ClearLines() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

    // The anchor is the point above which the note's bottom edge goes.
    void SetPosition(int x, int y) { m_anchor = { x, y }; }
    IntPoint GetPosition() const { return m_anchor; }
    void SetBounds(int right, int top)
    {
        m_rightBound = right;
        m_topBound = top;
    }

    // Starts a watch from the pointer's position; false (nothing changes)
    // while one is pending.
    bool StartWatch(IntPoint pointer);
    // At the end of the watch: whether the pointer stayed still.
    bool PointerStayedStill(IntPoint pointer) const;
    bool IsPending() const { return m_pending; }
    void EndPending() { m_pending = false; }

    // The tip: the text block plus a 4-pixel margin (and 10 more in width),
    // turned to the left of the anchor when it would pass the right bound
    // (to x = 0 when there is no room), hung kPointerClearance below the anchor
    // when its top would pass the top bound. It never covers the anchor: a tip
    // under the pointer takes the pointer off the chart, which hides the tip.
    static constexpr int kPointerClearance = 20;
    IntRect PlaceTip(int textWidth, int lineHeight);
    // The note: the text block plus the caption and a 10-pixel margin, hung
    // below the anchor when its top would pass the top bound.
    IntRect PlaceNote(int textWidth, int lineHeight, int captionHeight);

private:
    IntRect HangFromAnchor(int width, int height, int gapBelow);

    std::vector<std::string> m_lines;
    IntPoint m_anchor;
    int m_rightBound = 400;
    int m_topBound = 0;
    bool m_pending = false;
    IntPoint m_savedPointer;
};
