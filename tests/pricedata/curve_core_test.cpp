/*
 * Checks CPDCurve from its points upwards: look-ups by date, statistics, chains of related curves,
 * copying, equality, derived lines and the binary block form. Many tests start from SampleCurve,
 * which hands each caller a five-point curve of its own, so a change made in one test cannot reach
 * another. Curves that come back as bare pointers and are kept go into a CurvePtr, which deletes
 * them at the end of the test. The block test leans on equality and copying, which have tests of
 * their own above it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "pricedata/cpdcurve.h"

namespace {

using CurvePtr = std::unique_ptr<CPDCurve>;

// Weekdays 10, 11, 12, 15, 16 (a gap of two weekdays after 12).
CurvePtr SampleCurve()
{
    auto c = std::make_unique<CPDCurve>(PDCT_PRICE);
    const int dates[] = { 10, 11, 12, 15, 16 };
    // The low (3.0, index 2) comes directly before the high (9.0, index 3), and the daily steps
    // are +2, -4, +6 and -3. Tests below expect these exact indices and steps, so changing a value
    // here breaks them.
    const double values[] = { 5.0, 7.0, 3.0, 9.0, 6.0 };
    // Points go in by ascending date, so the curve needs no SortInDateOrder before it is searched.
    for (int i = 0; i < 5; ++i)
        c->AddPoint(dates[i], values[i]);
    c->SetName("Sample plc");
    c->SetCode("SMP");
    return c;
}

TEST(CurveIndex, ExactAndNearestLookUps)
{
    CurvePtr c = SampleCurve();
    // An exact look-up gives -1 for a date without a point. The nearest look-up clamps to the ends
    // instead: date 1 gives index 0 and date 99 gives index 4.
    struct Case {
        int date, exact, nearest;
    } cases[] = {
        { 10, 0, 0 },
        { 12, 2, 2 },
        { 13, -1, 2 }, // nearer to 12 than to 15
        { 14, -1, 3 }, // nearer to 15
        { 1, -1, 0 },
        { 99, -1, 4 },
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c->GetIntDateIndex(k.date), k.exact) << k.date;
        EXPECT_EQ(c->NearIndexFromIntDate(k.date), k.nearest) << k.date;
    }
    // With no points there is no end to clamp to, so here the nearest look-up gives -1 as well.
    CPDCurve empty;
    EXPECT_EQ(empty.GetIntDateIndex(10), -1);
    EXPECT_EQ(empty.NearIndexFromIntDate(10), -1);
    EXPECT_EQ(empty.GetXRange(), 0);
    // The range counts both end days and the gap between points: 16 - 10 + 1 = 7, though there are
    // five points.
    EXPECT_EQ(c->GetXRange(), 7);
    EXPECT_EQ(c->StartDateInt(), 10);
    EXPECT_EQ(c->EndDateInt(), 16);
}

TEST(CurvePoints, RefusesPointsWithoutADateAndSortsOnRequest)
{
    CPDCurve c;
    // Date 0 means no date. AddPoint returns 1 when it refuses a point and 0 when it stores one;
    // the size of 3 below shows that the refused point left nothing behind.
    EXPECT_EQ(c.AddPoint(0, 1.0), 1);
    EXPECT_EQ(c.AddPoint(20, 2.0), 0);
    EXPECT_EQ(c.AddPoint(18, 1.0), 0);
    EXPECT_EQ(c.AddPoint(19, 3.0), 0);
    // Adding does not sort. The points went in as 20, 18, 19, and each value must move with its
    // date, giving 1.0, 3.0, 2.0.
    c.SortInDateOrder();
    ASSERT_EQ(c.Size(), 3);
    EXPECT_EQ(c.GetDateInt(0), 18);
    EXPECT_EQ(c.GetY(1), 3.0);
    EXPECT_EQ(c.GetY(2), 2.0);
    EXPECT_EQ(c.GetY(3), 0.0); // out of range reads as 0
    EXPECT_EQ(c.GetDateInt(-1), 0);
    // Index 3 is one past the last point: a write there is refused and does not extend the curve.
    EXPECT_FALSE(c.SetElement(3, 1.0));
}

TEST(CurvePoints, PopulatedWithTheWeekdaysPreAllocatedFor)
{
    // Friday 8 March 2024 for four weekdays: the Friday, Monday to Wednesday.
    CPDCurve c;
    // This point must be gone after PopulateCurveDates, which replaces the contents. PreAllocate
    // comes first because it sets how many weekdays are filled in.
    c.AddPoint(5, 1.0);
    c.PreAllocate(4);
    c.PopulateCurveDates(CDate("08/03/2024"));
    ASSERT_EQ(c.Size(), 4);
    EXPECT_EQ(c.GetDate(0), CDate("08/03/2024"));
    EXPECT_EQ(c.GetDate(1), CDate("11/03/2024"));
    EXPECT_EQ(c.GetDate(3), CDate("13/03/2024"));
    EXPECT_EQ(c.GetY(3), 0.0);
    // The populated points start at 0.0 and are then filled by index; 12 March is the Tuesday,
    // index 2.
    EXPECT_TRUE(c.SetElement(c.GetDateIndex(CDate("12/03/2024")), 7.5));
    EXPECT_EQ(c.GetY(CDate("12/03/2024")), 7.5);
    // A Sunday start is the Friday before; an empty date gives no points.
    c.PopulateCurveDates(CDate("10/03/2024"));
    EXPECT_EQ(c.GetDate(0), CDate("08/03/2024"));
    c.PopulateCurveDates(CDate());
    EXPECT_EQ(c.Size(), 0);
}

TEST(CurveStatistics, RangesAndSections)
{
    CurvePtr c = SampleCurve();
    EXPECT_EQ(c->MinPrice(), 3.0);
    EXPECT_EQ(c->MaxPrice(), 9.0);
    // The bounds need not be dates with points: 13 to 16 takes in the points on 15 and 16, with
    // 9.0 and 6.0.
    EXPECT_EQ(c->FindMinPrice(13, 16), 6.0);
    EXPECT_EQ(c->FindMaxPrice(10, 12), 7.0);
    EXPECT_EQ(c->FindMaxPrice(13, 14), 0.0); // no points between
    EXPECT_DOUBLE_EQ(c->AveragePrice(10, 12), 5.0);
    // The divisor is the number of points, not one less. For 5, 7, 3 the deviations from 5 are 0,
    // 2, -2, so the result is sqrt(8 / 3) = 1.632993; dividing by 2 would give 2.0.
    EXPECT_NEAR(c->StandardDeviation(10, 12), 1.632993, 1e-6);

    double lo, hi, fall, rise;
    int loAt, hiAt, fallAt, riseAt;
    // Sections are given by index, unlike the date bounds above.
    ASSERT_TRUE(c->CurveSectionHiLo(4, 0, &lo, &hi, &loAt, &hiAt)); // either order
    EXPECT_EQ(loAt, 2);
    EXPECT_EQ(hiAt, 3);
    // Each change is reported at the index of its later day: the fall from 7.0 to 3.0 at 2, the
    // rise from 3.0 to 9.0 at 3.
    ASSERT_TRUE(c->CurveSectionLargestSingleDayChanges(0, 4, &fall, &rise, &fallAt, &riseAt));
    EXPECT_EQ(fall, -4.0);
    EXPECT_EQ(fallAt, 2);
    EXPECT_EQ(rise, 6.0);
    EXPECT_EQ(riseAt, 3);
    // A section of one point has no day-to-day change, so the call returns false.
    EXPECT_FALSE(c->CurveSectionLargestSingleDayChanges(2, 2, &fall, &rise, &fallAt, &riseAt));
    EXPECT_FALSE(c->HasNegativeY());
    EXPECT_FALSE(c->HasZeroY());
}

TEST(CurveChain, RelatedCurvesShareColourOnRequestAndKnowTheirHead)
{
    CurvePtr head = SampleCurve();
    auto* a = new CPDCurve();
    auto* b = new CPDCurve();
    // New curves join at the end of the chain: the second call leaves head, then a, then b.
    head->AddRelatedCurve(a);
    head->AddRelatedCurve(b);
    EXPECT_EQ(head->NumberOfRelatedCurves(), 2);
    EXPECT_EQ(head->GetRelatedCurve(), a);
    EXPECT_EQ(a->GetRelatedCurve(), b);
    EXPECT_EQ(b->GetTopRelatedCurve(), head.get());
    // The flag decides whether the colour also goes to the related curves. With false the head
    // alone changes and the chain no longer matches.
    head->SetColour(0xFF, false);
    EXPECT_FALSE(head->AllCurvesSameColour());
    head->SetColour(0xFF, true);
    EXPECT_TRUE(head->AllCurvesSameColour());
    EXPECT_EQ(b->GetColour(), 0xFFu);
}

TEST(CurveCopy, IsDeepAndKeepsTheChain)
{
    CurvePtr c = SampleCurve();
    c->AddRelatedCurve(new CPDCurve(PDCT_BAND));
    CurvePtr copy(c->CopyCurve());
    // Both the points and the related curve of the copy are changed, so sharing either one with
    // the original would show up below.
    copy->SetElement(0, 42.0);
    copy->GetRelatedCurve()->AddPoint(3, 1.0);
    EXPECT_EQ(c->GetY(0), 5.0);
    EXPECT_EQ(c->GetRelatedCurve()->Size(), 0);
    // The copied chain must lead back to the copy. A link left pointing at the original head would
    // outlive that curve once it was deleted.
    EXPECT_EQ(copy->GetRelatedCurve()->GetTopRelatedCurve(), copy.get());

    CPDCurve assigned;
    assigned = *c;
    EXPECT_TRUE(assigned == *c);
    EXPECT_EQ(assigned.NumberOfRelatedCurves(), 1);
}

TEST(CurveEquality, IndicatorsCompareByDefinitionOthersByPoints)
{
    CurvePtr c = SampleCurve();
    CurvePtr ma1(c->MovingAverage(2, 0)), ma2(c->MovingAverage(2, 0)), ma3(c->MovingAverage(3, 0));
    // Colour and style are looks, not definition, so ma1 and ma2 must still compare equal.
    ma2->SetColour(0x123456, false);
    ma2->SetStyle(2, false);
    EXPECT_TRUE(*ma1 == *ma2);
    EXPECT_FALSE(*ma1 == *ma3);
    CurvePtr centred(c->MovingAverage(2, 1));
    // Both averages have period 2, so the second argument alone tells them apart.
    EXPECT_FALSE(*ma1 == *centred);

    CurvePtr other = SampleCurve();
    EXPECT_TRUE(*c == *other);
    other->SetElement(4, 1.0);
    EXPECT_FALSE(*c == *other);
    other = SampleCurve();
    // The points match again here; the code by itself makes the curves unequal.
    other->SetCode("OTH");
    EXPECT_FALSE(*c == *other);
}

TEST(CurveLiveness, FreedAndMadeUpAddressesAreNotCurves)
{
    auto* c = new CPDCurve();
    EXPECT_TRUE(CPDCurve::IsLiveCurve(c));
    // From here on c is a stale address. IsLiveCurve has to answer from the address alone, because
    // reading through it would be undefined behaviour.
    CPDCurve::DeletePDCurve(c);
    EXPECT_FALSE(CPDCurve::IsLiveCurve(c));
    int notACurve = 0;
    EXPECT_FALSE(CPDCurve::IsLiveCurve(&notACurve));
    EXPECT_FALSE(CPDCurve::IsLiveCurve(nullptr));
    CPDCurve::DeletePDCurve(nullptr);
}

TEST(CurveRebase, ScalesToTheMainCurveOnTheFirstSharedDate)
{
    CurvePtr main = SampleCurve(); // 7.0 on day 11
    CPDCurve other;
    other.AddPoint(9, 1.0);
    other.AddPoint(11, 14.0);
    other.AddPoint(12, 28.0);
    // Day 9 is not in the main curve, so day 11 sets the factor: 7.0 / 14.0 = 0.5. The factor
    // applies to the whole curve, which turns 28.0 on day 12 into 14.0.
    ASSERT_TRUE(other.ReBase(main.get()));
    EXPECT_TRUE(other.IsRebased());
    EXPECT_DOUBLE_EQ(other.RebaseFactor(), 0.5);
    EXPECT_DOUBLE_EQ(other.GetY(2), 14.0);
    CPDCurve disjoint;
    disjoint.AddPoint(100, 1.0);
    // Without a shared date there is nothing to scale by, and the curve must not be marked as
    // rebased.
    EXPECT_FALSE(disjoint.ReBase(main.get()));
    EXPECT_FALSE(disjoint.IsRebased());
}

TEST(CurveAlign, TakesTheBaseDatesWithZeroForMissingDays)
{
    CurvePtr base = SampleCurve();
    CPDCurve highs;
    highs.AddPoint(11, 8.0);
    highs.AddPoint(15, 10.0);
    highs.AddPoint(20, 1.0);
    // The result has the base's five dates: 10, 12 and 16 are missing from highs and read 0.0,
    // while day 20, which the base lacks, is dropped.
    CurvePtr aligned(highs.AlignedTo(*base));
    ASSERT_EQ(aligned->Size(), 5);
    const double expected[] = { 0.0, 8.0, 0.0, 10.0, 0.0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(aligned->GetY(i), expected[i]) << i;
}

TEST(CurveLines, DrawnLineAndFlatLinesSpanTheirDates)
{
    // The later end is passed first on purpose; the line stores its points in date order, each
    // value staying with its date.
    CurvePtr line(AllocateCPDCurveLine(0xFF, 0, 20, 2.0, 10, 1.0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetCurveType(), PDCT_DRAWN_LINE);
    EXPECT_EQ(line->GetDateInt(0), 10);
    EXPECT_EQ(line->GetY(0), 1.0);
    // A date of 0 is no date, so no line is made.
    EXPECT_EQ(AllocateCPDCurveLine(0, 0, 0, 1.0, 5, 2.0), nullptr);

    CurvePtr c = SampleCurve();
    // A flat line needs just two points, at the first and last dates of its curve. An empty curve
    // has neither, hence the null from HorizontalLine below.
    CurvePtr stop(c->StopLossLine(4.5));
    ASSERT_EQ(stop->Size(), 2);
    EXPECT_EQ(stop->GetCurveType(), PDCT_STOP_LOSS_LINE);
    EXPECT_EQ(stop->GetDateInt(1), 16);
    EXPECT_EQ(stop->GetY(1), 4.5);
    EXPECT_EQ(CPDCurve().HorizontalLine(1.0), nullptr);
}

TEST(Intersect, ClassifiesWhereTwoSegmentsMeet)
{
    // The result codes tell whether the meeting point of the endless lines lies on the segments.
    // In the third case y = x meets x + y = 2 at (1, 1), but the second segment stops at x = 0.5,
    // so the point is on the first only: 2.
    struct Case {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int result;
        double x, y;
    } cases[] = {
        { 0, 0, 2, 2, 0, 2, 2, 0, 4, 1, 1 }, // crossing
        { 0, 0, 1, 1, 0, 4, 4, 0, 3, 2, 2 }, // on the second only
        { 0, 0, 4, 4, 0, 2, 0.5, 1.5, 2, 1, 1 }, // on the first only
        { 0, 0, 1, 1, 5, 0, 6, -1, 1, 2.5, 2.5 }, // on neither
        { 0, 0, 1, 1, 0, 1, 1, 2, 0, 0, 0 }, // parallel
    };
    for (const Case& k : cases) {
        double x = 0, y = 0;
        EXPECT_EQ(IntersectLines2D(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4, &x, &y), k.result);
        // Parallel lines have no meeting point, so x and y are not checked for them.
        if (k.result != 0) {
            EXPECT_DOUBLE_EQ(x, k.x);
            EXPECT_DOUBLE_EQ(y, k.y);
        }
    }
}

// The chart file stores blocks back to back; each read must end exactly where its
// block ends, and a damaged block must leave the curve as it was.
TEST(CurveBlock, RoundTripsBackToBackAndRefusesDamage)
{
    CurvePtr price = SampleCurve();
    price->SetColour(0x00FF00, false);
    price->SetHiddenStatus(1);
    // MACD returns a head with one related curve, coloured 0x11 and 0x22, so this block has to
    // carry a chain.
    CurvePtr macd(price->MACD(2, 3, 2, 0x11, 0x22));
    ASSERT_TRUE(macd);
    // The added text makes the description differ from the one MACD gave, so it has to come back
    // from the file.
    macd->AppendToDescription(" (MA1)");

    FILE* fp = std::tmpfile();
    ASSERT_TRUE(fp);
    long first = price->WriteToFileFp(fp);
    long second = macd->WriteToFileFp(fp);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    std::rewind(fp);

    CPDCurve a, b;
    // A read returns the bytes it used, equal to what the write returned, and stops there. The
    // second read follows without a seek.
    EXPECT_EQ(a.ReadFromFileFp(fp), first);
    EXPECT_EQ(std::ftell(fp), first);
    EXPECT_EQ(b.ReadFromFileFp(fp), second);
    EXPECT_TRUE(a == *price);
    EXPECT_TRUE(a.Hidden());
    EXPECT_EQ(a.GetColour(), 0x00FF00u);
    EXPECT_TRUE(b == *macd);
    ASSERT_EQ(b.NumberOfRelatedCurves(), 1);
    EXPECT_EQ(b.GetRelatedCurve()->GetColour(), 0x22u);
    EXPECT_STREQ(b.GetDescription(), macd->GetDescription());

    // Truncated: the second block cut short.
    std::rewind(fp);
    std::vector<char> bytes(static_cast<size_t>(first + second));
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), fp), bytes.size());
    std::fclose(fp);
    // The cuts apply to the second block. The last one is longer than that block, so the clamp
    // below turns it into one byte short of complete.
    for (size_t cut : { size_t(0), size_t(3), size_t(40), bytes.size() - 1 }) {
        FILE* part = std::tmpfile();
        std::fwrite(bytes.data() + first, 1, cut > size_t(second) ? size_t(second) - 1 : cut, part);
        std::rewind(part);
        CPDCurve keep(*price);
        EXPECT_EQ(keep.ReadFromFileFp(part), 0) << cut;
        EXPECT_TRUE(keep == *price);
        // A refused read also puts the file position back where it began.
        EXPECT_EQ(std::ftell(part), 0);
        std::fclose(part);
    }
}

} // namespace
