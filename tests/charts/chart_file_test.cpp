/*
 * Saves charts through a document with a view and checks the file in three ways: byte for byte, by
 * reading it into a second document, and by reading damaged copies. The charts come from
 * MakeChart, from the price database or from a single curve, and the files lie in the test folder
 * m_dir. Int32Bytes and BlockBytes rebuild pieces of a file, so that offsets can be computed and
 * fields replaced. A read counts as accepted when ReadChartFile returns more than
 * kAcceptedReadCount.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "charts/recording_canvas.h"
#include "shell/preferences_dlg.h"
#include "tests/charts/chart_doc_fixture.h"

namespace {

constexpr int kDay0 = 8000;

// Copies the value as it lies in memory, so the expected bytes have the byte order of the machine
// running the test.
std::string Int32Bytes(int32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// The bytes of a curve block as the price-data library writes it.
std::string BlockBytes(const CPDCurve& curve)
{
    std::FILE* fp = std::tmpfile();
    curve.WriteToFileFp(fp);
    std::string bytes(static_cast<size_t>(std::ftell(fp)), '\0');
    std::rewind(fp);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), fp), bytes.size());
    std::fclose(fp);
    return bytes;
}

class ChartFileTest : public ChartDocTest {
protected:
    // A price chart with an average, a title and a placed legend; with records,
    // also an annotation, a marker and a pane.
    void MakeChart(DocAndView& dv, bool withRecords = false)
    {
        CPDCurve* main = MakeCurve(PDCT_PRICE, kDay0, 60, 100.0, 0.25);
        main->SetName("Kelvane Alpha");
        main->SetCode("KVA");
        // ASSERT macros return from the enclosing function, so this helper has to stay void. A
        // failure here ends the helper only, and the calling test runs on.
        ASSERT_TRUE(dv.doc->SetMainCurve(main));
        CPDCurve* average = main->MovingAverage(10, 0);
        average->SetColour(0x00FF00, false);
        ASSERT_EQ(dv.doc->AddCurve(average), 1);
        dv.view->SetBackgroundColour(0x102030);
        dv.view->SetShowKey(1);
        dv.view->SetLegendPosition(40, 50);
        dv.view->SetChartTitle("Alpha, weekly");
        // Without records the annotation, marker and pane counts are three zeros in a row just
        // before the legend, which the offset arithmetic of the damaged-count test needs.
        if (!withRecords)
            return;
        auto* note = new CChartTextAnnotation;
        note->SetText("Note");
        dv.doc->AddTextAnnotation(note);
        auto* marker = new CDateValueMarker;
        marker->SetText("Sell");
        dv.doc->AddMarker(marker);
        dv.view->AddPaneCurve(main->RSICurve(10));
    }
    // A failed write is only noted with EXPECT, because ASSERT cannot be used in a function that
    // returns a value; the path is returned either way.
    std::string SaveChart(DocAndView& dv, const std::string& name)
    {
        std::string path = m_dir.File(name);
        EXPECT_EQ(dv.doc->WriteChartFile(path.c_str()), 0);
        return path;
    }
};

TEST_F(ChartFileTest, HeaderAndTailAreByteExact)
{
    DocAndView dv;
    dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 5));
    dv.view->SetBackgroundColour(0x00C0FFEE);
    dv.view->SetShowKey(1);
    dv.view->SetLegendPosition(7, -3);
    dv.view->SetChartTitle("T");
    std::string bytes = m_dir.Read(std::filesystem::path(SaveChart(dv, "h.cht")).filename());

    // The literals are given explicit lengths, since "T\0" without one would end at the NUL and
    // lose a byte that the title length 2 counts. The leading fields take 4 + 4 + 40 + 4 = 52
    // bytes, so the curve count 1 stands at offset 52, which a later test overwrites.
    std::string expected = std::string("\xCA\xEE\xF2\x45", 4) + Int32Bytes(2) + std::string(40, '\0')
        + Int32Bytes(0x00C0FFEE) + Int32Bytes(1) + BlockBytes(*dv.doc->GetCurve(0))
        + Int32Bytes(0) // annotations
        + Int32Bytes(0) // markers
        + Int32Bytes(0) // panes: no percentage, no pane curves
        + Int32Bytes(1) + Int32Bytes(7) + Int32Bytes(-3) // legend
        + Int32Bytes(2) + std::string("T\0", 2) // title with its NUL
        + Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(0); // no open, high, low
    EXPECT_EQ(bytes, expected);
}

TEST_F(ChartFileTest, HiddenLegendAndNoTitleWriteFlagsOnly)
{
    DocAndView dv;
    dv.doc->SetMainCurve(MakeCurve(PDCT_PRICE, kDay0, 5));
    dv.view->SetShowKey(0);
    std::string bytes = m_dir.Read(std::filesystem::path(SaveChart(dv, "h.cht")).filename());
    EXPECT_EQ(bytes.substr(bytes.size() - 20), std::string(20, '\0'))
        << "legend 0, title length 0, three absent price curves";
}

TEST_F(ChartFileTest, RoundTripKeepsTheWholeChart)
{
    // Opening from the database gives the chart open, high and low curves, which MakeChart does
    // not, so this test covers the price curves at the end of the file.
    LoadPriceDatabase(80);
    DocAndView dv;
    ASSERT_TRUE(dv.doc->OnOpenDocument("KVA"));
    CPDCurve* average = dv.doc->GetCurve(0)->MovingAverage(10, 0);
    ASSERT_EQ(dv.doc->AddCurve(average), 1);
    dv.view->SetBackgroundColour(0x102030);
    dv.view->SetShowKey(1);
    dv.view->SetLegendPosition(40, 50);
    dv.view->SetChartTitle("Alpha, weekly");
    auto* note = new CChartTextAnnotation;
    note->SetText("Breakout\nsecond line");
    note->SetPosition({ 120, 80 });
    note->SetColour(0x00FFFF);
    note->CreateFont(16, "Liberation Sans", true, 700);
    ASSERT_EQ(dv.doc->AddTextAnnotation(note), 0);
    EXPECT_EQ(dv.doc->AddTextAnnotation(nullptr), -1);
    EXPECT_TRUE(dv.doc->IsModified());
    auto* buy = new CDateValueMarker;
    buy->SetDateAndValue(CDate("15/01/2021"), 21.5);
    buy->SetText("Buy");
    buy->SetColour(0x0000FF);
    ASSERT_EQ(dv.doc->AddMarker(buy), 0);
    // A marker without text is added to check that the missing text comes back as null and not as
    // an empty string.
    ASSERT_EQ(dv.doc->AddMarker(new CDateValueMarker), 1);
    const CPDCurve& main = *dv.doc->GetCurve(0);
    ASSERT_EQ(dv.view->AddPaneCurve(main.RSICurve(14)), 0);
    ASSERT_EQ(dv.view->AddPaneCurve(main.MomentumCurve(10)), 1);
    RecordingCanvas canvas;
    // Painted before the fixed height is set, so that the 200 pixels can be taken as a share of a
    // known window height.
    dv.view->Paint(canvas, { 0, 0, 800, 500 });
    dv.view->GetPaneList().SetFixedMainHeight(200);
    std::string path = SaveChart(dv, "round.cht");
    EXPECT_TRUE(dv.doc->IsFileChart());

    // Turned off before the second view is created, so that a key showing there after the read has
    // to come from the file. It is turned on again further down because the setting outlives this
    // test.
    thePreferences.SetShowKey(0);
    DocAndView back;
    int count = back.doc->ReadChartFile(path.c_str());
    EXPECT_GT(count, CKelvaneDoc::kAcceptedReadCount);
    ASSERT_EQ(back.doc->GetCurveCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(*back.doc->GetCurve(i) == *dv.doc->GetCurve(i)) << i;
        EXPECT_EQ(back.doc->GetCurve(i)->GetColour(), dv.doc->GetCurve(i)->GetColour());
    }
    for (auto get : { &CKelvaneDoc::GetOpenCurve, &CKelvaneDoc::GetHighCurve, &CKelvaneDoc::GetLowCurve }) {
        ASSERT_NE((back.doc->*get)(), nullptr);
        EXPECT_TRUE(*(back.doc->*get)() == *(dv.doc->*get)());
    }
    EXPECT_EQ(back.view->GetBackgroundColour(), 0x102030u);
    EXPECT_TRUE(back.view->GetShowKey()) << "a saved legend shows whatever the setting says";
    EXPECT_EQ(back.view->GetLegendPosition(), (ChartPoint { 40, 50 }));
    EXPECT_STREQ(back.view->GetChartTitle(), "Alpha, weekly");
    EXPECT_TRUE(back.doc->IsFileChart());
    thePreferences.SetShowKey(1);

    ASSERT_EQ(back.doc->GetTextAnnotationCount(), 1);
    const CChartTextAnnotation* readNote = back.doc->GetTextAnnotation(0);
    EXPECT_STREQ(readNote->GetText(), "Breakout\nsecond line");
    EXPECT_EQ(readNote->GetPosition(), (ChartPoint { 120, 80 }));
    ASSERT_NE(readNote->GetFont(), nullptr);
    EXPECT_EQ(readNote->GetFont()->face, "Liberation Sans");
    ASSERT_EQ(back.doc->GetMarkerCount(), 2);
    EXPECT_STREQ(back.doc->GetMarker(0)->GetText(), "Buy");
    EXPECT_EQ(back.doc->GetMarker(0)->GetDate().ToIntValue(), CDate("15/01/2021").ToIntValue());
    EXPECT_DOUBLE_EQ(back.doc->GetMarker(0)->GetValue(), 21.5);
    EXPECT_EQ(back.doc->GetMarker(1)->GetText(), nullptr);

    const CChartPaneList& panes = back.view->GetPaneList();
    ASSERT_EQ(panes.GetCount(), 2);
    EXPECT_TRUE(*panes.GetPaneCurve(0, 0) == *dv.view->GetPaneCurve(0, 0));
    EXPECT_TRUE(*panes.GetPaneCurve(1, 0) == *dv.view->GetPaneCurve(1, 0));
    // 200 of 500 pixels is 40 per cent, which a taller window makes 400 of 1000.
    back.view->Paint(canvas, { 0, 0, 800, 1000 });
    EXPECT_EQ(panes.GetFixedMainHeight(), 400);
}

TEST_F(ChartFileTest, EveryTruncationIsRejected)
{
    DocAndView dv;
    MakeChart(dv, true);
    std::string whole = m_dir.Read(std::filesystem::path(SaveChart(dv, "whole.cht")).filename());
    // Every byte of the fixed fields, then a spread through the curve blocks and the tail.
    for (size_t cut = 0; cut < whole.size(); cut += cut < 120 || cut + 60 > whole.size() ? 1 : 7) {
        std::string path = m_dir.Write("cut.cht", whole.substr(0, cut));
        DocAndView back;
        int count = back.doc->ReadChartFile(path.c_str());
        ASSERT_LE(count, CKelvaneDoc::kAcceptedReadCount) << "cut at " << cut;
    }
}

TEST_F(ChartFileTest, AbsurdCountsAreRejectedWithoutReadingOn)
{
    DocAndView dv;
    MakeChart(dv);
    std::string whole = m_dir.Read(std::filesystem::path(SaveChart(dv, "whole.cht")).filename());
    size_t titleAt = whole.size() - 12 - 14 - 4; // before "Alpha, weekly\0" and the three flags
    ASSERT_EQ(whole.substr(titleAt, 4), Int32Bytes(14));
    // Before it: annotations 0, markers 0, panes 0, legend 1, x, y.
    ASSERT_EQ(whole.substr(titleAt - 24, 24),
        Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(1) + Int32Bytes(40) + Int32Bytes(50));
    // Going back from the title length, the legend takes 12 bytes, so the pane count is at titleAt
    // - 16, the marker count at titleAt - 20 and the annotation count at titleAt - 24. The value
    // 100 is one more than the 99 panes allowed.
    struct {
        const char* what;
        size_t offset;
        int32_t value;
    } const cases[] = {
        { "curve count", 52, 0x7FFFFFFF },
        { "negative curve count", 52, -1 },
        { "title length", titleAt, 0x7FFFFFFF },
        { "negative title length", titleAt, -5 },
        { "annotation count", titleAt - 24, 0x7FFFFFFF },
        { "marker count", titleAt - 20, 0x10000000 },
        { "pane count", titleAt - 16, 100 },
        { "negative pane count", titleAt - 16, -2 },
    };
    for (const auto& c : cases) {
        std::string bytes = whole;
        bytes.replace(c.offset, 4, Int32Bytes(c.value));
        std::string path = m_dir.Write("absurd.cht", bytes);
        DocAndView back;
        EXPECT_LE(back.doc->ReadChartFile(path.c_str()), CKelvaneDoc::kAcceptedReadCount) << c.what;
    }
}

// A chart has at most 99 panes: a file with more is damaged, however well formed.
TEST_F(ChartFileTest, NinetyNinePanesAreReadAndAHundredAreRefused)
{
    DocAndView dv;
    MakeChart(dv);
    CPDCurve* pane = dv.doc->GetCurve(0)->RSICurve(10);
    const std::string block = BlockBytes(*pane);
    ASSERT_GE(dv.view->AddPaneCurve(pane), 0);
    std::string whole = m_dir.Read(std::filesystem::path(SaveChart(dv, "whole.cht")).filename());
    // Before the legend (1, x, y), the title and the three flags: count, share, one curve block.
    const size_t legendAt = whole.size() - 12 - 14 - 4 - 12;
    const size_t paneAt = legendAt - block.size() - 8;
    ASSERT_EQ(whole.substr(paneAt, 4), Int32Bytes(1));
    ASSERT_EQ(whole.substr(paneAt + 8, block.size()), block);

    for (int32_t panes : { 99, 100 }) {
        SCOPED_TRACE(panes);
        std::string blocks;
        for (int32_t i = 0; i < panes; ++i)
            blocks += block;
        // The count changes and the one block is repeated to match it; the share and everything
        // from the legend on are copied. Both files are therefore consistent in themselves, so the
        // refusal of 100 comes from the limit and not from a length mismatch.
        const std::string path = m_dir.Write("panes.cht",
            whole.substr(0, paneAt) + Int32Bytes(panes) + whole.substr(paneAt + 4, 4) + blocks
                + whole.substr(legendAt));
        DocAndView back;
        const int read = back.doc->ReadChartFile(path.c_str());
        if (panes == 99) {
            EXPECT_GT(read, CKelvaneDoc::kAcceptedReadCount);
            EXPECT_EQ(back.view->GetPaneList().GetCount(), 99);
        } else {
            EXPECT_LE(read, CKelvaneDoc::kAcceptedReadCount);
        }
    }
}

// The last magic byte is 0x46 where a chart file has 0x45. The 200 zero bytes after it leave more
// to read, so the result 1 means that reading stopped at the magic.
TEST_F(ChartFileTest, WrongMagicCountsOne)
{
    std::string path = m_dir.Write("other.cht", std::string("\xCA\xEE\xF2\x46", 4) + std::string(200, '\0'));
    DocAndView dv;
    EXPECT_EQ(dv.doc->ReadChartFile(path.c_str()), 1);
    CKelvaneDoc alone;
    EXPECT_EQ(alone.ReadChartFile(path.c_str()), 0) << "no view to read into";
}

TEST_F(ChartFileTest, WritingWithoutAViewFailsAndWritesNothing)
{
    CKelvaneDoc alone;
    CPDCurve* main = MakeCurve(PDCT_PRICE, kDay0, 5);
    alone.SetMainCurve(main);
    std::string path = m_dir.File("noview.cht");
    EXPECT_NE(alone.WriteChartFile(path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ChartFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    DocAndView dv;
    MakeChart(dv);
    std::string path = SaveChart(dv, "keep.cht");
    std::string before = m_dir.Read("keep.cht");
    // Another curve makes the chart differ from the saved file, so an overwritten file would not
    // match the bytes read before.
    dv.doc->AddCurve(dv.doc->GetCurve(0)->MovingAverage(20, 0));

    // A file size limit makes the write fail part-way, whoever runs the test.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the save can report. Only the soft limit is lowered, because
    // raising it again up to an unchanged hard limit needs no privilege.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved = dv.doc->OnSaveDocument(path);
    // Limit and handler are put back before the first assertion, so that a failed check cannot
    // leave later tests with a 200-byte limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    ASSERT_EQ(m_notices.boxes.size(), 1u);
    EXPECT_EQ(m_notices.boxes[0].rfind("Cannot save the file " + path + ".\n", 0), 0u);
    EXPECT_EQ(m_dir.Read("keep.cht"), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

} // namespace
