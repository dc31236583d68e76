/*
 * Checks the wording of the delete question, which of the chosen entries reach the deleting
 * callback, and what forgetting a code leaves in the displayed chart list. The first two work on
 * plain values; the last goes through the stored settings, which it clears first.
 */
#include "app/security_deletion.h"

#include <gtest/gtest.h>

#include "charts/displayed_chart_list.h"
#include "platform/registry.h"
#include "shell/settings_table.h"

namespace {

TEST(SecurityDeletion, QuestionIsSingularBelowTwo)
{
    EXPECT_EQ(
        DeleteSecuritiesQuestion(1), "Are you sure you want to delete this security from the database?");
    EXPECT_EQ(
        DeleteSecuritiesQuestion(3), "Are you sure you want to delete these 3 securities from the database?");
}

TEST(SecurityDeletion, AnEntryWithoutCodeIsPassedOverNotTheEndOfTheRun)
{
    std::vector<std::string> asked;
    const auto result = DeleteChosenSecurities(
        { { "AAA", false }, { "", false }, { "MAN", true }, { "GONE", false }, { "BBB", false } },
        [&asked](const std::string& code) {
            asked.push_back(code);
            return code != "GONE";
        });
    // Neither the empty code nor the flagged MAN reaches the callback. GONE does and is refused,
    // so of three codes asked two count as deleted.
    EXPECT_EQ(asked, (std::vector<std::string> { "AAA", "GONE", "BBB" }));
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.skipped, 1);
}

TEST(SecurityDeletion, ForgettingACodeFreesOnlyItsFirstExactEntry)
{
    platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
    DisplayedChartList::Save({ { "ABC", {} }, { "AB", {} }, { "AB", {} }, { "/c/AB,x.cht", {} } });
    DisplayedChartList::Forget("AB");
    const auto left = DisplayedChartList::Load();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].key, "ABC");
    EXPECT_EQ(left[1].key, "AB");
    EXPECT_EQ(left[2].key, "/c/AB,x.cht");
}

} // namespace
