/*
 * Checks how a chart's name is sorted into a kind, a text and a token, and how curves are handed
 * over by token. Four-character prefixes mark handed curves, manual securities and empty charts;
 * other names are told apart by extension and by whether they look like a path.
 * MakeHandedCurveName writes the form that ParseChartDocName reads back. The last test follows a
 * curve through registering, taking, withdrawing and deletion.
 */
#include "charts/chart_doc_name.h"

#include <gtest/gtest.h>

#include "charts/curve_handover.h"
#include "pricedata/cpdcurve.h"

namespace {

struct NameCase {
    const char* name;
    ChartDocNameKind kind;
    const char* text;
    uint64_t token;
};

TEST(ChartDocName, EveryFormIsRecognised)
{
    using K = ChartDocNameKind;
    // A token that cannot be read also costs the text: "####12g,x" gives an empty text, while
    // "####0,x" keeps its "x". Sixteen hex digits fill the 64-bit token exactly; a seventeenth is
    // refused rather than cut off.
    const NameCase cases[] = {
        { "", K::Invalid, "", 0 },
        { "/home/u/charts/alpha.cht", K::ChartFile, "/home/u/charts/alpha.cht", 0 },
        { "alpha.CHT", K::ChartFile, "alpha.CHT", 0 },
        { "/data/prices.csv", K::PriceFile, "/data/prices.csv", 0 },
        { "prices.CSV", K::PriceFile, "prices.CSV", 0 },
        // The file's own extension decides, not a folder's name.
        { "/x/old.csv/alpha.cht", K::ChartFile, "/x/old.csv/alpha.cht", 0 },
        { "/x/notes.txt", K::OtherFile, "/x/notes.txt", 0 },
        { "./KVA", K::OtherFile, "./KVA", 0 },
        // Codes may hold '/' and '.' without becoming paths.
        { "KVA", K::SecurityCode, "KVA", 0 },
        { "BT/A", K::SecurityCode, "BT/A", 0 },
        { "BT.A", K::SecurityCode, "BT.A", 0 },
        { "####1f,Advance decline", K::HandedCurve, "Advance decline", 0x1f },
        { "####1F,", K::HandedCurve, "", 0x1f },
        { "$$$$a,Kelvane Alpha", K::HandedMainCurve, "Kelvane Alpha", 0xa },
        { "####1f", K::HandedCurve, "", 0 }, // no comma
        { "####,x", K::HandedCurve, "", 0 }, // no number
        { "####0,x", K::HandedCurve, "x", 0 }, // zero is no token
        { "####12g,x", K::HandedCurve, "", 0 }, // not hex throughout
        { "####ffffffffffffffff,x", K::HandedCurve, "x", 0xffffffffffffffffULL },
        { "####1ffffffffffffffff,x", K::HandedCurve, "", 0 }, // longer than any token
        { "^^^^MAN1", K::ManualSecurity, "MAN1", 0 },
        { "^^^^", K::ManualSecurity, "", 0 },
        { "~~~~", K::EmptyChart, "", 0 },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartDocName parsed = ParseChartDocName(c.name);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.text, c.text);
        EXPECT_EQ(parsed.token, c.token);
    }
}

TEST(ChartDocName, HandedCurveNamesParseBack)
{
    EXPECT_EQ(MakeHandedCurveName(false, 0xabc, "Breadth"), "####abc,Breadth");
    EXPECT_EQ(MakeHandedCurveName(true, 0xabc, nullptr), "$$$$abc,");
    // Only the first comma separates the token from the text, so a name with a comma of its own
    // comes back whole.
    ChartDocName parsed = ParseChartDocName(MakeHandedCurveName(true, 0x123456789ULL, "A, B"));
    EXPECT_EQ(parsed.kind, ChartDocNameKind::HandedMainCurve);
    EXPECT_EQ(parsed.token, 0x123456789ULL);
    EXPECT_EQ(parsed.text, "A, B");
}

TEST(CurveHandover, ACurveIsTakenOnceAndOnlyWhileAlive)
{
    // Zero stands for no token, the same value the parser gives when it finds none.
    EXPECT_EQ(CurveHandover::Register(nullptr), 0u);
    CPDCurve* curve = AllocateCPDCurve();
    uint64_t token = CurveHandover::Register(curve);
    ASSERT_NE(token, 0u);
    // A wrong token yields nothing and leaves the real registration in place for the next line.
    EXPECT_EQ(CurveHandover::Take(token + 1), nullptr);
    EXPECT_EQ(CurveHandover::Take(token), curve);
    EXPECT_EQ(CurveHandover::Take(token), nullptr);
    EXPECT_FALSE(CurveHandover::Withdraw(token));

    // A curve that was taken can be registered again. Deleting it ends that registration, so Take
    // gives null and not a dangling pointer.
    uint64_t stale = CurveHandover::Register(curve);
    CPDCurve::DeletePDCurve(curve);
    EXPECT_EQ(CurveHandover::Take(stale), nullptr);

    CPDCurve* kept = AllocateCPDCurve();
    uint64_t withdrawn = CurveHandover::Register(kept);
    EXPECT_TRUE(CurveHandover::Withdraw(withdrawn));
    EXPECT_EQ(CurveHandover::Take(withdrawn), nullptr);
    // Withdrawing ends the registration but leaves the curve alive, so it still has to be deleted
    // here.
    CPDCurve::DeletePDCurve(kept);
}

} // namespace
