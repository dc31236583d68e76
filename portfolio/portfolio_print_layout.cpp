// Page layout of the printed portfolio lists.
#include "portfolio/portfolio_print_layout.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStartFontSize = 120;
constexpr int kSmallestFontSize = 40;
constexpr int kLargestFontSize = 400;

} // namespace

int ListPrintLayout::RowTop(int n) const
{
    return kTableTop + headerHeight + kLineGap + n * LinePitch();
}

int ListPrintLayout::SummaryTop(int rowCount) const
{
    // A blank line between the last row and the summary.
    return RowTop(std::max(rowCount, 1)) + textHeight;
}

int FitListPrintFontSize(ListPrintMeasurer& measurer, int availableWidth)
{
    int size = kStartFontSize;
    if (availableWidth <= 0)
        return size;
    bool increased = false;
    for (;;) {
        const double ratio = static_cast<double>(measurer.TableWidth(size)) / availableWidth;
        if (ratio >= 0.95) {
            // Back to the size that measured narrower, when there was one.
            if (increased || size <= kSmallestFontSize)
                return increased ? size - 1 : size;
            --size;
        } else if (ratio < 0.85 && size < kLargestFontSize) {
            ++size;
            increased = true;
        } else {
            return size;
        }
    }
}

ListPrintLayout LayoutListPrint(ListPrintMeasurer& measurer, int pageWidth, int pageHeight, int leftMargin,
    int rowCount, int summaryLines)
{
    ListPrintLayout layout;
    layout.fontSize = FitListPrintFontSize(measurer, pageWidth - leftMargin);
    layout.textHeight = std::max(1, measurer.TextHeight(layout.fontSize));
    layout.headerHeight = std::max(1, measurer.HeaderHeight(layout.fontSize));
    const int limit = pageHeight - ListPrintLayout::kBottomReserve;
    // Rows fit while their bottom stays above the reserve; at least one a page.
    const int perPage = std::max(1, (limit - layout.RowTop(0)) / layout.LinePitch());
    const int summaryHeight = summaryLines * layout.LinePitch();
    int onLast = perPage;
    while (onLast > 0 && layout.SummaryTop(onLast) + summaryHeight > limit)
        --onLast;

    int first = 0;
    for (;;) {
        const int left = rowCount - first;
        if (left <= onLast) {
            layout.pages.push_back({ first, left, true });
            break;
        }
        const int count = std::min(left, perPage);
        layout.pages.push_back({ first, count, false });
        first += count;
    }
    return layout;
}

std::string ListPrintFooter(const char* portfolioName, bool holdings, const std::string& today, int page,
    int pages)
{
    char text[512];
    std::snprintf(text, sizeof text, "%s %s on %s Page %d of %d", portfolioName != nullptr ? portfolioName : "",
        holdings ? "Holdings" : "Transactions", today.c_str(), page, pages);
    return text;
}
