/*
 * Drives a WatchRecordEditor through the steps of editing a watch entry and checks which controls
 * it enables, what it asks and which alert results. A new entry first gets its security, then a
 * kind through SelectKind, then its parameters through RunParameters, and finally goes through
 * Accept. ScriptedAsker plays the user in RunParameters: it hands out queued answers in order and
 * logs each question with the value it proposed. Tests of existing entries start from a record
 * built by Entry around a local alert.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "monitoring/watch_record.h"
#include "monitoring/watch_record_editor.h"
#include "tests/monitoring/monitoring_test_helpers.h"

namespace {

// Answers the parameter questions from a script and records what was asked.
class ScriptedAsker : public AlertParameterAsker {
public:
    // One shape serves both questions: AskLevel reads only ok and level, AskAverage only ok,
    // period and type. The fields a question does not read are filled with 0 in the scripts.
    struct Answer {
        bool ok;
        double level;
        int period;
        int type;
    };
    explicit ScriptedAsker(std::deque<Answer> answers)
        : m_answers(std::move(answers))
    {
    }

    bool AskLevel(const std::string& explanation, double* value) override
    {
        // Logged before the answer overwrites *value, so the text shows the proposed default.
        // std::to_string prints a double with six decimals, hence "[0.000000]" in the expected
        // questions.
        asked.push_back(explanation + " [" + std::to_string(*value) + "]");
        const Answer answer = Next();
        // A refused answer leaves *value as it came in, so a script can play a cancelled question.
        if (answer.ok)
            *value = answer.level;
        return answer.ok;
    }
    bool AskAverage(const std::string& title, const std::string& explanation, int* period, int* type) override
    {
        asked.push_back(
            title + ": " + explanation + " [" + std::to_string(*period) + "," + std::to_string(*type) + "]");
        const Answer answer = Next();
        if (answer.ok) {
            *period = answer.period;
            *type = answer.type;
        }
        return answer.ok;
    }

    std::vector<std::string> asked;

private:
    Answer Next()
    {
        // EXPECT_FALSE records the failure but does not stop, so the check below must still return
        // before front() is called on an empty deque. The extra question is then answered as
        // cancelled.
        EXPECT_FALSE(m_answers.empty()) << "a question nobody expected";
        if (m_answers.empty())
            return { false, 0, 0, 0 };
        Answer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::deque<Answer> m_answers;
};

CWatchRecord Entry(const CPriceAlert* alert)
{
    CWatchRecord entry;
    entry.Set("Series Co", "SER", alert, CDate("01/03/2007"));
    return entry;
}

} // namespace

// Accept can be called while OK is disabled and gives its own reason for refusing. A security
// counts only once its second argument is filled; after that an entry without an alert is already
// acceptable, while parameters and name stay disabled.
TEST(WatchRecordEditor, NewEntryWaitsForItsSecurityBeforeAnythingElseWorks)
{
    WatchRecordEditor editor;
    EXPECT_FALSE(editor.IsOkEnabled());
    EXPECT_FALSE(editor.IsAlertGroupEnabled());
    EXPECT_FALSE(editor.IsParametersEnabled());
    EXPECT_FALSE(editor.IsNameEnabled());
    EXPECT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::NoSecurity);

    editor.SetSecurity("Series Co", "");
    EXPECT_FALSE(editor.HasSecurity());
    editor.SetSecurity("Series Co", "SER");
    EXPECT_TRUE(editor.IsOkEnabled());
    EXPECT_TRUE(editor.IsAlertGroupEnabled());
    EXPECT_FALSE(editor.IsParametersEnabled());
    EXPECT_FALSE(editor.IsNameEnabled());
    EXPECT_EQ(editor.GetSelectedKind(), PriceAlertNone);
    EXPECT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_EQ(editor.GetAlert(), nullptr);
}

// Each kind chosen before any alert exists asks its parameters at once and
// stores the kind's direction with what was answered.
TEST(WatchRecordEditor, EachKindAsksItsParametersAndStoresThem)
{
    // Expected outcome for one kind. value holds the price level or the period of the first
    // average, so kind 5 with answers 10 and 50 expects value 10 and ma2Period 50.
    struct Case {
        int kind;
        std::deque<ScriptedAsker::Answer> answers;
        std::vector<std::string> asked;
        int direction;
        double value;
        int ma1Type;
        double ma2Period;
        int ma2Type;
        std::string name;
    };
    // The second average of kind 5 is proposed as 40, not derived from the 10 just answered.
    // Prices in default names fill eight characters, padded on the right: "12.50" gets three
    // spaces and "8.00" four. Kind 6 asks nothing, yet still needs RunParameters to create its
    // alert.
    const std::vector<Case> cases {
        { 1, { { true, 12.5, 0, 0 } },
            { "Alert will be given when the price is at or above this value [0.000000]" }, 2, 12.5, 0, 0, 0,
            "Price Above 12.50   " },
        { 2, { { true, 8, 0, 0 } },
            { "Alert will be given when the price is at or below this value [0.000000]" }, 1, 8, 0, 0, 0,
            "Price Below 8.00    " },
        { 3, { { true, 0, 15, 1 } },
            { "Define Moving Average: Alert when price curve is above this moving average [20,0]" }, 2, 15, 1,
            0, 0, "Price Above Moving Average (15 period,linearly weighted)" },
        { 4, { { true, 0, 30, 2 } },
            { "Define Moving Average: Alert when price curve is below this moving average [20,0]" }, 1, 30, 2,
            0, 0, "Price Below Moving Average (30 period,exponentially weighted)" },
        { 5, { { true, 0, 10, 0 }, { true, 0, 50, 2 } },
            { "Define Moving Average 1: Alert when moving average 1 is above moving average 2 [20,0]",
                "Define Moving Average 2: Alert when moving average 1 is above moving average 2 [40,0]" },
            0, 10, 0, 50, 2, "MA1 (10 period,simple) above MA2 (50 period,exponentially weighted)" },
        { 6, {}, {}, 0, 0, 0, 0, 0, "Indicate Latest Price" },
    };
    for (const Case& c : cases) {
        // Adds the kind to failure messages, since all cases fail on the same lines.
        SCOPED_TRACE(c.kind);
        WatchRecordEditor editor;
        editor.SetSecurity("Series Co", "SER");
        // True tells the caller to run the parameters now; until that has happened OK stays
        // disabled.
        ASSERT_TRUE(editor.SelectKind(c.kind));
        EXPECT_TRUE(editor.IsParametersEnabled());
        EXPECT_FALSE(editor.IsOkEnabled());
        ScriptedAsker asker(c.answers);
        editor.RunParameters(asker);
        EXPECT_EQ(asker.asked, c.asked);
        const CPriceAlert* alert = editor.GetAlert();
        // Stops the whole test on null, because the pointer is dereferenced below.
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->GetKind(), c.kind);
        EXPECT_EQ(alert->GetDirection(), c.direction);
        EXPECT_EQ(alert->GetValue(), c.value);
        EXPECT_EQ(alert->GetMA1Type(), c.ma1Type);
        EXPECT_EQ(alert->GetMA2Period(), c.ma2Period);
        EXPECT_EQ(alert->GetMA2Type(), c.ma2Type);
        EXPECT_EQ(editor.GetAlertNameText(), c.name);
        EXPECT_TRUE(editor.IsOkEnabled());
        EXPECT_TRUE(editor.IsNameEnabled());
        EXPECT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Accepted);
    }
}

TEST(WatchRecordEditor, CancelledParametersLeaveNoAlertAndOkRefusesTheHalfDefinedOne)
{
    WatchRecordEditor editor;
    editor.SetSecurity("Series Co", "SER");
    ASSERT_TRUE(editor.SelectKind(PriceAlertAverageAboveAverage));
    // The second average cancelled: nothing of the first is kept either.
    ScriptedAsker asker({ { true, 0, 10, 1 }, { false, 0, 0, 0 } });
    editor.RunParameters(asker);
    EXPECT_EQ(editor.GetAlert(), nullptr);
    EXPECT_FALSE(editor.IsOkEnabled());
    // GetAlert is null here just as it is for "None", so Accept has to tell a chosen but undefined
    // kind from no alert at all.
    EXPECT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Incomplete);

    // "None" gives OK back and leaves the entry without an alert.
    EXPECT_FALSE(editor.SelectKind(PriceAlertNone));
    EXPECT_TRUE(editor.IsOkEnabled());
    EXPECT_FALSE(editor.IsParametersEnabled());
    EXPECT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_EQ(editor.GetAlert(), nullptr);
}

TEST(WatchRecordEditor, SwitchingAnExistingAlertKeepsItsValueUnderTheNewKind)
{
    const CPriceAlert above = MakeAlert(PriceAlertAbovePrice, PriceAlertAbove, 123.45, 0, 0, 0, "My level");
    WatchRecordEditor editor(Entry(&above));
    EXPECT_EQ(editor.GetSelectedKind(), PriceAlertAbovePrice);
    EXPECT_EQ(editor.GetAlertNameText(), "My level");
    EXPECT_TRUE(editor.IsParametersEnabled());
    EXPECT_TRUE(editor.IsNameEnabled());
    EXPECT_TRUE(editor.IsOkEnabled());

    // False because an alert already exists and is converted without asking. The typed name "My
    // level" gives way to the new kind's default, which shows 123.45 as period 123 while the
    // stored value keeps its fraction.
    EXPECT_FALSE(editor.SelectKind(PriceAlertPriceAboveAverage));
    EXPECT_EQ(editor.GetAlertNameText(), "Price Above Moving Average (123 period,simple)");
    ASSERT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_EQ(editor.GetAlert()->GetKind(), PriceAlertPriceAboveAverage);
    EXPECT_EQ(editor.GetAlert()->GetDirection(), PriceAlertAbove);
    EXPECT_EQ(editor.GetAlert()->GetValue(), 123.45);

    // The parameters question starts from the stored period and type.
    ScriptedAsker asker({ { false, 0, 0, 0 } });
    editor.RunParameters(asker);
    EXPECT_EQ(asker.asked,
        (std::vector<std::string> {
            "Define Moving Average: Alert when price curve is above this moving average [123,0]" }));
    // The entry's own alert is untouched: the editor works on a copy.
    EXPECT_EQ(above.GetKind(), PriceAlertAbovePrice);

    // "None" takes the alert away.
    editor.SelectKind(PriceAlertNone);
    EXPECT_EQ(editor.GetAlertNameText(), "");
    ASSERT_EQ(editor.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_EQ(editor.GetAlert(), nullptr);
}

TEST(WatchRecordEditor, TypedNameReplacesTheDefaultAndAClearedOneStoresTheDefault)
{
    const CPriceAlert below = MakeAlert(PriceAlertBelowPrice, PriceAlertBelow, 8, 0, 0, 0, "Old name");
    WatchRecordEditor typed(Entry(&below));
    typed.SetAlertNameText("Buy more");
    ASSERT_EQ(typed.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_STREQ(typed.GetAlert()->GetName(), "Buy more");

    // A nameless alert would be met without being reported: it keeps its default name.
    WatchRecordEditor cleared(Entry(&below));
    // Clearing the text does not bring back "Old name"; the default is built from the kind and the
    // level 8.
    cleared.SetAlertNameText("");
    ASSERT_EQ(cleared.Accept(), WatchRecordEditor::Acceptance::Accepted);
    EXPECT_STREQ(cleared.GetAlert()->GetName(), "Price Below 8.00    ");
}

// Kind 9 lies outside the kinds 1 to 6 tested above. Only the alert is dropped on opening: the
// entry keeps its name and OK is enabled at once, with "None" selected.
TEST(WatchRecordEditor, AnEntryWithAnUnknownKindOpensWithoutAnAlert)
{
    const CPriceAlert odd = MakeAlert(9, PriceAlertAbove, 5, 0, 0, 0, "From a later version");
    WatchRecordEditor editor(Entry(&odd));
    EXPECT_EQ(editor.GetSelectedKind(), PriceAlertNone);
    EXPECT_EQ(editor.GetAlert(), nullptr);
    EXPECT_EQ(editor.GetName(), "Series Co");
    EXPECT_TRUE(editor.IsOkEnabled());
}
