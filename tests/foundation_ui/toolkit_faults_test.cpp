// The window tests' check of the toolkit's messages: a critical or a warning
// fails the test that is running, naming it, whether the test program wrote it
// or a program the test started; lesser messages and the machine's do not.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "foundation/atomic_file.h"
#include "tests/support/main/toolkit_fault_check.h"
#include "tests/support/wx_pump.h"

// Declared as GLib and GTK declare them (no development headers here).
extern "C" {
void g_log(const char* domain, int level, const char* format, ...);
void gtk_window_set_transient_for(void* window, void* parent);
}

namespace {

using ::testing::HasSubstr;

// GLib's GLogLevelFlags.
constexpr int kCritical = 1 << 3;
constexpr int kWarning = 1 << 4;
constexpr int kMessage = 1 << 5;
constexpr int kInfo = 1 << 6;

// The failures the call gave, kept from the test's own result.
std::vector<std::string> FailuresOf(const std::function<void()>& call)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        call();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

TEST(ToolkitFaultsTest, ACriticalOrAWarningFailsTheTestNamingIt)
{
    constexpr char kNoSystemBus[] = "Couldn't connect to D-Bus system bus, Could not connect: No such file";
    const struct {
        const char* domain;
        int level;
        const char* text;
        const char* named; // null: no failure
    } cases[] = {
        { "Gtk", kCritical, "gtk_tree_view_get_selection: assertion 'GTK_IS_TREE_VIEW (tree_view)' failed",
            "Gtk-CRITICAL: gtk_tree_view_get_selection: assertion" },
        { "GLib-GObject", kWarning, "invalid cast from 'GtkBox' to 'GtkWindow'",
            "GLib-GObject-WARNING: invalid cast" },
        { nullptr, kWarning, "a library of no domain", "): WARNING: a library of no domain" },
        { "Gtk", kMessage, "Failed to load module \"none\"", nullptr },
        { "Gdk", kInfo, "a note for developers", nullptr },
        // GTK's printing module on a machine without a system bus: that very
        // warning only, not the same words from elsewhere.
        { nullptr, kWarning, kNoSystemBus, nullptr },
        { "Gtk", kWarning, kNoSystemBus, "Gtk-WARNING: Couldn't connect" },
        { nullptr, kWarning, "Couldn't connect to D-Bus session bus", "WARNING: Couldn't connect to D-Bus session" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> failures = FailuresOf([&c] { g_log(c.domain, c.level, "%s", c.text); });
        if (!c.named) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_THAT(failures[0], HasSubstr("test_foundation_ui ("));
        EXPECT_THAT(failures[0], HasSubstr(c.named));
    }
}

// A real one: a tab of a window (a widget, not a window of the screen) named
// as a box's owner, as the owner rules once did.
TEST(ToolkitFaultsTest, GtksOwnCriticalFailsTheTest)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Owner");
    auto* tab = new wxPanel(frame);
    const std::vector<std::string> failures
        = FailuresOf([&] { gtk_window_set_transient_for(frame->GetHandle(), tab->GetHandle()); });
    testsupport::DestroyAndPump(frame);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("Gtk-CRITICAL: gtk_window_set_transient_for: assertion"));
}

// A program the test started leaves its fault in the folder it inherited;
// the test fails naming it, once. A fault still being written waits.
TEST(ToolkitFaultsTest, AFaultAStartedProgramWroteFailsTheTestOnce)
{
    const char* folder = std::getenv("KELVANE_TOOLKIT_FAULTS");
    ASSERT_NE(folder, nullptr);
    const std::string fault = "kelvane (99): Gtk-CRITICAL: gtk_list_store_insert_with_values: assertion";
    ASSERT_TRUE(WriteFileAtomically(std::string(folder) + "/99-1.txt", fault + "\n"));
    const std::string unfinished = std::string(folder) + "/99-2.txt.tmp-a1b2c3";
    std::ofstream(unfinished) << "kelvane (99): Gtk-WARNING: half";

    const std::vector<std::string> failures = FailuresOf(testsupport::ReportStartedProgramsFaults);
    std::filesystem::remove(unfinished);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr(fault));
    EXPECT_TRUE(FailuresOf(testsupport::ReportStartedProgramsFaults).empty());
}

} // namespace
