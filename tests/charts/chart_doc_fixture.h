#pragma once
// A chart document with its view (no window), notices recorded instead of shown,
// and helpers that make curves and a small price database.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/chart_notices.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "tests/support/temp_dir.h"

class RecordingNotices : public ChartNotices {
public:
    void StatusMessage(const std::string& text) override { status.push_back(text); }
    void PaneText(ChartPane pane, const std::string& text) override { panes[pane] = text; }
    void MessageBox(const std::string& text, const std::string&, bool) override { boxes.push_back(text); }
    void LogLine(const std::string& text) override { log.push_back(text); }
    void TransientMessage(int, const std::vector<std::string>& lines) override { notes.push_back(lines); }

    std::vector<std::string> status, boxes, log;
    std::vector<std::vector<std::string>> notes;
    std::map<ChartPane, std::string> panes;
};

// A document and its view; deleting the view deletes the document.
class DocAndView {
public:
    DocAndView();
    ~DocAndView();
    DocAndView(const DocAndView&) = delete;
    DocAndView& operator=(const DocAndView&) = delete;

    CKelvaneDoc* doc;
    CKelvaneView* view;
};

// A curve of `count` weekdays from `firstDate` (a weekday number) with values
// start, start + step, ...
CPDCurve* MakeCurve(PDCurveType type, int firstDate, int count, double start = 10.0, double step = 0.5);

class ChartDocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets every Display setting off, so a new chart gets no indicators unless asked.
    static void AllIndicatorsOff();
    // A data folder whose database holds "KVA" ("Kelvane Alpha") with `days`
    // weekdays of open, high, low and close, and loads it.
    void LoadPriceDatabase(int days);
    // Applies an update file of KVA's `days` weekdays from `firstDay` (more than
    // before adds days; an earlier first day adds earlier history).
    void ApplyPriceHistory(int days, const char* firstDay = "04/01/2021");

    // Sets the price curve colour setting, and puts it back at the end of the
    // scope: it would stay for every later chart of this program.
    struct ScopedPriceCurveColour {
        explicit ScopedPriceCurveColour(ChartColour colour);
        ~ScopedPriceCurveColour();
        const ChartColour before;
    };

    RecordingNotices m_notices;
    testsupport::TempDir m_dir;
};
