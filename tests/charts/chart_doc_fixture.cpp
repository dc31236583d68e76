/*
 * Gives chart tests a document with its view, simple curves and a small price database. SetUp
 * sends chart notices to the recorder and turns the Display settings off; TearDown takes the
 * recorder away and drops the price data. LoadPriceDatabase writes the folders and name table,
 * sets the data directory and initialises the price data, in that order, then leaves the prices to
 * ApplyPriceHistory.
 */
#include "tests/charts/chart_doc_fixture.h"

#include <cstdio>
#include <filesystem>

#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"

DocAndView::DocAndView()
    : doc(new CKelvaneDoc)
    , view(new CKelvaneView)
{
    view->SetDocument(doc);
}

DocAndView::~DocAndView()
{
    // Only the view is deleted here, because the document goes with it and a second delete would
    // free it twice.
    doc->Modify(false);
    delete view;
}

CPDCurve* MakeCurve(PDCurveType type, int firstDate, int count, double start, double step)
{
    CPDCurve* curve = new CPDCurve(type, count);
    for (int i = 0; i < count; ++i)
        curve->AddPoint(firstDate + i, start + step * i);
    return curve;
}

void ChartDocTest::SetUp()
{
    SetChartNotices(&m_notices);
    AllIndicatorsOff();
}

void ChartDocTest::TearDown()
{
    // m_notices dies with the fixture, so a pointer left registered would dangle.
    SetChartNotices(nullptr);
    DeletePriceDataList();
    DeleteManualInputData();
}

ChartDocTest::ScopedPriceCurveColour::ScopedPriceCurveColour(ChartColour colour)
    : before(static_cast<ChartColour>(thePreferences.GetPriceCrvColour()))
{
    thePreferences.SetPriceCrvColour(colour);
}

ChartDocTest::ScopedPriceCurveColour::~ScopedPriceCurveColour()
{
    thePreferences.SetPriceCrvColour(before);
}

void ChartDocTest::AllIndicatorsOff()
{
    for (int i = 0; i < CPreferencesDlg::kIntSettingCount; ++i) {
        auto which = static_cast<CPreferencesDlg::IntSetting>(i);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (std::string(CPreferencesDlg::IntInfo(which).name).rfind("Display", 0) == 0)
            thePreferences.Set(which, 0);
    }
}

void ChartDocTest::LoadPriceDatabase(int days)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_dir.Path() / "data" / "update" / "pt");
    fs::create_directories(m_dir.Path() / "data" / "update" / "nt");
    m_dir.Write("data/update/nt/nametable.csv", "KVA,Kelvane Alpha\n");
    ASSERT_TRUE(SetDataDirectory((m_dir.Path() / "data").c_str()));
    InitializePriceData(nullptr);
    ApplyPriceHistory(days);
}

void ChartDocTest::ApplyPriceHistory(int days, const char* firstDay)
{
    std::string history = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    CDate date(firstDay);
    std::vector<std::string> rows;
    for (int i = 0; i < days; ++i) {
        while (date.WeekEnd())
            ++date;
        char row[128];
        // A rising sawtooth: day 0 closes at 20.00, day 36 at 20 + 9 + 0.36 = 29.36, and day 37
        // drops back to 20.37.
        double close = 20.0 + (i % 37) * 0.25 + i * 0.01;
        std::snprintf(row, sizeof row, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%d,%.2f\n", date.Year(),
            date.Month(), date.Day(), close - 0.1, close + 0.3, close - 0.4, close, 1000 + i, close);
        rows.emplace_back(row);
        ++date;
    }
    // The file lists the newest day first, so the rows go in backwards.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        history += *it;
    m_dir.Write("data/update/pt/KVA.csv", history);
    UpdateShareDataFromLocalDataFiles(nullptr);
    ASSERT_NE(GetPriceDataList(), nullptr);
    // `days` is the total held afterwards, so a later call has to count the days already stored as
    // well.
    ASSERT_EQ(GetPriceDataList()->NumberOfDaysOfDataForCode("KVA"), days);
}
