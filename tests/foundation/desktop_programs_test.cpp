/*
 * Checks finding programs on a search path, choosing a calculator and opening pages or folders
 * through xdg-open. The fixture replaces PATH with a folder of its own, so a test decides what
 * counts as installed by writing small shell scripts there. Problems come back as text for the
 * user, with an empty string meaning that the program started. A failure after the start arrives
 * through a callback instead.
 */
#include "foundation/desktop_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "tests/support/eventually.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The test's own PATH: a folder of stand-in programs.
class DesktopProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        // Copied at once, because setenv may invalidate the pointer that getenv returned.
        m_savedPath = path ? path : "";
        // Replaces the path rather than extending it, so programs on the real machine cannot
        // change the results. The scripts still run, since they name /bin/sh in full.
        setenv("PATH", m_bin.Path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }
    std::string Program(const std::string& name, const std::string& script = "#!/bin/sh\nexit 0\n")
    {
        const std::string path = m_bin.Write(name, script);
        // Without execute permission the lookup would pass the script over.
        fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
        return path;
    }

    // Googletest makes a new fixture for each test, so programs written by one are not installed
    // for the next.
    testsupport::TempDir m_bin;
    std::string m_savedPath;
};

TEST_F(DesktopProgramsTest, ProgramsAreFoundInTheFirstFolderThatHasThemAsPrograms)
{
    testsupport::TempDir other;
    const std::string text = other.Write("tool", "not a program");
    const std::string tool = Program("tool");
    const std::string search = "/nonexistent:" + other.Path().string() + ":" + m_bin.Path().string();
    EXPECT_EQ(FindProgramOnPath("tool", search), tool) << "a file that is no program is passed over";
    EXPECT_EQ(FindProgramOnPath("missing", search), "");
    // An empty search path finds nothing, although PATH itself leads to a folder that holds the
    // tool.
    EXPECT_EQ(FindProgramOnPath("tool", ""), "");
}

TEST_F(DesktopProgramsTest, TheCalculatorIsTheFirstUsualOneInstalledAndItsAbsenceIsExplained)
{
    const std::string missing = StartCalculatorOrExplain();
    EXPECT_NE(missing.find("No calculator is installed"), std::string::npos) << missing;
    EXPECT_NE(missing.find("apt-get install gnome-calculator"), std::string::npos) << missing;

    // The programs are added against the order of preference: kcalc must win over xcalc, and
    // gnome-calculator over both, whichever was written first.
    Program("xcalc");
    const std::string kcalc = Program("kcalc");
    EXPECT_EQ(FindCalculator(), kcalc);
    EXPECT_EQ(StartCalculatorOrExplain(), "");
    const std::string gnome = Program("gnome-calculator");
    EXPECT_EQ(FindCalculator(), gnome);
}

TEST_F(DesktopProgramsTest, AMissingOpenerOrTargetIsExplained)
{
    const std::string page = "https://example.invalid/help.html";
    const std::string noOpener = OpenWithDesktopOrExplain(page, "the web site");
    EXPECT_NE(noOpener.find("Could not open the web site"), std::string::npos) << noOpener;
    EXPECT_NE(noOpener.find("xdg-open"), std::string::npos) << noOpener;
    EXPECT_NE(noOpener.find("sudo apt-get install xdg-utils"), std::string::npos) << noOpener;

    Program("xdg-open");
    EXPECT_EQ(OpenWithDesktopOrExplain(page, "the web site"), "");
    // A folder is a valid target as well as a page.
    EXPECT_EQ(OpenWithDesktopOrExplain(m_bin.Path().string(), "the data folder"), "");
    // The opener is installed by now, so the complaint can only be about the missing path.
    const std::string gone = OpenWithDesktopOrExplain(m_bin.File("help/index.html"), "the help pages");
    EXPECT_NE(gone.find("Could not open the help pages: " + m_bin.File("help/index.html") + " was not found"),
        std::string::npos)
        << gone;
}

// An opener that starts but finds nothing to open the page with ends with a
// status; the user must hear of it, though nobody waits for the opener.
TEST_F(DesktopProgramsTest, AnOpenerThatEndsFailingIsReportedLater)
{
    const std::string page = m_bin.Write("help/index.html", "<html></html>");
    struct Case {
        const char* name;
        const char* script;
        // Status 3 has a wording of its own, while status 4 is reported by its number.
        const char* problem; // empty: nothing to tell
    } cases[] = {
        { "no program for it", "#!/bin/sh\nexit 3\n", "the desktop has no program that opens it" },
        { "other failure", "#!/bin/sh\nexit 4\n", "(xdg-open) failed with status 4" },
        { "opened", "#!/bin/sh\nexit 0\n", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program("xdg-open", c.script);
        // The report may come from another thread, so the mutex guards both values. They are new
        // for each row, which keeps one row's report from satisfying the next.
        std::mutex mutex;
        std::string problem;
        bool told = false;
        const std::string atOnce = OpenWithDesktopOrExplain(page, "the help pages", [&](const std::string& text) {
            std::lock_guard lock(mutex);
            problem = text;
            told = true;
        });
        EXPECT_EQ(atOnce, "") << "the opener started";
        // Locks only for the moment of each look, leaving the callback free to get in between.
        const auto toldYet = [&] {
            std::lock_guard lock(mutex);
            return told;
        };
        if (*c.problem) {
            ASSERT_TRUE(testsupport::Eventually(toldYet));
            // Taken only after the wait is over, because toldYet locks the same mutex, which is
            // not recursive.
            std::lock_guard lock(mutex);
            // Searching backwards from position 0 can match only there, so this tests how the
            // message begins.
            EXPECT_EQ(problem.rfind("Could not open the help pages (" + page + ")", 0), 0u) << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else {
            // A short look: a success is never reported.
            EXPECT_FALSE(testsupport::Eventually(toldYet, std::chrono::milliseconds(300)));
        }
    }
}

} // namespace
