// Page layout of the printed portfolio lists.
#include "portfolio/portfolio_print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kStartFontSize = 120;
constexpr int kSmallestFontSize = 40;
constexpr int kLargestFontSize = 400;
constexpr double kEmptiestRatio = 0.85; // of the width the table fills at the least
constexpr double kFullestRatio = 0.95; // and stays below

// The smallest size from low to high at which `reached` holds, high + 1 when
// none; `reached` holds at every size above one where it does. Steps out from
// the guess in growing strides and then halves the gap, so that a guess on
// the mark costs two measurements instead of one for each size between.
int FirstSizeReaching(int low, int high, int guess, const std::function<bool(int)>& reached)
{
    int below = low - 1; // where it does not hold (or below the range)
    int at = high + 1; // where it does (or above the range)
    const int start = std::clamp(guess, low, high);
    if (reached(start)) {
        at = start;
        for (int stride = 1; at - stride > below; stride *= 2) {
            if (!reached(at - stride)) {
                below = at - stride;
                break;
            }
            at -= stride;
        }
    } else {
        below = start;
        for (int stride = 1; below + stride < at; stride *= 2) {
            if (reached(below + stride)) {
                at = below + stride;
                break;
            }
            below += stride;
        }
    }
    while (at - below > 1) {
        const int middle = below + (at - below) / 2;
        (reached(middle) ? at : below) = middle;
    }
    return at;
}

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
    if (availableWidth <= 0)
        return kStartFontSize;
    const auto ratio = [&](int size) { return static_cast<double>(measurer.TableWidth(size)) / availableWidth; };
    const double start = ratio(kStartFontSize);
    if (start >= kEmptiestRatio && start < kFullestRatio)
        return kStartFontSize;
    // The table grows in step with its font, near enough to guess the size
    // at which it crosses a bound; the search measures from there.
    const auto guess = [start](double bound) {
        return start > 0 ? static_cast<int>(std::min(std::ceil(kStartFontSize * bound / start), 1e6))
                         : kLargestFontSize;
    };
    if (start < kEmptiestRatio) {
        // The first larger size that fills enough, or the one before it when that one fills too much.
        const int first = FirstSizeReaching(kStartFontSize + 1, kLargestFontSize, guess(kEmptiestRatio),
            [&](int size) { return ratio(size) >= kEmptiestRatio; });
        if (first > kLargestFontSize)
            return kLargestFontSize;
        return ratio(first) >= kFullestRatio ? first - 1 : first;
    }
    // The largest smaller size that leaves room, at the least the smallest.
    const int firstTooWide = FirstSizeReaching(kSmallestFontSize, kStartFontSize - 1, guess(kFullestRatio),
        [&](int size) { return ratio(size) >= kFullestRatio; });
    return std::max(kSmallestFontSize, firstTooWide - 1);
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
