// The guard of the tests that must open no box: a box that opens all the same
// fails the test at the guard's line, named, even though it ends with the
// Cancel that such a test often expects anyway.
#include "tests/support/no_box_guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "foundation/ui/endable_message_box.h"
#include "tests/support/eventually.h"

namespace {

TEST(NoBoxGuardTest, EachBoxOpenedUnderItFailsTheTestByNameAndEndsAsCancel)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    // A guard that ended no box would leave the test waiting for ever.
    bool leftOpen = false;
    wxTimer backstop;
    backstop.Bind(wxEVT_TIMER, [&leftOpen](wxTimerEvent&) { leftOpen = EndModalWindows(); });
    backstop.Start(static_cast<int>(testsupport::kPatience.count()));

    int question = 0;
    int options = 0;
    const auto openTwoBoxes = [&] {
        const testsupport::NoBoxGuard noBox;
        question = EndableMessageBox("Delete the chart?", "Delete", wxYES_NO);
        wxDialog dialog(nullptr, wxID_ANY, "Options");
        options = dialog.ShowModal();
    };
    EXPECT_NONFATAL_FAILURE(
        openTwoBoxes(), "2 box(es) opened where none may:\n  [Delete: Delete the chart?]\n  [Options]");
    backstop.Stop();
    EXPECT_FALSE(leftOpen) << "the guard left a box open";
    EXPECT_EQ(question, wxNO);
    EXPECT_EQ(options, wxID_CANCEL);
}

} // namespace
