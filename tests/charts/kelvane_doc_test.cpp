/*
 * Drives a chart document and its view from outside: it opens charts by security code, manual-data
 * prefix, handed-over token, empty-chart mark or file path, then edits curves, paints, saves and
 * keeps unsaved changes. Settings and the price database are put in place before a chart opens,
 * because opening reads them. Results are read from the document's curves, the view's panes, a
 * RecordingCanvas or the messages gathered in m_notices. Questions are answered by a
 * ModalDialogScript, which has to exist before the call that asks. Where kept changes are tested,
 * one document ends before the next opens, and the copy on disk links the two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "charts/chart_doc_name.h"
#include "charts/curve_handover.h"
#include "charts/recording_canvas.h"
#include "foundation/folders.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "shell/preferences_dlg.h"
#include "tests/charts/chart_doc_fixture.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/no_box_guard.h"
#include "tests/support/scoped_env.h"

namespace {

// Day number at which the hand-made curves start. Only its relation to other start days matters: a
// curve made at kDay0 + 5 begins later than one made at kDay0.
constexpr int kDay0 = 8000;

// AddCurve answers with the new curve's index, or -1 when it refuses. Index 0 belongs to the main
// curve, so the first overlay accepted gets 1, and before a main curve exists even a good overlay
// is turned down.
TEST_F(ChartDocTest, AddCurveRefusesWhatAChartCannotShow)
{
    DocAndView dv;
    CPDCurve* overlay = MakeCurve(PDCT_MOVING_AVERAGE, kDay0, 10);
    // A refusal leaves the curve intact and in the caller's hands, which is why the same overlay
    // can be offered again below once the main curve is set.
    EXPECT_EQ(dv.doc->AddCurve(overlay), -1) << "no main curve yet";
    ASSERT_TRUE(dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 10)));
    EXPECT_EQ(dv.doc->AddCurve(nullptr), -1);
    EXPECT_EQ(dv.doc->AddCurve(overlay), 1);

    // The smallest size depends on the type: a drawn line needs two points, so 1 fails and 2
    // passes, and a moving average without points is refused. Golden cross curves may be empty,
    // since a price history need not contain a single cross.
    struct {
        PDCurveType type;
        int points;
        bool added;
    } const cases[] = {
        { PDCT_DRAWN_LINE, 1, false },
        { PDCT_MOVING_AVERAGE, 0, false },
        { PDCT_GOLDEN_CROSS_BUYS, 1, true },
        { PDCT_GOLDEN_CROSS_SELLS, 0, true },
        { PDCT_DRAWN_LINE, 2, true },
    };
    for (const auto& c : cases) {
        CPDCurve* curve = MakeCurve(c.type, kDay0, c.points);
        int index = dv.doc->AddCurve(curve);
        EXPECT_EQ(index >= 0, c.added) << c.type << " with " << c.points;
        // Ownership passes to the document only on success, so a refused curve is deleted here
        // while an accepted one must be left alone.
        if (index < 0)
            CPDCurve::DeletePDCurve(curve);
    }
}

// Index arguments outside 0 to count - 1 must leave the curve list as it was, and the remaining
// curves must close up after a removal.
TEST_F(ChartDocTest, CurveEditsKeepIndexesInRange)
{
    DocAndView dv;
    // The main curve starts five days after the other two, so it cannot stay first once the curves
    // are put in order of their start.
    dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0 + 5, 10));
    CPDCurve* early = MakeCurve(PDCT_MOVING_AVERAGE, kDay0, 10);
    CPDCurve* tie = MakeCurve(PDCT_LEAST_SQUARES, kDay0, 10);
    dv.doc->AddCurve(early);
    dv.doc->AddCurve(tie);

    // Only the earliest curve changes places with the front: from main, early, tie the list
    // becomes early, main, tie.
    dv.doc->MoveEarliestCurveFirst();
    EXPECT_EQ(dv.doc->GetCurve(0), early) << "the lower index wins a tie";
    EXPECT_EQ(dv.doc->GetCurve(2), tie);

    // With three curves the valid indexes are 0 to 2, so 3 tests one past the end and -1 one
    // before the start.
    dv.doc->RemoveCurve(3);
    dv.doc->RemoveCurve(-1);
    EXPECT_EQ(dv.doc->GetCurveCount(), 3);
    CPDCurve* spare = MakeCurve(PDCT_RSI, kDay0, 4);
    // Index 3 is out of range, so the document does not take the spare and the test may still hand
    // it over with a valid index on the next try.
    dv.doc->ReplaceCurve(spare, 3);
    EXPECT_EQ(dv.doc->GetCurveCount(), 3);
    dv.doc->ReplaceCurve(spare, 2);
    EXPECT_EQ(dv.doc->GetCurve(2), spare);
    // Removing the front curve shifts the others down by one: the spare moves from index 2 to 1,
    // and index 2 then reads as null.
    dv.doc->RemoveCurve(0);
    EXPECT_EQ(dv.doc->GetCurveCount(), 2);
    EXPECT_EQ(dv.doc->GetCurve(1), spare);
    EXPECT_EQ(dv.doc->GetCurve(2), nullptr);
}

// SetMainCurve itself adds the indicators that are switched on, so the settings have to be made
// before it is called. The count of 4 is the price, two averages and the best fit line.
TEST_F(ChartDocTest, NewChartGetsTheAveragesTheSettingsAskFor)
{
    thePreferences.SetDisplayMovingAvg1(1);
    thePreferences.SetDisplayMovingAvg2(1);
    thePreferences.SetDisplayBestFitLine(1);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 200)));
    ASSERT_EQ(dv.doc->GetCurveCount(), 4);
    // strstr returns the rest of the text from the match onwards, so equality means the
    // description ends in the suffix, not merely that it contains it. A missing suffix gives null,
    // which fails the comparison without a crash.
    EXPECT_STREQ(std::strstr(dv.doc->GetCurve(1)->GetDescription(), " (MA1)"), " (MA1)");
    // An average over n days has its first value on day n, so 200 prices give 200 - n + 1 values:
    // 161 for the 40-day average and 141 for the 60-day one.
    EXPECT_EQ(dv.doc->GetCurve(1)->Size(), 200 - 40 + 1);
    EXPECT_EQ(dv.doc->GetCurve(1)->GetColour(), 0x00FF00u);
    EXPECT_STREQ(std::strstr(dv.doc->GetCurve(2)->GetDescription(), " (MA2)"), " (MA2)");
    EXPECT_EQ(dv.doc->GetCurve(2)->Size(), 200 - 60 + 1);
    EXPECT_EQ(dv.doc->GetCurve(3)->GetCurveType(), PDCT_LEAST_SQUARES);
}

// The counterpart of the previous test: the same 200 prices are enough for the averages, so a
// count of 1 can only come from the settings.
TEST_F(ChartDocTest, WithEveryIndicatorOffAChartHoldsOneCurve)
{
    DocAndView dv;
    ASSERT_TRUE(dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 200)));
    EXPECT_EQ(dv.doc->GetCurveCount(), 1);
}

// A plain code is looked up in the price database. The closes become curve 0, while highs, lows
// and opens are held beside it and do not add to the curve count.
TEST_F(ChartDocTest, OpeningASecurityCodeTakesItsPricesFromTheDatabase)
{
    LoadPriceDatabase(120);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    ASSERT_EQ(dv.doc->GetCurveCount(), 1);
    EXPECT_EQ(dv.doc->GetCurve(0)->Size(), 120);
    ASSERT_NE(dv.doc->GetHighCurve(), nullptr);
    EXPECT_DOUBLE_EQ(dv.doc->GetHighCurve()->GetY(0), dv.doc->GetCurve(0)->GetY(0) + 0.3);
    ASSERT_NE(dv.doc->GetLowCurve(), nullptr);
    ASSERT_NE(dv.doc->GetOpenCurve(), nullptr);
    // The path name is checked after the view's first update and gives the security's name, not
    // the code that was passed to OnOpenDocument.
    dv.view->OnInitialUpdate();
    EXPECT_EQ(dv.doc->GetPathName(), "Kelvane Alpha");
    EXPECT_FALSE(dv.doc->IsFileChart());
    RecordingCanvas canvas;
    // The title is the first text painted. The wide canvas leaves room for the long line, whose
    // beginning and end are both checked.
    dv.view->Paint(canvas, { 0, 0, 2000, 600 });
    ASSERT_FALSE(canvas.texts.empty());
    const std::string title = canvas.texts[0].text;
    // rfind with position 0 can match only at the start, so a result of 0 means the title begins
    // with this text.
    EXPECT_EQ(title.rfind("Kelvane Alpha (code:KVA), data range:", 0), 0u) << title;
    // The last nine characters are exactly the length of " at close", counting its leading space.
    EXPECT_EQ(title.substr(title.size() - 9), " at close") << "prices of a day's close have no time";

    // A code the loaded database does not know fails with one log message naming that code, and
    // without a box.
    DocAndView unknown;
    EXPECT_FALSE(unknown.doc->OnOpenDocument("NOPE"));
    ASSERT_EQ(m_notices.log.size(), 1u);
    EXPECT_EQ(m_notices.log[0],
        "Could not open chart for NOPE, probably because there are not enough days of data for this "
        "security yet.");
}

// The same refusal as for an unknown code, but silent: with no database loaded there is no
// security to report on.
TEST_F(ChartDocTest, WithoutADatabaseNoCodeOpens)
{
    DocAndView dv;
    EXPECT_FALSE(dv.doc->OnOpenDocument("KVA"));
    EXPECT_TRUE(m_notices.log.empty());
}

// The prefix ^^^^ sends the rest of the name to the manual data instead of the price database. The
// two files are made to clash on "ZED", so the name of the opened curve shows which match won.
TEST_F(ChartDocTest, ManualDataSecurityIsFoundByCodeBeforeName)
{
    LoadPriceDatabase(30);
    std::string folder = m_dir.File("data/manual");
    // Two manual securities: one whose code is "ZED" and one whose name is "ZED".
    m_dir.Write("data/manual/a.csv", "Code,ZED\nName,Zed by code\n04/01/2021,1.5\n05/01/2021,1.75\n");
    m_dir.Write("data/manual/b.csv", "Code,YYY\nName,ZED\n04/01/2021,2.5\n05/01/2021,2.75\n");
    CManualInputData* manual = GetManualInputData();
    ASSERT_NE(manual, nullptr);
    // The return value is the number of securities read, one for each of the two files.
    ASSERT_EQ(manual->InitializeFromDirectory(folder.c_str()), 2);
    ScopedPriceCurveColour colour(0x123456);

    DocAndView byCode;
    ASSERT_TRUE(byCode.doc->OnOpenDocument("^^^^ZED"));
    EXPECT_STREQ(byCode.doc->GetCurve(0)->GetName(), "Zed by code");
    EXPECT_EQ(byCode.doc->GetCurve(0)->GetColour(), 0x123456u);
    // The document must hold a curve of its own. Sharing the pointer would let edits to the chart,
    // such as the new colour, reach the manual data, and would leave both sides answering for one
    // object.
    EXPECT_NE(byCode.doc->GetCurve(0), manual->GetCurveByCode("ZED")) << "the manual data keep their curve";

    DocAndView byName;
    // The security that lost the clash is still reached through its own code, YYY. The prefix with
    // nothing after it names no security and is refused.
    ASSERT_TRUE(byName.doc->OnOpenDocument("^^^^YYY"));
    DocAndView bare;
    EXPECT_FALSE(bare.doc->OnOpenDocument("^^^^"));
}

// A curve made elsewhere is passed by registering it and putting the resulting token in the
// document name. The token, not the text of the name, gives access to the curve, and it works
// once.
TEST_F(ChartDocTest, HandedCurveNeedsALiveToken)
{
    CPDCurve* curve = MakeCurve(PDCT_RSI, kDay0, 50);
    uint64_t token = CurveHandover::Register(curve);

    DocAndView forged;
    // A token that was not issued opens nothing, and the failed try does not use up the real one,
    // which still works below. A name without the comma before its title is refused as well.
    EXPECT_FALSE(forged.doc->OnOpenDocument(MakeHandedCurveName(false, token + 7, "x")));
    DocAndView noComma;
    EXPECT_FALSE(noComma.doc->OnOpenDocument("####1"));

    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument(MakeHandedCurveName(false, token, "Relative strength")));
    // The pointer is the same one that was registered: a handed curve moves into the document
    // without being copied.
    EXPECT_EQ(dv.doc->GetCurve(0), curve);
    EXPECT_STREQ(curve->GetName(), "Relative strength") << "an unnamed curve takes the name";

    DocAndView again;
    EXPECT_FALSE(again.doc->OnOpenDocument(MakeHandedCurveName(false, token, "x"))) << "taken once only";
}

// The name carried by the document name is only a fallback, used in the test above because that
// curve had none. Here the curve's own name wins over "Other".
TEST_F(ChartDocTest, HandedCurveKeepsItsOwnName)
{
    thePreferences.SetDisplayMovingAvg1(1);
    CPDCurve* curve = MakeCurve(PDCT_PRICE, kDay0, 100);
    curve->SetName("Own name");
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument(MakeHandedCurveName(true, CurveHandover::Register(curve), "Other")));
    EXPECT_STREQ(curve->GetName(), "Own name");
    // The flag given as true marks a main chart, so the document goes on to add indicators: the
    // handed curve plus the first moving average makes 2. The 100 points are enough for its 40
    // days.
    EXPECT_EQ(dv.doc->GetCurveCount(), 2) << "a main chart gets the default indicators";
}

// The empty-chart mark has its effect in the view, where IsEmptyChart reports it, so a document
// without a view has nowhere to put it and refuses.
TEST_F(ChartDocTest, EmptyChartNeedsAView)
{
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("~~~~"));
    EXPECT_TRUE(dv.view->IsEmptyChart());
    CKelvaneDoc alone;
    EXPECT_FALSE(alone.OnOpenDocument("~~~~"));
}

// A name that is a file path has three outcomes here: a missing file is reported in the status
// bar, an unreadable one in a box, and a good one clears the status message left by the first. The
// m_notices lists go on growing through the test, so the order of the openings matters to the
// counts.
TEST_F(ChartDocTest, FileNamesReportWhatWentWrong)
{
    std::string missing = m_dir.File("missing.cht");
    std::string junk = m_dir.Write("junk.cht", "not a chart at all");
    std::string prices
        = m_dir.Write("prices.csv", "Code,PRC\nName,Prices\n04/01/2021,1.5\n05/01/2021,1.75\n06/01/2021,2\n");

    DocAndView a;
    EXPECT_FALSE(a.doc->OnOpenDocument(missing));
    ASSERT_EQ(m_notices.status.size(), 1u);
    EXPECT_EQ(m_notices.status[0], "File does not exist " + missing);

    DocAndView b;
    EXPECT_FALSE(b.doc->OnOpenDocument(junk));
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0],
        "Could not open file " + junk + ".\nThe file does not contain the expected chart data.");

    DocAndView c;
    ASSERT_TRUE(c.doc->OnOpenDocument(prices));
    EXPECT_TRUE(c.doc->IsFileChart());
    EXPECT_EQ(c.doc->GetCurve(0)->Size(), 3);
    // The last status text is an empty one, sent by the successful opening. Without it the message
    // about the missing file would remain on display.
    EXPECT_EQ(m_notices.status.back(), "") << "the message pane is cleared";
}

// A price history (newest first, as downloaded) opens as a chart of its closes
// with its opens, highs and lows for the bars; a file that is neither dated
// values nor a history says why instead of opening nothing in silence.
TEST_F(ChartDocTest, APriceHistoryFileOpensAsAChartOfItsPrices)
{
    // The file gives neither code nor name, so the curve is named HST after the file itself. Its
    // rows run from 5 January back to 4 January.
    const std::string history = m_dir.Write("HST.csv",
        "Date,Open,High,Low,Close,Volume\n2021-01-05,1.6,1.9,1.5,1.75,100\n2021-01-04,1.4,1.6,1.3,1.5,200\n");
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument(history));
    EXPECT_TRUE(dv.doc->IsFileChart());
    // The series gathers the closes as the main curve and the opens, highs and lows as separate
    // pointers, which may be null when a chart lacks them. They are checked together before use.
    const ChartSeries series = dv.doc->GetSeries();
    const CPDCurve* close = series.MainCurve();
    ASSERT_TRUE(close && series.open && series.high && series.low);
    EXPECT_STREQ(close->GetName(), "HST");
    ASSERT_EQ(close->Size(), 2);
    // Rows are put into rising date order: the file's second row becomes point 0. The ISO dates in
    // the file must give the same days as the day-first dates written here.
    EXPECT_EQ(close->GetDateInt(0), CDate("04/01/2021").ToIntValue());
    EXPECT_EQ(close->GetDateInt(1), CDate("05/01/2021").ToIntValue());
    // Each inner list is close, open, high, low. Point 0 comes from the row "1.4,1.6,1.3,1.5", so
    // it reads 1.5, 1.4, 1.6, 1.3, which would show up any column taken for another.
    const std::vector<std::vector<double>> days { { close->GetY(0), series.open->GetY(0), series.high->GetY(0),
                                                      series.low->GetY(0) },
        { close->GetY(1), series.open->GetY(1), series.high->GetY(1), series.low->GetY(1) } };
    EXPECT_EQ(days, (std::vector<std::vector<double>> { { 1.5, 1.4, 1.6, 1.3 }, { 1.75, 1.6, 1.9, 1.5 } }));
    EXPECT_TRUE(m_notices.boxes.empty());

    const std::string junk = m_dir.Write("junk.csv", "Date,Open,High,Low,Close\nyesterday,1,2,3,4\n");
    DocAndView bad;
    EXPECT_FALSE(bad.doc->OnOpenDocument(junk));
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0],
        "Could not open file " + junk + ".\nIt holds neither dated values nor a price history (line 2: bad date).");
}

// A price file opened as a chart is drawn in the price curve's colour, as a
// security opened by its code is: the curve and its key line would otherwise
// be black on the near-black background.
TEST_F(ChartDocTest, PriceCurvesOpenInThePriceCurveColour)
{
    LoadPriceDatabase(30);
    const std::string prices
        = m_dir.Write("prices.csv", "Code,PRC\nName,Prices\n04/01/2021,1.5\n05/01/2021,1.75\n06/01/2021,2\n");
    ScopedPriceCurveColour colour(0x123456);
    // Both routes run under the same colour setting: a code from the database and a path to a
    // price file must end with the same curve colour.
    for (const std::string& name : { std::string("KVA"), prices }) {
        DocAndView dv;
        ASSERT_TRUE(dv.doc->OnOpenDocument(name)) << name;
        EXPECT_EQ(dv.doc->GetCurve(0)->GetColour(), 0x123456u) << name;
    }
}

// The steps form one chain: each begins with the range the step before it left, so moving, adding
// or dropping one changes the expected numbers of those after it.
TEST_F(ChartDocTest, ArrowKeysAndTheWheelMoveTheDisplayedDates)
{
    LoadPriceDatabase(150);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    const int first = dv.doc->GetCurve(0)->StartDateInt();
    ChartScaling& s = dv.view->GetScaling();
    // Start and end are day offsets from the security's first day, so the table does not depend on
    // the real dates in the database.
    struct Step {
        const char* what;
        std::function<void()> act;
        int start, end; // from `first`
    };
    // An arrow moves both ends by 1 day, and so does each wheel notch of 120: -240 takes 50-100 to
    // 52-102. Up, down, and the wheel with the button held move the ends in opposite directions.
    // The page back from 50-102 stops at day 0 and keeps the width of 52, giving 0-52 and not a
    // range cut short.
    const Step steps[] = {
        { "left arrow", [&] { dv.view->OnKeyDown(WXK_LEFT); }, 49, 99 },
        { "right arrow", [&] { dv.view->OnKeyDown(WXK_RIGHT); }, 50, 100 },
        { "up arrow narrows", [&] { dv.view->OnKeyDown(WXK_UP); }, 51, 99 },
        { "down arrow widens", [&] { dv.view->OnKeyDown(WXK_DOWN); }, 50, 100 },
        { "two notches towards the user", [&] { dv.view->OnMouseWheel(-240, false); }, 52, 102 },
        { "a notch away", [&] { dv.view->OnMouseWheel(120, false); }, 51, 101 },
        { "towards the user with the button down widens", [&] { dv.view->OnMouseWheel(-120, true); }, 50, 102 },
        { "a page back", [&] { dv.view->OnHScroll(ChartScaling::kPageUp, 0); }, 0, 52 },
        { "no further back than the first day", [&] { dv.view->OnKeyDown(WXK_LEFT); }, 0, 52 },
        { "other keys do nothing", [&] { dv.view->OnKeyDown('A'); }, 0, 52 },
    };
    // The range is set directly through the reference to the view's scaling, so the steps start
    // from 50-100 whatever range the opening chose.
    s.m_startDate = first + 50;
    s.m_endDate = first + 100;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(s.m_startDate - first, step.start) << step.what;
        EXPECT_EQ(s.m_endDate - first, step.end) << step.what;
    }
}

// File Save writes back only into a chart file the chart came from; any other
// chart asks for a name (no dialog here, so nothing is saved).
TEST_F(ChartDocTest, FileSaveWritesOnlyBackIntoTheChartFileItCameFrom)
{
    namespace fs = std::filesystem;
    LoadPriceDatabase(30);
    const fs::path folder = m_dir.Path() / "work";
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    // The working folder is switched to one that holds only the price file. A save that took a
    // code such as KVA for a relative path would leave a second entry there, which the count below
    // would reveal.
    fs::current_path(folder);
    std::string prices = m_dir.Write("work/prices.csv", "Code,PRC\nName,Prices\n04/01/2021,1.5\n05/01/2021,1.75\n");
    std::string pricesBefore = m_dir.Read("work/prices.csv");

    DocAndView byCode;
    ASSERT_TRUE(byCode.doc->OnOpenDocument("KVA"));
    EXPECT_FALSE(byCode.doc->Save());
    DocAndView byFile;
    ASSERT_TRUE(byFile.doc->OnOpenDocument(prices));
    EXPECT_FALSE(byFile.doc->Save());
    EXPECT_EQ(m_dir.Read("work/prices.csv"), pricesBefore) << "a price file is never overwritten by a chart";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "nothing written in the working folder";

    const std::string path = m_dir.File("saved.cht");
    // Saving under a path ties the chart to that file, so the later Save has somewhere to write
    // and needs no dialog, although the chart was opened by code.
    ASSERT_TRUE(byCode.doc->DoSave(path.c_str(), true));
    const std::string first = m_dir.Read("saved.cht");
    // The new title makes the saved contents differ; without a change, a Save that wrote nothing
    // could not be told from one that did.
    byCode.view->SetChartTitle("Now with a title");
    EXPECT_TRUE(byCode.doc->Save());
    EXPECT_NE(m_dir.Read("saved.cht"), first);
    // The working folder belongs to the whole process, so later tests would run in this one if it
    // were not put back.
    fs::current_path(before);
}

// A close that may not ask (the program told to quit) keeps a chart file's
// changes beside it; its next opening offers them.
TEST_F(ChartDocTest, KeptChangesOfAChartFileAreOfferedAtItsNextOpening)
{
    LoadPriceDatabase(30);
    const std::string path = m_dir.File("kept.cht");
    // The copy lies beside the chart file under the same name with ".unsaved" added, which is how
    // the next opening of that path finds it.
    const std::string kept = path + ".unsaved";
    {
        // The block ends this document before the file is opened again, so the later openings can
        // learn of the change only from the disk.
        DocAndView dv;
        ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
        ASSERT_TRUE(dv.doc->DoSave(path.c_str(), true));
        dv.view->SetChartTitle("Changed");
        dv.doc->Modify(true);
        const std::string saved = m_dir.Read("kept.cht");
        ASSERT_TRUE(dv.doc->KeepUnsavedChanges());
        EXPECT_FALSE(dv.doc->IsModified()) << "nothing left to ask about";
        EXPECT_EQ(m_dir.Read("kept.cht"), saved) << "the chart file is left as the user saved it";
        ASSERT_TRUE(std::filesystem::exists(kept));
    }
    // The copy's contents are held in memory because Discard deletes the file, and each case has
    // to start with a copy in place.
    const std::string copy = m_dir.Read("kept.cht.unsaved");
    const struct {
        const char* what;
        testsupport::ModalDialogScript::Action answer;
        const char* title;
        bool copyStays;
    } cases[] = {
        // Restored changes are not saved yet: their copy stays until they are.
        { "Restore", [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); }, "Changed", true },
        { "Discard", [](wxDialog& box) { testsupport::PressButton(box, wxID_NO); }, "", false },
        { "Escape", testsupport::PressEscape, "", true },
    };
    for (const auto& c : cases) {
        // The stream is a temporary and closes at the end of this statement, so the copy is
        // completely written before the document looks for it.
        std::ofstream(kept, std::ios::binary) << copy;
        DocAndView dv;
        // The question comes up inside OnOpenDocument, so the script must be waiting before that
        // call. Played then shows that exactly one box was answered.
        testsupport::ModalDialogScript script({ c.answer });
        ASSERT_TRUE(dv.doc->OnOpenDocument(path)) << c.what;
        EXPECT_EQ(script.Played(), 1u) << c.what;
        const char* title = dv.view->GetChartTitle(); // null when none
        EXPECT_EQ(std::string(title ? title : ""), c.title) << c.what;
        // Only a restored chart is modified. Discard and Escape both show the file as it was
        // saved, and differ only in whether the copy is kept for another time.
        EXPECT_EQ(dv.doc->IsModified(), std::string(c.title) == "Changed")
            << c.what << ": restored is not saved yet";
        EXPECT_EQ(std::filesystem::exists(kept), c.copyStays) << c.what;
    }
    // A copy that does not read is said to be so, and nothing half-read is shown.
    std::ofstream(kept, std::ios::binary) << copy.substr(0, 40);
    DocAndView dv;
    testsupport::ModalDialogScript script({ [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); } });
    // Restore was chosen, yet the cut-off copy makes the whole opening fail: the document does not
    // fall back to the saved chart.
    EXPECT_FALSE(dv.doc->OnOpenDocument(path));
    ASSERT_FALSE(m_notices.boxes.empty());
    EXPECT_NE(m_notices.boxes.back().find("cannot be read"), std::string::npos);
}

// A chart with no file of its own keeps its changes in a chart file in the
// user's folder, named after it, never over another kept there.
TEST_F(ChartDocTest, KeptChangesOfAChartWithoutAFileGoToTheUsersFolder)
{
    LoadPriceDatabase(30);
    const std::filesystem::path folder = std::filesystem::path(KelvaneUserFolder()) / "Unsaved charts";
    std::vector<std::string> titles;
    // Both rounds use the same document title, so the second has to find another file name. A
    // slash cannot stand in a file name and becomes an underscore: "KVA a/b" gives "KVA a_b.cht",
    // then "KVA a_b (2).cht".
    for (int i = 0; i < 2; ++i) {
        DocAndView dv;
        // A curve's chart: a security's chart is named by its code instead.
        ASSERT_TRUE(dv.doc->OnOpenDocument(
            MakeHandedCurveName(false, CurveHandover::Register(MakeCurve(PDCT_RSI, kDay0, 50)), "RSI")));
        // Two titles are in play: the document's gives the file name, while the view's chart title
        // is stored inside the file and tells the two copies apart.
        dv.doc->SetTitle("KVA a/b");
        dv.view->SetChartTitle(i == 0 ? "First" : "Second");
        dv.doc->Modify(true);
        ASSERT_TRUE(dv.doc->KeepUnsavedChanges());
        EXPECT_FALSE(dv.doc->IsModified());
    }
    // With no file of its own for the user to look beside, the log message has to name the full
    // path where the changes went.
    EXPECT_NE(m_notices.log.back().find((folder / "KVA a_b (2).cht").string()), std::string::npos);
    for (const char* name : { "KVA a_b.cht", "KVA a_b (2).cht" }) {
        DocAndView dv;
        EXPECT_TRUE(dv.doc->OnOpenDocument((folder / name).string())) << name;
        titles.emplace_back(dv.view->GetChartTitle());
    }
    // Reading "First" from the unnumbered file shows that the second chart did not overwrite it.
    EXPECT_EQ(titles, (std::vector<std::string> { "First", "Second" }));
}

// A security's chart from the database keeps its changes in the user's folder;
// the next opening of that security's chart offers them, as a chart file's
// kept changes are, and a restored chart shows the database's prices of now.
TEST_F(ChartDocTest, KeptChangesOfASecuritysChartAreOfferedAtItsNextOpening)
{
    // A user's folder of its own: a copy left for KVA would be offered to every later test.
    testsupport::ScopedEnv userData("XDG_DATA_HOME", m_dir.File("user").c_str());
    LoadPriceDatabase(30);
    // Worked out after the environment variable is set, so the path lies in the folder made for
    // this test. The file is named by the security's code, which lets the next opening of KVA find
    // it.
    const std::filesystem::path kept = std::filesystem::path(KelvaneUserFolder()) / "Unsaved charts" / "KVA.cht";
    // Leaves a kept copy with two marks to recognise: a second curve, the 5-day average, and a
    // chart title. The document ends with the lambda, so the copy is all that remains.
    const auto keepChanges = [&] {
        DocAndView dv;
        ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
        ASSERT_GE(dv.doc->AddCurve(dv.doc->GetCurve(0)->MovingAverage(5, 0)), 1);
        dv.view->SetChartTitle("Changed");
        dv.doc->Modify(true);
        ASSERT_TRUE(dv.doc->KeepUnsavedChanges());
        ASSERT_TRUE(std::filesystem::exists(kept)) << m_notices.log.back() << ": named by the code";
    };
    keepChanges();
    // The first copy is made from 30 prices and the database then moves on to 40. A restored chart
    // of 40 points therefore has its prices from the database and not from the copy.
    ApplyPriceHistory(40);
    const struct {
        const char* what;
        testsupport::ModalDialogScript::Action answer;
        bool restored;
        bool copyStays;
    } cases[] = {
        { "Restore", [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); }, true, true },
        { "Discard", [](wxDialog& box) { testsupport::PressButton(box, wxID_NO); }, false, false },
        { "Escape", testsupport::PressEscape, false, true },
    };
    for (const auto& c : cases) {
        // Restore leaves the copy for the Discard case to use. Discard removes it, so a new one is
        // made before Escape is tried.
        if (!std::filesystem::exists(kept))
            keepChanges();
        DocAndView dv;
        testsupport::ModalDialogScript script({ c.answer });
        ASSERT_TRUE(dv.doc->OnOpenDocument("KVA")) << c.what;
        EXPECT_EQ(script.Played(), 1u) << c.what << ": the kept changes are offered";
        const char* title = dv.view->GetChartTitle(); // null when none
        EXPECT_EQ(std::string(title ? title : ""), c.restored ? "Changed" : "") << c.what;
        // Two curves are the price and the restored average; one is the price alone, as indicators
        // are off.
        EXPECT_EQ(dv.doc->GetCurveCount(), c.restored ? 2 : 1) << c.what;
        EXPECT_EQ(dv.doc->IsModified(), c.restored) << c.what << ": restored is not saved yet";
        EXPECT_FALSE(dv.doc->IsFileChart()) << c.what << ": still a chart of the database";
        EXPECT_EQ(dv.doc->GetCurve(0)->Size(), 40) << c.what << ": today's prices";
        EXPECT_EQ(std::filesystem::exists(kept), c.copyStays) << c.what;
    }
    // Another security's chart is not offered them.
    DocAndView other;
    // Escape was the last case, so KVA's copy is still on disk while KVB is opened. KVB itself is
    // not in the database, hence the refusal, and no question may appear on the way.
    const testsupport::NoBoxGuard noBox;
    EXPECT_FALSE(other.doc->OnOpenDocument("KVB"));
}

// Restored changes are unsaved changes: their copy stays, so a crash before
// they are saved loses nothing, and goes once they are saved or given up. Kept
// again, they go to the same copy, not to a second one.
TEST_F(ChartDocTest, RestoredChangesKeepTheirCopyUntilSavedOrGivenUp)
{
    testsupport::ScopedEnv userData("XDG_DATA_HOME", m_dir.File("user").c_str());
    LoadPriceDatabase(30);
    const std::filesystem::path folder = std::filesystem::path(KelvaneUserFolder()) / "Unsaved charts";
    const std::filesystem::path kept = folder / "KVA.cht";
    // The same kind of button press answers two different questions: Yes restores at opening, No
    // gives the changes up when the chart is closed.
    const auto restore = [](wxDialog& box) { testsupport::PressButton(box, wxID_YES); };
    const auto giveUp = [](wxDialog& box) { testsupport::PressButton(box, wxID_NO); };
    // Each way out is run on a chart that has just been restored, and copyStays says whether the
    // copy must outlast it. Saving and giving up settle the changes; the other two leave them
    // unsaved.
    const struct {
        const char* what;
        std::function<void(CKelvaneDoc&)> wayOut;
        bool copyStays;
    } cases[] = {
        { "saved", [this](CKelvaneDoc& doc) { EXPECT_TRUE(doc.DoSave(m_dir.File("saved.cht").c_str(), true)); },
            false },
        { "given up",
            [&giveUp](CKelvaneDoc& doc) {
                // A second script is needed because the question at closing is separate from the
                // one at opening, which the outer script has already answered.
                testsupport::ModalDialogScript script({ giveUp });
                EXPECT_TRUE(doc.OnSaveModified());
            },
            false },
        { "kept again", [](CKelvaneDoc& doc) { EXPECT_TRUE(doc.KeepUnsavedChanges()); }, true },
        { "closed by a crash", [](CKelvaneDoc&) {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            DocAndView dv;
            ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
            dv.view->SetChartTitle("Changed");
            dv.doc->Modify(true);
            ASSERT_TRUE(dv.doc->KeepUnsavedChanges());
        }
        DocAndView dv;
        testsupport::ModalDialogScript script({ restore });
        ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
        ASSERT_EQ(script.Played(), 1u);
        EXPECT_TRUE(std::filesystem::exists(kept)) << "restored, not saved yet";
        c.wayOut(*dv.doc);
        EXPECT_EQ(std::filesystem::exists(kept), c.copyStays);
        // Counting the folder's entries catches what the check on KVA.cht cannot: keeping the
        // changes again must reuse that file and not add a numbered one beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), c.copyStays ? 1 : 0);
        // The next case opens KVA with no script waiting, so a copy left over from this one would
        // raise a question that nothing answers.
        std::filesystem::remove(kept);
    }
}

// Saving a chart file that another program saved since this chart read it
// asks first: Cancel writes nothing, Replace writes the chart over it.
TEST_F(ChartDocTest, SavingOverAChartFileChangedElsewhereAsksFirst)
{
    LoadPriceDatabase(30);
    const std::string path = m_dir.File("shared.cht");
    // Plays the other program: a separate document writes the same path with a title of its own,
    // without the chart under test knowing of it.
    const auto writeTitled = [&path](const char* title) {
        DocAndView other;
        ASSERT_TRUE(other.doc->OnOpenDocument("KVA"));
        other.view->SetChartTitle(title);
        ASSERT_TRUE(other.doc->DoSave(path.c_str(), true));
    };
    // Reads the title back through a fresh document, so it tells what is on disk and not what the
    // chart under test holds in memory.
    const auto title = [&path] {
        DocAndView read;
        EXPECT_TRUE(read.doc->OnOpenDocument(path));
        const char* text = read.view->GetChartTitle();
        return std::string(text ? text : "");
    };
    writeTitled("First");
    std::string question;
    // Builds an action that notes the question's text before closing the box with the given
    // button. The id is captured by value because it is a parameter that is gone by the time the
    // box appears; question lives on in the test and is captured by reference.
    const auto answer = [&question](int id) {
        return [&question, id](wxDialog& box) {
            question = static_cast<wxMessageDialogBase&>(box).GetMessage().utf8_string();
            box.EndModal(id);
        };
    };
    // Cancel runs first and leaves "Theirs" in the file, from which the Replace round then starts.
    for (const int id : { wxID_CANCEL, wxID_YES }) {
        SCOPED_TRACE(id == wxID_YES ? "Replace" : "Cancel");
        DocAndView dv;
        ASSERT_TRUE(dv.doc->OnOpenDocument(path));
        dv.view->SetChartTitle("Mine");
        dv.doc->Modify(true);
        // This write must come after the chart has read the file; written earlier, it would simply
        // be what the chart opened, and there would be nothing to ask.
        writeTitled("Theirs");
        testsupport::ModalDialogScript script({ answer(id) });
        // Save reports true only when the file was written, so a cancelled question counts as not
        // saved and the chart stays modified.
        EXPECT_EQ(dv.doc->Save(), id == wxID_YES);
        EXPECT_EQ(script.Played(), 1u);
        EXPECT_NE(question.find(path + "\nhas been changed by another program"), std::string::npos) << question;
        EXPECT_EQ(title(), id == wxID_YES ? "Mine" : "Theirs");
        EXPECT_EQ(dv.doc->IsModified(), id != wxID_YES);
        // Saved by this chart, the file is its own again: the next save asks nothing.
        if (id == wxID_YES) {
            const testsupport::NoBoxGuard noBox;
            EXPECT_TRUE(dv.doc->Save());
        }
        // A cancelled save leaves the chart modified. Clearing the mark lets the document go with
        // no changes pending.
        dv.doc->Modify(false);
    }
}

// Success here means there was nothing to save, not that a file exists, so a caller cannot take
// true as proof that the path was written.
TEST_F(ChartDocTest, SavingAChartWithoutCurvesWritesNothing)
{
    DocAndView dv;
    std::string path = m_dir.File("empty.cht");
    EXPECT_TRUE(dv.doc->OnSaveDocument(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace

namespace {

TEST_F(ChartDocTest, EveryDefaultIndicatorGoesWhereItBelongs)
{
    // Settings are picked by the start of their name, so a new "Display" setting is switched on
    // here without being listed. The curve or pane it brings then has to be added to the expected
    // lists below.
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        if (std::string(CPreferencesDlg::IntInfo(which).name).rfind("Display", 0) == 0)
            thePreferences.Set(which, 1);
    }
    // The 400 days are enough for every indicator expected below; with a short history some of
    // them would have too few prices to give a curve.
    LoadPriceDatabase(400);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    std::vector<int> mainTypes;
    for (int i = 0; i < dv.doc->GetCurveCount(); ++i)
        mainTypes.push_back(dv.doc->GetCurve(i)->GetCurveType());
    // Indicators drawn on the scale of the price join it as curves of the document, in this order
    // after the price itself. Those with a scale of their own go to the view's panes instead.
    EXPECT_EQ(mainTypes,
        (std::vector<int> { PDCT_PRICE, PDCT_MOVING_AVERAGE, PDCT_MOVING_AVERAGE, PDCT_MOVING_AVERAGE,
            PDCT_LEAST_SQUARES, PDCT_BOLLINGER_BANDS, PDCT_ENVELOPE_BANDS }));
    std::vector<int> paneTypes;
    const CChartPaneList& panes = dv.view->GetPaneList();
    for (int i = 0; i < panes.GetCount(); ++i)
        paneTypes.push_back(panes.GetPaneCurveType(i));
    // The price relative needs its comparison security ("UKX2"), which this database lacks.
    EXPECT_EQ(paneTypes,
        (std::vector<int> { PDCT_GAP, PDCT_RSI, PDCT_MOMENTUM, PDCT_MEISELS, PDCT_ROC, PDCT_MACD,
            PDCT_STOCHASTIC, PDCT_OBOS, PDCT_POINT_AND_FIGURE, PDCT_VOLATILITY, PDCT_STD_DEVIATION,
            PDCT_COPPOCK, PDCT_WILLIAMS_R, PDCT_TICKS, PDCT_TRIX, PDCT_VOLUME }));
    // Counting from 0, pane 14 in the list above is the TRIX. Its signal line is not a curve of
    // the pane but hangs on the TRIX curve as its related curve, so a change in pane order moves
    // this index.
    ASSERT_NE(panes.GetPaneCurve(14, 0)->GetRelatedCurve(), nullptr);
    EXPECT_EQ(panes.GetPaneCurve(14, 0)->GetRelatedCurve()->GetColour(), 0x0000FFu) << "TRIX signal colour";
    EXPECT_EQ(panes.GetPaneCurve(14, 0)->GetRelatedCurve()->GetStyle(), 2);

    RecordingCanvas canvas;
    dv.view->OnInitialUpdate();
    dv.view->Paint(canvas, { 0, 0, 1200, 1400 });
    // 0x00FF00 is the colour the first moving average has in the earlier test of the averages, so
    // lines in it show that the curve reached the canvas as well as the document.
    EXPECT_FALSE(canvas.LinesInColour(0x00FF00).empty()) << "the first average is drawn";

    AllIndicatorsOff();
}

// Of two indicators switched on, the average goes into the document and the RSI needs a pane.
// Without a view there are no panes, and SetMainCurve leaves the RSI out and still succeeds.
TEST_F(ChartDocTest, PaneIndicatorsNeedAView)
{
    thePreferences.SetDisplayRSI(1);
    thePreferences.SetDisplayMovingAvg1(1);
    CKelvaneDoc alone;
    ASSERT_TRUE(alone.SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 100)));
    EXPECT_EQ(alone.GetCurveCount(), 2) << "the average, but no RSI pane";
}

} // namespace

namespace {

TEST_F(ChartDocTest, StatusTextsFollowTheDisplayedChart)
{
    LoadPriceDatabase(60);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    dv.view->OnInitialUpdate();
    RecordingCanvas canvas;
    // The positions passed to DatePricePaneText below are pixels of this painting, which is 800
    // wide, so 799 is its last column.
    dv.view->Paint(canvas, { 0, 0, 800, 400 });
    const CPDCurve& main = *dv.doc->GetCurve(0);
    CDate first = main.StartDate(), last = main.EndDate();
    EXPECT_EQ(dv.view->RangePaneText(), std::string(first.CharDate()) + " to " + last.CharDate());
    // Left of the plot counts as its left edge: the first day, without a change.
    std::string atLeft = dv.view->DatePricePaneText(1);
    // The date takes ten characters and starts after the first four of the pane's text.
    EXPECT_EQ(atLeft.substr(4, 10), first.CharDate());
    // The change is measured from the first displayed day, so on that day itself it is zero.
    EXPECT_NE(atLeft.find("(0.00 %)"), std::string::npos);
    EXPECT_EQ(dv.view->DatePricePaneText(799).substr(4, 10), last.CharDate());
}

// The date order chosen (Preview hands it to the charts before it is stored)
// shows in the title and the status bar's displayed dates, and back again.
TEST_F(ChartDocTest, ChartsShowTheDateOrderChosenBeforeItIsStored)
{
    LoadPriceDatabase(60);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    dv.view->OnInitialUpdate();
    const CPDCurve& main = *dv.doc->GetCurve(0);
    // Formats a date in the order passed in, without going through the preferences, so the
    // expected text does not rest on the setting under test. The buffer holds the ten characters
    // of a date and the closing null.
    const auto inOrder = [](const CDate& date, DateFormatSpecifier order) {
        char text[12] = {};
        date.GetFormattedDate(text, sizeof text, order);
        return std::string(text);
    };
    // Going from month-first back to day-first shows that the change works in both directions.
    for (DateFormatSpecifier order : { MonthFirstDateFormat, DayFirstDateFormat }) {
        thePreferences.SetUserDateFormat(order);
        // Changing the preference alone does not reach the status bar: ApplyPreferences sends the
        // new range text to its pane. The title picks up the order when the chart is next painted.
        dv.view->ApplyPreferences();
        const std::string range = inOrder(main.StartDate(), order) + " to " + inOrder(main.EndDate(), order);
        EXPECT_EQ(m_notices.panes[ChartPane::Range], range) << order;
        RecordingCanvas canvas;
        dv.view->Paint(canvas, { 0, 0, 2000, 600 });
        ASSERT_FALSE(canvas.texts.empty());
        EXPECT_NE(canvas.texts[0].text.find("data range:" + range), std::string::npos) << canvas.texts[0].text;
    }
}

// The question before a modified chart goes: Escape and the close box keep
// it (the close is called off), No lets it go unsaved.
TEST(ChartDocSaveQuestionTest, EscapeAndTheCloseBoxKeepTheChart)
{
    // mayGo is what OnSaveModified answers: true lets the chart close, false calls the close off.
    const struct {
        const char* what;
        testsupport::ModalDialogScript::Action gesture;
        bool mayGo;
    } cases[] = {
        { "Escape", testsupport::PressEscape, false },
        { "close box", testsupport::PressCloseBox, false },
        { "No", [](wxDialog& box) { testsupport::PressButton(box, wxID_NO); }, true },
    };
    for (const auto& c : cases) {
        DocAndView dv;
        // The modified mark alone is enough to raise the question; the document needs no curves
        // for it.
        dv.doc->Modify(true);
        testsupport::ModalDialogScript script({ c.gesture });
        EXPECT_EQ(dv.doc->OnSaveModified(), c.mayGo) << c.what;
        EXPECT_EQ(script.Played(), 1u) << c.what;
        // No also clears the modified mark, so the chart is not asked about twice, while a close
        // that was called off keeps it.
        EXPECT_EQ(dv.doc->IsModified(), !c.mayGo) << c.what;
    }
}

} // namespace
