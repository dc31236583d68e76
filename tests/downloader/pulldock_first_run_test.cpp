/*
 * Checks how the first run of a version is remembered: by a registry value named after the version
 * tag and by a read-only marker file, either of which makes the version count as run. The test
 * clears both, runs the step once, inspects what it wrote, then removes the stamps one after the
 * other, so it ends with neither in place.
 */
#include "downloader/pulldock_first_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "downloader/downloader_folders.h"
#include "downloader/program_version.h"
#include "downloader/pulldock_settings.h"
#include "foundation/folders.h"
#include "foundation/registry_helpers.h"
#include "platform/registry.h"

namespace {

// Gives "-" when the value cannot be read, so a missing value shows up as a failed comparison.
std::string StoredText(const char* name)
{
    char text[80] = {};
    unsigned long size = sizeof text;
    return GetRegValue(HKEY_CURRENT_USER, kPulldockKey, name, text, &size) == ERROR_SUCCESS ? text : "-";
}

TEST(PulldockFirstRunTest, EitherStampMarksTheVersionAsRun)
{
    SetWriteableKelvaneSubfolderName("Kelvane");
    const std::string tag = PulldockVersionTag();
    ASSERT_EQ(std::count(tag.begin(), tag.end(), '_'), 3);
    const std::string marker = GetPulldockWriteableDirectory(true) + "/" + tag + ".iif";
    const auto forget = [&](bool stamp, bool file) {
        if (stamp)
            platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kPulldockKey, tag);
        if (file)
            std::filesystem::remove(marker);
    };
    // Stamps left by an earlier run would make the version look already run.
    forget(true, true);
    ASSERT_TRUE(IsNewPulldockVersion());

    RunFirstRunOfVersion();
    EXPECT_FALSE(IsNewPulldockVersion());
    // "dd/mm/yyyy:HH:MM:SS" in both stamps.
    const std::string stamp = StoredText(tag.c_str());
    EXPECT_EQ(stamp.size(), 19u);
    EXPECT_EQ(stamp[10], ':');
    ASSERT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(std::filesystem::file_size(marker), 19u);
    EXPECT_EQ((std::filesystem::status(marker).permissions() & std::filesystem::perms::owner_write),
        std::filesystem::perms::none);

    std::string dotted = tag;
    std::replace(dotted.begin(), dotted.end(), '_', '.');
    EXPECT_EQ(StoredText("SoftwareVersion"), dotted);
    int numbers[4] = {};
    ASSERT_TRUE(GetProgramVersionNumbers(&numbers[0], &numbers[1], &numbers[2], &numbers[3]));
    int packed = 0;
    ASSERT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, "KVBL", &packed), ERROR_SUCCESS);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((static_cast<unsigned>(packed) >> (8 * i)) & 0xFF, static_cast<unsigned>(numbers[i]));

    forget(true, false);
    EXPECT_FALSE(IsNewPulldockVersion()) << "the hidden marker alone keeps the step from repeating";
    forget(false, true);
    EXPECT_TRUE(IsNewPulldockVersion());
}

} // namespace
