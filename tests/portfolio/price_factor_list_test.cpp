/*
 * Checks the list of price factors kept by security code, first in memory and then through the
 * text file it is saved to and loaded from. The file tests compare exact bytes and read them back,
 * so a change in precision, number format or line handling shows up.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "portfolio/price_factor_list.h"
#include "tests/portfolio/portfolio_test_helpers.h"
#include "tests/support/temp_dir.h"

TEST(PriceFactorList, FactorsAreFoundAddedOnceUpdatedAndRemoved)
{
    CPriceFactorList list;
    double factor = 0;
    EXPECT_FALSE(list.GetFactor("ABC", &factor));
    // A code that is not listed still sets the factor, to the neutral 1.0.
    EXPECT_DOUBLE_EQ(factor, 1.0);
    EXPECT_TRUE(list.AddFactor("ABC", 2.0));
    EXPECT_FALSE(list.AddFactor("ABC", 3.0));
    EXPECT_TRUE(list.GetFactor("ABC", &factor));
    EXPECT_DOUBLE_EQ(factor, 2.0);
    EXPECT_TRUE(list.UpdateFactor("ABC", 0.5));
    EXPECT_TRUE(list.GetFactor("ABC", &factor));
    EXPECT_DOUBLE_EQ(factor, 0.5);
    EXPECT_FALSE(list.UpdateFactor("XYZ", 1));
    EXPECT_TRUE(list.RemoveFactor("ABC"));
    EXPECT_FALSE(list.RemoveFactor("ABC"));
    EXPECT_TRUE(list.AddFactor(std::string(27, 'L').c_str(), 4.0));
    // A code of 27 letters is too long to keep: the entry is added with an empty code.
    EXPECT_EQ(list.Entries().back().code, "");
}

TEST(PriceFactorList, FileKeepsOneLetterCodesAndFullPrecisionInAnyLocale)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("psFactors.csv");
    CPriceFactorList list;
    list.AddFactor("ABC", 2.0);
    list.AddFactor("F", 3.0);
    list.AddFactor("GBX", 1.0 / 3.0);
    list.AddFactor(std::string(30, 'L').c_str(), 5.0); // no code: not written
    // A locale with a decimal comma must change nothing.
    const bool commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ASSERT_TRUE(list.SaveTo(path));
    // 2.0 gets six decimals, but 1/3 needs sixteen digits to read back as the same double, which
    // the exact EXPECT_EQ below relies on.
    EXPECT_EQ(FileBytes(path), "ABC,2.000000\nF,3.000000\nGBX,0.3333333333333333\n");
    CPriceFactorList loaded;
    ASSERT_TRUE(loaded.LoadFrom(path));
    double factor = 0;
    EXPECT_TRUE(loaded.GetFactor("F", &factor));
    EXPECT_DOUBLE_EQ(factor, 3.0);
    EXPECT_TRUE(loaded.GetFactor("GBX", &factor));
    EXPECT_EQ(factor, 1.0 / 3.0);
    std::setlocale(LC_NUMERIC, "C");
    (void)commaLocale;
}

TEST(PriceFactorList, LoadTakesEveryLineInOrder)
{
    testsupport::TempDir dir;
    CPriceFactorList list;
    list.AddFactor("OLD", 9);
    // Loading replaces OLD, accepts CRLF and spaces, and keeps both A1 lines; GetFactor then
    // returns the first, 2 and not 3.
    ASSERT_TRUE(list.LoadFrom(dir.Write("f.csv", "A1,2\r\nA1,3\n  B2, 0.01\n")));
    ASSERT_EQ(list.Entries().size(), 3U);
    double factor = 0;
    EXPECT_TRUE(list.GetFactor("A1", &factor));
    EXPECT_DOUBLE_EQ(factor, 2);
    EXPECT_FALSE(list.GetFactor("OLD", &factor));
    EXPECT_FALSE(list.LoadFrom(dir.File("missing.csv")));
    // A failed load empties the list too.
    EXPECT_TRUE(list.Entries().empty());
}
