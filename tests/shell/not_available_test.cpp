#include "shell/not_available.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

#include "tests/shell/fake_program_services.h"

namespace {

// No box may wait for a user who is not there: outside the program, before its
// main frame, and while a scheduled update runs, the note is a line on stderr.
TEST(ReportNotAvailable, WithoutAUserToCloseABoxTheNoteIsALine)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    struct Case {
        const char* name;
        bool program;
        bool mainFrame;
        bool scheduled;
    } cases[] = {
        { "another program", false, false, false },
        { "before the main frame", true, false, false },
        { "a scheduled update", true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FakeProgramServices> program;
        if (c.program) {
            program = std::make_unique<FakeProgramServices>();
            program->mainWindow = c.mainFrame ? frame : nullptr;
            program->scheduled = c.scheduled;
        }
        testing::internal::CaptureStderr();
        ReportNotAvailable("The portfolio manager");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "The portfolio manager is not available yet.\n");
    }
    frame->Destroy();
}

} // namespace
