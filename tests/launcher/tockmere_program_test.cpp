// The launcher program itself on a desktop: a display with a stacking window
// manager, and a user at the keyboard and mouse (xdotool), or nobody at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "launcher/launcher_log.h"
#include "tests/support/managed_display.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Eventually;
using testsupport::ManagedDisplay;
using testsupport::RunningProgram;
using testsupport::TempDir;

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class TockmereProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ManagedDisplay::Available() || !ManagedDisplay::CanDrive())
            GTEST_SKIP() << "no window manager or xdotool to try";
        m_display = std::make_unique<ManagedDisplay>();
        ASSERT_TRUE(m_display->Ready()) << m_display->Errors();
        // Alone in its folder: nothing beside it, and no "ApplicationPath" stored.
        std::filesystem::copy_file(testsupport::TockmereProgramPath(), m_launcher);
    }

    std::unique_ptr<RunningProgram> StartLauncher(int unansweredSeconds)
    {
        return std::make_unique<RunningProgram>(m_launcher, std::vector<std::string> {},
            std::vector<std::string> {
                m_display->Environment(), "KELVANE_UNANSWERED_BOX_SECONDS=" + std::to_string(unansweredSeconds) });
    }

    // The manager's windows from the bottom up.
    std::vector<std::string> Stacking() const
    {
        std::vector<std::string> ids;
        const std::string list = m_display->Run("xprop -root -notype _NET_CLIENT_LIST_STACKING");
        if (list.find('#') == std::string::npos)
            return ids;
        for (const std::string& word : Words(list.substr(list.find('#') + 1)))
            ids.push_back(std::to_string(std::stoul(word.substr(0, word.find(',')), nullptr, 16)));
        return ids;
    }

    // Clicks the box's OK button, which sits at its bottom right.
    void ClickOK(const std::string& box) const
    {
        int width = 0;
        int height = 0;
        std::istringstream geometry(m_display->Xdotool("getwindowgeometry --shell " + box));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stoi(line.substr(7));
        }
        m_display->Xdotool("mousemove --window " + box + " " + std::to_string(width - 58) + " "
            + std::to_string(height - 26) + " click 1");
    }

    TempDir m_folder;
    const std::string m_launcher = m_folder.File("tockmere");
    std::unique_ptr<ManagedDisplay> m_display;
};

// The main program can be neither told nor started: the "Error" box shows
// above the launcher's note, any answer closes it, and the launcher ends
// with a failure status for the timer's journal.
TEST_F(TockmereProgramTest, FailureBoxShowsAboveTheNoteAndAnyAnswerEndsTheLauncher)
{
    const auto press = [this](const char* keys) {
        return [this, keys](const std::string& box) { m_display->PressKeys(box, keys); };
    };
    const struct {
        const char* name;
        std::function<void(const std::string& box)> answer;
    } cases[] = {
        { "Return", press("Return") },
        { "Escape", press("Escape") },
        // The manager's close key sends what its close box sends.
        { "close box", press("alt+F4") },
        { "click on OK", [this](const std::string& box) { ClickOK(box); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto launcher = StartLauncher(600);
        std::vector<std::string> box;
        ASSERT_TRUE(Eventually([&] { return (box = m_display->ShownWindows(launcher->Pid(), "Error")).size() == 1; }));
        const std::vector<std::string> note = m_display->ShownWindows(launcher->Pid(), "");
        ASSERT_EQ(note.size(), 1u);
        std::optional<int> status;
        bool answered = false;
        ASSERT_TRUE(Eventually([&] {
            const std::vector<std::string> stacking = Stacking();
            const auto boxAt = std::find(stacking.begin(), stacking.end(), box[0]);
            const auto noteAt = std::find(stacking.begin(), stacking.end(), note[0]);
            // An answered box is gone while the launcher may still be ending
            // (slowly under a sanitizer): wait for that, do not ask again.
            if (answered && boxAt == stacking.end())
                return (status = launcher->WaitForExit(testsupport::kPatience)).has_value();
            if (boxAt == stacking.end() || noteAt == stacking.end() || boxAt < noteAt)
                return false;
            c.answer(box[0]);
            answered = true;
            status = launcher->WaitForExit(std::chrono::milliseconds(500));
            return status.has_value();
        })) << "the box was not above the note or took no answer";
        EXPECT_EQ(status, 1);
    }
}

// Nobody is at the screen of a scheduled start: the box ends by itself, and so
// does the launcher, with the same status; its log says what happened.
TEST_F(TockmereProgramTest, UnansweredFailureBoxEndsByItself)
{
    auto launcher = StartLauncher(5);
    EXPECT_EQ(launcher->WaitForExit(testsupport::kPatience), 1);
    std::ifstream in(LauncherLogPath());
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("The scheduled data update could not be started."), std::string::npos) << log;
    EXPECT_NE(log.find("Nobody answered the box within 5 s: it closed by itself."), std::string::npos) << log;
}

} // namespace
