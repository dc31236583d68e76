#include "foundation/ui/desktop_opener.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/generic/msgdlgg.h>

#include "tests/support/eventually.h"
#include "tests/support/modal_dialog_script.h"
#include "tests/support/no_box_guard.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_pump.h"

namespace {

// A desktop whose opener is a stand-in on PATH ending with the given status.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void Opener(int status)
    {
        const std::string path = m_bin.Write("xdg-open", "#!/bin/sh\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    }

    testsupport::TempDir m_bin;
    testsupport::ScopedEnv m_path { "PATH", m_bin.Path().c_str() };
    std::string m_page = m_bin.Write("help/index.html", "<html></html>");
};

// Without a program to open pages the opener starts, then ends with status 3:
// the user is told in a box, though nothing waited for the opener.
TEST_F(DesktopOpenerTest, AnOpenerThatFindsNoProgramIsToldInABox)
{
    Opener(3);
    wxString told;
    testsupport::ModalDialogScript script({ [&told](wxDialog& box) {
        if (auto* message = dynamic_cast<wxGenericMessageDialog*>(&box))
            told = message->GetMessage();
        box.EndModal(wxID_OK);
    } });
    OpenWithDesktopOrTell(m_page, "the help pages", "Kelvane");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return script.Played() == 1; }));
    EXPECT_TRUE(told.StartsWith("Could not open the help pages (" + m_page + ")")) << told;
    EXPECT_NE(told.Find("no program that opens it"), wxNOT_FOUND) << told;
}

TEST_F(DesktopOpenerTest, AnOpenerThatOpensSaysNothing)
{
    Opener(0);
    const testsupport::NoBoxGuard noBox;
    OpenWithDesktopOrTell(m_page, "the help pages", "Kelvane");
    // A short look: no box may come.
    EXPECT_FALSE(testsupport::PumpUntil([&] { return !noBox.Opened().empty(); }, std::chrono::milliseconds(500)));
}

} // namespace
