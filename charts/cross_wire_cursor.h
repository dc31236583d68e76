#pragma once
// The cross-wire cursor: a vertical and a horizontal line through the mouse
// point across the plots. It is overlay state drawn over the cached chart, so
// taking it away is forgetting it and repainting.

#include "charts/canvas.h"

class CCrossWireCursor {
public:
    // Where a wire may stand: x from the plot's left edge to the client right less
    // that margin, y from the plot top to the lowest plot line (edges included).
    struct Area {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };

    // Moves the wire to the point; outside the area no wire is shown. True when
    // what is on screen changed.
    bool MoveTo(ChartPoint p, const Area& area);
    // True when a wire was on screen.
    bool Erase();
    bool IsDrawn() const { return m_wireRight != 0; }
    ChartPoint GetPoint() const { return m_point; }
    void Draw(Canvas& canvas, ChartColour colour) const;

private:
    ChartPoint m_point { -1, -1 };
    int m_wireLeft = 0;
    int m_wireRight = 0; // 0: no wire on screen
    int m_wireTop = 0;
    int m_wireBottom = 0;
};
