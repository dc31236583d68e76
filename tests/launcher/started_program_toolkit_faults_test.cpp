// A program a test starts hands its toolkit's criticals and warnings to the
// test (KELVANE_TOOLKIT_FAULTS, foundation/ui/toolkit_messages.h), each a file
// that names the program and the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/atomic_file.h"
#include "tests/support/running_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Eventually;
using testsupport::TempDir;

// The launcher alone in a folder, with nothing to start: it shows its
// failure box, which ends unanswered after a second. Told to debug, a GTK
// built without debugging (Debian's) warns at its start.
TEST(StartedProgramToolkitFaultsTest, EachLandsInTheFolderTheTestNames)
{
    TempDir folder;
    const std::string launcher = folder.File("tockmere");
    std::filesystem::copy_file(testsupport::TockmereProgramPath(), launcher);
    std::filesystem::create_directory(folder.Path() / "faults");
    testsupport::RunningProgram program(launcher, {},
        { "KELVANE_TOOLKIT_FAULTS=" + folder.File("faults"), "GTK_DEBUG=misc",
            "KELVANE_UNANSWERED_BOX_SECONDS=1" });
    ASSERT_TRUE(program.Started());
    std::filesystem::path written;
    ASSERT_TRUE(Eventually([&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "faults"))
            if (!IsAtomicFileTemporaryName(entry.path().filename().string()))
                written = entry.path();
        return !written.empty();
    }));
    EXPECT_EQ(folder.Read("faults/" + written.filename().string()),
        "tockmere (" + std::to_string(program.Pid())
            + "): Gtk-WARNING: GTK_DEBUG set but ignored because gtk isn't built with G_ENABLE_DEBUG\n");
}

} // namespace
