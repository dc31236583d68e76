#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "portfolio/portfolio_print_layout.h"

namespace {

// A printer whose table grows in step with the font size.
class FakeMeasurer : public ListPrintMeasurer {
public:
    explicit FakeMeasurer(double widthPerSize)
        : m_widthPerSize(widthPerSize)
    {
    }
    int TableWidth(int fontSize) override { return static_cast<int>(fontSize * m_widthPerSize); }
    int TextHeight(int fontSize) override { return fontSize / 3; }
    int HeaderHeight(int fontSize) override { return fontSize / 2; }

private:
    double m_widthPerSize;
};

// A printer whose table is any width for a size; it notes the sizes measured.
class CountingMeasurer : public ListPrintMeasurer {
public:
    explicit CountingMeasurer(std::function<int(int)> width)
        : m_width(std::move(width))
    {
    }
    int TableWidth(int fontSize) override
    {
        measured.insert(fontSize);
        return m_width(fontSize);
    }
    int TextHeight(int fontSize) override { return fontSize / 3; }
    int HeaderHeight(int fontSize) override { return fontSize / 2; }
    std::set<int> measured;

private:
    std::function<int(int)> m_width;
};

// The rule as written: from 12 pt a tenth of a point at a time until the
// table fills 85 % to under 95 % of the width, 4 pt to 40 pt.
int SteppedFontSize(const std::function<int(int)>& width, int available)
{
    const auto ratio = [&](int size) { return static_cast<double>(width(size)) / available; };
    int size = 120;
    if (ratio(size) >= 0.95) {
        while (size > 40 && ratio(size) >= 0.95)
            --size;
        return size;
    }
    while (ratio(size) < 0.85 && size < 400)
        ++size;
    return ratio(size) >= 0.95 ? size - 1 : size;
}

constexpr int kPageWidth = 2550;
constexpr int kMargin = 120;
constexpr int kAvailable = kPageWidth - kMargin;

} // namespace

TEST(ListPrintLayout, TheFontIsFittedToTheWidth)
{
    struct Case {
        double ratioAt12pt;
        int size;
    };
    // 90 % keeps 12 pt; 120 % shrinks until below 95 %; 50 % grows while below 85 %.
    for (const Case& c : { Case { 0.90, 120 }, Case { 1.20, 95 }, Case { 0.50, 205 }, Case { 20.0, 40 } }) {
        SCOPED_TRACE(c.ratioAt12pt);
        FakeMeasurer measurer(c.ratioAt12pt * kAvailable / 120);
        const int size = FitListPrintFontSize(measurer, kAvailable);
        EXPECT_EQ(size, c.size);
        if (c.size > 40) {
            EXPECT_LT(measurer.TableWidth(size), 0.95 * kAvailable);
            EXPECT_GE(measurer.TableWidth(size), 0.85 * kAvailable);
        }
    }
}

// Measured at a few sizes only (each size is a font the printer loads, slow on
// a busy machine), the fit finds the size that stepping a tenth of a point at a
// time finds, for tables of every width, also where the width does not grow
// in proportion to the font.
TEST(ListPrintLayout, TheFontFoundByAFewMeasurementsIsTheOneSteppingFinds)
{
    struct Shape {
        const char* what;
        std::function<int(int, double)> width; // at a size, for a table of a scale
    };
    const Shape shapes[] = {
        { "in proportion", [](int size, double scale) { return static_cast<int>(size * scale); } },
        // Eleven columns, each rounded to whole dots, and a fixed gap between them.
        { "rounded columns",
            [](int size, double scale) {
                int total = 0;
                for (int c = 1; c <= 11; ++c)
                    total += static_cast<int>(std::ceil(size * scale * c / 66)) + 12;
                return total;
            } },
        { "a fixed part", [](int size, double scale) { return 600 + static_cast<int>(size * scale); } },
        { "steps of ten sizes",
            [](int size, double scale) { return static_cast<int>(size / 10 * 10 * scale); } },
    };
    for (const Shape& shape : shapes) {
        for (double scale = 0.25; scale < 80; scale *= 1.07) {
            SCOPED_TRACE(testing::Message() << shape.what << ", " << scale << " dots a tenth of a point");
            const auto width = [&](int size) { return shape.width(size, scale); };
            CountingMeasurer measurer(width);
            EXPECT_EQ(FitListPrintFontSize(measurer, kAvailable), SteppedFontSize(width, kAvailable));
            EXPECT_LE(measurer.measured.size(), 20u) << "sizes measured";
        }
    }
    CountingMeasurer blank([](int) { return 0; });
    EXPECT_EQ(FitListPrintFontSize(blank, kAvailable), 400) << "a table of no width takes the largest size";
    // The usual table grows in proportion: measured at 12 pt and on either side of the size it needs.
    CountingMeasurer usual([](int size) { return size * 10; });
    EXPECT_EQ(FitListPrintFontSize(usual, kAvailable), 207);
    EXPECT_LE(usual.measured.size(), 3u);
}

// Every row printed exactly once, in order; none below the footer's reserve;
// the summary lines only on the last page, and inside it.
TEST(ListPrintLayout, EveryRowIsPrintedOnceAndTheSummaryEndsTheLastPage)
{
    for (int pageHeight : { 3300, 1100 }) {
        for (int rows : { 0, 1, 30, 64, 65, 69, 70, 71, 140, 141, 1000 }) {
            SCOPED_TRACE(testing::Message() << pageHeight << " high, " << rows << " rows");
            FakeMeasurer measurer(0.9 * kAvailable / 120);
            const ListPrintLayout layout = LayoutListPrint(measurer, kPageWidth, pageHeight, kMargin, rows, 5);
            ASSERT_FALSE(layout.pages.empty());
            const int limit = pageHeight - ListPrintLayout::kBottomReserve;
            int next = 0;
            for (std::size_t i = 0; i < layout.pages.size(); ++i) {
                const ListPrintPage& page = layout.pages[i];
                EXPECT_EQ(page.firstRow, next);
                next += page.rowCount;
                if (page.rowCount > 0) {
                    EXPECT_LE(layout.RowTop(page.rowCount - 1) + layout.textHeight, limit);
                }
                EXPECT_EQ(page.summary, i + 1 == layout.pages.size());
                if (page.summary) {
                    EXPECT_LE(layout.SummaryTop(page.rowCount) + 5 * layout.LinePitch(), limit);
                }
                // A page with no rows only carries the summary that did not fit before it.
                if (page.rowCount == 0) {
                    EXPECT_TRUE(page.summary);
                }
            }
            EXPECT_EQ(next, rows);
        }
    }
}

TEST(ListPrintLayout, TheFooterNamesThePortfolioTheListAndThePage)
{
    EXPECT_EQ(ListPrintFooter("Growth", true, "12/03/2007", 1, 3), "Growth Holdings on 12/03/2007 Page 1 of 3");
    EXPECT_EQ(ListPrintFooter("Growth", false, "12/03/2007", 3, 3),
        "Growth Transactions on 12/03/2007 Page 3 of 3");
}
