#pragma once
// The pages of a printed portfolio list: the font that makes the table fill
// most of the page's width, and which rows go on which page. Pages and rows
// per page come from one calculation, so every row is printed once and none
// runs into the footer; the summary lines go below the rows of the last page.
// All lengths are in the printer's device units.

#include <string>
#include <vector>

// What the printer tells of the list in a text font of a size (tenths of a point).
class ListPrintMeasurer {
public:
    virtual ~ListPrintMeasurer() = default;
    // The table's width with its first two rows.
    virtual int TableWidth(int fontSize) = 0;
    // The height of a line of text, and of the column titles in their bold font.
    virtual int TextHeight(int fontSize) = 0;
    virtual int HeaderHeight(int fontSize) = 0;
};

struct ListPrintPage {
    int firstRow = 0;
    int rowCount = 0;
    bool summary = false; // the summary lines follow the rows (last page only)
};

struct ListPrintLayout {
    static constexpr int kTableTop = 60;
    static constexpr int kBottomReserve = 60; // above the page's foot, for the footer
    static constexpr int kFooterFromFoot = 30;
    static constexpr int kLineGap = 4;

    int fontSize = 0;
    int textHeight = 0;
    int headerHeight = 0;
    std::vector<ListPrintPage> pages;

    // The top of a page's n-th row (from 0), below the column titles.
    int RowTop(int n) const;
    // The top of the first summary line after a page of rows.
    int SummaryTop(int rowCount) const;
    int LinePitch() const { return textHeight + kLineGap; }
};

// 12 pt, made smaller or larger a tenth of a point at a time until the table
// fills from 85 % up to 95 % of the available width (or the size reaches its
// bounds); a table too wide even then gets the smallest size tried. The table
// is measured at a few sizes only, from a guess in proportion to its width at
// 12 pt, since every size measured is a font the printer must load; its width
// must not shrink as its font grows.
int FitListPrintFontSize(ListPrintMeasurer& measurer, int availableWidth);

ListPrintLayout LayoutListPrint(ListPrintMeasurer& measurer, int pageWidth, int pageHeight, int leftMargin,
    int rowCount, int summaryLines);

// The footer of every page, e.g. "Growth Holdings on 12/03/2007 Page 1 of 3".
std::string ListPrintFooter(const char* portfolioName, bool holdings, const std::string& today, int page,
    int pages);
