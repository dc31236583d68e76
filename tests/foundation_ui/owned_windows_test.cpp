// Where a program's windows lie: a window that comes on the screen goes to
// the top, but never above an open modal dialog, which takes the input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "tests/support/screen_windows.h"
#include "tests/support/wx_pump.h"

namespace {

using testsupport::PumpUntil;

std::vector<std::string> OwnWindowsTopFirst()
{
    return ShownWindowsTopFirst(getpid());
}

// A notice that comes up while a question waits (a log line, a window the
// user opened before) would cover the question, and the question holds every
// other window of the program.
TEST(OwnedWindowsTest, AWindowShownWhileAModalDialogRunsLeavesTheDialogOnTop)
{
    if (!wxTheApp)
        GTEST_SKIP() << "no display";
    wxDialog question(nullptr, wxID_ANY, "Question");
    auto* notice = new wxFrame(nullptr, wxID_ANY, "Notice");
    std::vector<std::string> asked;
    std::vector<std::string> covered;
    question.CallAfter([&] {
        PumpUntil([&] { return OwnWindowsTopFirst() == std::vector<std::string> { "Question" }; });
        asked = OwnWindowsTopFirst();
        notice->Show();
        PumpUntil([&] { return OwnWindowsTopFirst().size() == 2; });
        covered = OwnWindowsTopFirst();
        question.EndModal(wxID_OK);
    });

    EXPECT_EQ(question.ShowModal(), wxID_OK);
    EXPECT_EQ(asked, std::vector<std::string> { "Question" });
    EXPECT_EQ(covered, (std::vector<std::string> { "Question", "Notice" }));
    testsupport::DestroyAndPump(notice);
}

} // namespace
