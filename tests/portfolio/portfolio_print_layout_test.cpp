#include <gtest/gtest.h>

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
