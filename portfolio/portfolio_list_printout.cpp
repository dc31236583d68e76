/*
 * Fits a portfolio list to the printer's page and draws it. OnPreparePrinting measures the list
 * through DcMeasurer, picks the font size and stores the page division in m_layout, which HasPage,
 * GetPageInfo and OnPrintPage then rely on, so it has to run first. StartPage is called before any
 * measuring or drawing on a device context, since it sets the origin, the scale and m_fontScale
 * that the fonts need. Both phases share ColumnWidths, so the width that was fitted and the
 * columns that are drawn follow the same rule.
 */
#include "portfolio/portfolio_list_printout.h"

#include <algorithm>
#include <functional>
#include <map>

#include <wx/dc.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/page_area.h"

namespace {

// `scale`: the DC's font points to a printer's (see StartPage).
wxFont TextFont(int tenthsOfPoint, bool bold, double scale)
{
    // The size comes in tenths of a point: 95 with a scale of 1 gives 9.5 points.
    wxFontInfo info(tenthsOfPoint * scale / 10.0);
    info.FaceName("Arial");
    if (bold)
        info.Bold();
    return wxFont(info);
}

// Bold at three quarters of the text's size.
wxFont FooterFont(int tenthsOfPoint, double scale)
{
    // Integer arithmetic, still in tenths: 95 becomes 71, a footer of 7.1 points.
    return TextFont(tenthsOfPoint * 3 / 4, true, scale);
}

// Measures the list on the printer's device context, once for each font size:
// every size measured brings a font of its own to load.
class DcMeasurer : public ListPrintMeasurer {
public:
    DcMeasurer(wxDC& dc, std::function<int(wxDC&)> tableWidth, double fontScale)
        : m_dc(dc)
        , m_tableWidth(std::move(tableWidth))
        , m_fontScale(fontScale)
    {
    }
    int TableWidth(int fontSize) override
    {
        return Measured(m_tableWidths, fontSize, false, [this] { return m_tableWidth(m_dc); });
    }
    int TextHeight(int fontSize) override
    {
        return Measured(m_textHeights, fontSize, false, [this] { return LineHeight(); });
    }
    int HeaderHeight(int fontSize) override
    {
        return Measured(m_headerHeights, fontSize, true, [this] { return LineHeight(); });
    }

private:
    // The height of a digit stands for the height of a line, for rows and titles alike.
    int LineHeight() const { return m_dc.GetTextExtent("8").y; }
    // Sets the font only when the size is not yet in the map, then measures with it. Titles need a
    // map of their own because they are measured in bold; a map must not be shared between
    // measurements.
    int Measured(std::map<int, int>& known, int fontSize, bool bold, const std::function<int()>& measure)
    {
        const auto it = known.find(fontSize);
        if (it != known.end())
            return it->second;
        m_dc.SetFont(TextFont(fontSize, bold, m_fontScale));
        return known[fontSize] = measure();
    }

    wxDC& m_dc;
    std::function<int(wxDC&)> m_tableWidth;
    double m_fontScale;
    std::map<int, int> m_tableWidths, m_textHeights, m_headerHeights;
};

} // namespace

// m_columns is limited by m_table, not by the parameter, which has been moved from by then. This
// works because m_table is declared before m_columns and so is initialised first. The limit keeps
// the indexing of titles by column in range.
CPortfolioListPrintout::CPortfolioListPrintout(PortfolioList list, ListTable table, size_t columns,
    std::vector<std::string> summary, std::string portfolioName, std::string today, int leftMargin,
    const wxPrintData& printData)
    : wxPrintout(list == PortfolioList::Holdings ? "Portfolio Holdings" : "Portfolio Transactions")
    , m_list(list)
    , m_table(std::move(table))
    , m_columns(std::min(columns, m_table.titles.size()))
    , m_summary(std::move(summary))
    , m_portfolioName(std::move(portfolioName))
    , m_today(std::move(today))
    , m_leftMargin(leftMargin)
    , m_printData(printData)
{
}

// The caller selects the regular text font first: it is read from the DC, its bold form measures
// the titles, and it is the font left selected at the end when there are columns.
std::vector<int> CPortfolioListPrintout::ColumnWidths(wxDC& dc, int first, int count) const
{
    const wxFont text = dc.GetFont();
    const wxFont bold = text.Bold();
    const int space = dc.GetTextExtent(" ").x;
    std::vector<int> widths;
    for (size_t c = 0; c < m_columns; ++c) {
        dc.SetFont(bold);
        int width = dc.GetTextExtent(FromCp1252(m_table.titles[c])).x;
        dc.SetFont(text);
        // The row limit matters for TableWidth, which asks for two rows even when the table has
        // one or none.
        for (int r = first; r < first + count && r < static_cast<int>(m_table.rows.size()); ++r)
            if (c < m_table.rows[r].size())
                width = std::max(width, dc.GetTextExtent(FromCp1252(m_table.rows[r][c])).x);
        widths.push_back(width + space);
    }
    return widths;
}

int CPortfolioListPrintout::TableWidth(wxDC& dc) const
{
    const int space = dc.GetTextExtent(" ").x;
    int total = 0;
    // Adds the same second space per column that OnPrintPage adds when it moves x on. A text 100
    // dots wide with a space of 5 takes 110 dots in both places.
    for (int width : ColumnWidths(dc, 0, 2))
        total += width + space;
    return total;
}

wxSize CPortfolioListPrintout::StartPage(wxDC& dc)
{
    const wxRect area = PrintoutArea(dc, m_printData);
    dc.SetDeviceOrigin(area.x, area.y);
    // The list is laid out in the printer's dots; a preview draws the page
    // into a picture with far fewer, where the margins would grow by as much.
    // Its fonts are made for the screen, so their points grow by the printer's
    // dots to the screen's pixels.
    int dotsWide = 0, dotsHigh = 0;
    GetPageSizePixels(&dotsWide, &dotsHigh);
    // With a printer page 4960 dots wide and a preview picture of 620 pixels the scale is 0.125,
    // and an area 600 pixels wide is returned as 4800 dots.
    const double scale = dotsWide > 0 ? static_cast<double>(dc.GetSize().x) / dotsWide : 1.0;
    dc.SetUserScale(scale, scale);
    int printerDpi = 0, screenDpi = 0, unused = 0;
    GetPPIPrinter(&printerDpi, &unused);
    GetPPIScreen(&screenDpi, &unused);
    // For a preview at 600 printer dots and 96 screen pixels to the inch this gives 6.25. On the
    // printer itself, or where a resolution reads 0, the points stay as they are.
    m_fontScale
        = IsPreview() && printerDpi > 0 && screenDpi > 0 ? static_cast<double>(printerDpi) / screenDpi : 1.0;
    return wxSize(wxRound(area.width / scale), wxRound(area.height / scale));
}

// Without a device context m_layout keeps the pages it had.
void CPortfolioListPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return;
    const wxSize page = StartPage(*dc);
    const int width = page.x, height = page.y;
    // Takes m_fontScale by value, so it has to be made after StartPage has set it.
    DcMeasurer measurer(*dc, [this](wxDC& on) { return TableWidth(on); }, m_fontScale);
    // The footer's own height can exceed the reserve at a printer's resolution:
    // the rows then stop that much higher, above the footer.
    const int fontSize = FitListPrintFontSize(measurer, width - m_leftMargin);
    dc->SetFont(FooterFont(fontSize, m_fontScale));
    m_footerHeight = dc->GetTextExtent("8").y;
    // Positive when the footer, its distance from the foot and a line gap need more than the
    // reserve. The page height given to the layout then shrinks by that much; a negative result
    // changes nothing.
    const int overlap = m_footerHeight + ListPrintLayout::kFooterFromFoot + ListPrintLayout::kLineGap
        - ListPrintLayout::kBottomReserve;
    m_layout = LayoutListPrint(measurer, width, height - std::max(0, overlap), m_leftMargin,
        static_cast<int>(m_table.rows.size()), static_cast<int>(m_summary.size()));
}

void CPortfolioListPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = static_cast<int>(m_layout.pages.size());
}

bool CPortfolioListPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    // HasPage also guards the indexing of pages below, which counts from 0 while page counts from
    // 1.
    if (dc == nullptr || !HasPage(page))
        return false;
    const ListPrintPage& p = m_layout.pages[static_cast<size_t>(page - 1)];
    // Repeated for every page, as the origin and scale belong to the device context in use.
    const wxSize area = StartPage(*dc);
    const int width = area.x, height = area.y;
    const wxFont text = TextFont(m_layout.fontSize, false, m_fontScale);
    dc->SetFont(text);
    dc->SetTextForeground(*wxBLACK);
    // Measured over this page's rows only, so the columns may stand at different places from one
    // page to the next. The text font must already be selected.
    const std::vector<int> widths = ColumnWidths(*dc, p.firstRow, p.rowCount);
    const int space = dc->GetTextExtent(" ").x;
    int x = m_leftMargin;
    for (size_t c = 0; c < m_columns; ++c) {
        dc->SetFont(text.Bold());
        dc->DrawText(FromCp1252(m_table.titles[c]), x, ListPrintLayout::kTableTop);
        dc->SetFont(text);
        for (int n = 0; n < p.rowCount; ++n) {
            const std::vector<std::string>& row = m_table.rows[static_cast<size_t>(p.firstRow + n)];
            if (c < row.size() && !row[c].empty())
                dc->DrawText(FromCp1252(row[c]), x, m_layout.RowTop(n));
        }
        x += widths[c] + space;
    }
    if (p.summary) {
        // The position below this page's rows, so a last page with few rows has its summary higher
        // up.
        int y = m_layout.SummaryTop(p.rowCount);
        for (const std::string& line : m_summary) {
            dc->DrawText(FromCp1252(line), m_leftMargin, y);
            y += m_layout.LinePitch();
        }
    }
    dc->SetFont(FooterFont(m_layout.fontSize, m_fontScale));
    const wxString footer = FromCp1252(ListPrintFooter(m_portfolioName.c_str(), m_list == PortfolioList::Holdings,
        m_today, page, static_cast<int>(m_layout.pages.size())));
    // Centred in the width less the left margin: with a width of 2000, a footer of 400 and a
    // margin of 100 it starts at 750. The height was measured in OnPreparePrinting with this same
    // font.
    dc->DrawText(footer, (width - dc->GetTextExtent(footer).x - m_leftMargin) / 2,
        height - ListPrintLayout::kFooterFromFoot - m_footerHeight);
    return true;
}
