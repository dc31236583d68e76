/*
 * Runs the first-run setup on a small archive in a temporary program folder and checks the
 * unpacked files, the version marker and the stored settings. The fixture empties the settings key
 * and the writable folder before each test, and a test calls MakeArchive before the setup that is
 * to read it. The marker is kept twice, as a file in the writable folder and as a value in the
 * settings, and the tests look at both.
 */
#include "app/first_run_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "foundation/registry_helpers.h"
#include "platform/registry.h"
#include "shell/preferences_dlg.h"
#include "shell/settings_table.h"
#include "tests/foundation/zip_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::ZipEntry;

// A failed read gives "<missing>", which keeps an absent value apart from one that is stored
// empty.
std::string StoredText(const char* name)
{
    char value[128] = {};
    unsigned long size = sizeof value;
    if (GetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value, &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

class FirstRunSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteRegistryKey(platform::RegistryHive::CurrentUser, kKelvaneSettingsKey);
        // Every test starts as a fresh installation: no marker file, no unpacked files.
        m_places = MainProgramDataPlaces(GetVersionMarkerName());
        // The loop below deletes whatever the writable folder holds, so the set-up stops here when
        // there is no folder name.
        ASSERT_FALSE(m_places.writableFolder.empty());
        // The owner needs full rights on the folder itself before its entries can be listed and
        // removed.
        std::filesystem::permissions(m_places.writableFolder, std::filesystem::perms::owner_all);
        for (const auto& entry : std::filesystem::directory_iterator(m_places.writableFolder)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
            std::filesystem::remove_all(entry.path());
        }
        // The archive is looked for in the program folder, so this must be the folder MakeArchive
        // writes to, not the one the real places name.
        m_places.programFolder = m_program.Path().string();
        // Keep the data-folder offer out of the way: a data folder is chosen.
        SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MainDataDirectory", "/somewhere");
    }
    // Without the version entry the archive holds the same files but counts as one of another
    // version. The plain list and the UK list share one text, so only "US list" tells which list
    // was copied.
    void MakeArchive(bool withVersionEntry)
    {
        std::vector<ZipEntry> entries = { { "KVNotes.txt", "notes" }, { "example.cht", "chart" },
            { "CodeNameList.txt", "UK list" }, { "CodeNameList-US.txt", "US list" },
            { "CodeNameList-UK.txt", "UK list" }, { "msl.snt", "uk master" }, { "mslus.snt", "us master" } };
        if (withVersionEntry)
            entries.push_back({ GetVersionMarkerName(), "" });
        ASSERT_TRUE(testsupport::WriteZip(m_program.File("Kelvane.izf"), entries));
    }
    std::string Writable(const std::string& relative) const
    {
        return m_places.writableFolder + "/" + relative;
    }
    // A file that cannot be opened reads as empty text, so a match with any other text also proves
    // that the file is there.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir m_program;
    WritableDataPlaces m_places;
};

TEST_F(FirstRunSetupTest, FirstStartUnpacksAndMarksSecondStartOnlyRecordsTheVersion)
{
    MakeArchive(true);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SimulateUSAInstall", 0);
    ASSERT_TRUE(IsFirstRunOfVersion());
    bool ran = false;
    EXPECT_TRUE(RunFirstRunSetupIn(m_places, nullptr, &ran));
    EXPECT_TRUE(ran);
    // The archive's names have no folders. The setup sorts the files itself: notes into data,
    // charts into data/SavedCharts, master lists into Pulldock.
    EXPECT_EQ(Read(Writable("data/KVNotes.txt")), "notes");
    EXPECT_EQ(Read(Writable("data/SavedCharts/example.cht")), "chart");
    EXPECT_EQ(Read(Writable("Pulldock/mslus.snt")), "us master");
    EXPECT_FALSE(IsFirstRunOfVersion());

    const std::string marker = GetVersionMarkerFilePath();
    EXPECT_EQ(marker, m_places.writableFolder + "/" + GetVersionMarkerName() + ".iif");
    struct stat info { };
    ASSERT_EQ(stat(marker.c_str(), &info), 0);
    // 0222 covers the write bits of owner, group and others: a mode of 0444 leaves 0 here, while
    // 0644 would leave 0200 and fail.
    EXPECT_EQ(info.st_mode & 0222, 0u); // read-only
    const std::string stamp = StoredText(GetVersionMarkerName().c_str());
    EXPECT_EQ(Read(marker), stamp);
    EXPECT_EQ(stamp.size(), 19u); // dd/mm/yyyy:hh:mm:ss
    std::string dotted = GetVersionMarkerName();
    // The marker's name has underscores where the stored version has dots, so a name with 1_2 in
    // it is stored with 1.2.
    std::replace(dotted.begin(), dotted.end(), '_', '.');
    EXPECT_EQ(StoredText("SoftwareVersion"), dotted);

    // The second start unpacks nothing, even over a changed file.
    std::ofstream(Writable("Pulldock/mslus.snt")) << "changed";
    // With the value gone, finding it again below proves that the second start wrote it.
    platform::DeleteRegistryValue(
        platform::RegistryHive::CurrentUser, kKelvaneSettingsKey, "SoftwareVersion");
    // The first start left this true; cleared, it shows whether the second call sets it.
    ran = false;
    EXPECT_FALSE(RunFirstRunSetupIn(m_places, nullptr, &ran));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Read(Writable("Pulldock/mslus.snt")), "changed");
    EXPECT_EQ(StoredText("SoftwareVersion"), dotted);
}

TEST_F(FirstRunSetupTest, ArchiveOfAnotherVersionUnpacksNothingButStillMarks)
{
    MakeArchive(false);
    bool ran = false;
    EXPECT_TRUE(RunFirstRunSetupIn(m_places, nullptr, &ran));
    EXPECT_FALSE(std::filesystem::exists(Writable("data/KVNotes.txt")));
    // The setup marks the version even though it unpacked nothing: both the file and the settings
    // value must be there.
    EXPECT_FALSE(VersionMarkerFileMissing());
    EXPECT_TRUE(VersionMarkerValueExists());
}

TEST_F(FirstRunSetupTest, UsaInstallationTakesDollarsMonthFirstAndTheUsListUnlessOneExisted)
{
    MakeArchive(true);
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "SimulateUSAInstall", 1);
    // An existing working list stays as it was.
    std::filesystem::create_directories(Writable("data/wl"));
    std::ofstream(Writable("data/wl/CodeNameList.txt")) << "my list";
    bool ran = false;
    EXPECT_TRUE(RunFirstRunSetupIn(m_places, nullptr, &ran));
    EXPECT_EQ(Read(Writable("data/wl/CodeNameList.txt")), "my list");
    EXPECT_EQ(StoredText("CurrencySymbol"), "$");
    // The preferences already in memory must show the dollar too, not just the stored setting.
    EXPECT_STREQ(thePreferences.GetCurrencySymbol(), "$");
    int format = 0;
    EXPECT_EQ(
        GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "UserDateFormat", &format), ERROR_SUCCESS);
    EXPECT_EQ(format, 1);

    // A new installation gets the US list as its working list.
    std::filesystem::permissions(GetVersionMarkerFilePath(), std::filesystem::perms::owner_all);
    // Removing the file is enough to make the next call a first run again; the marker value in the
    // settings is left in place.
    std::filesystem::remove(GetVersionMarkerFilePath());
    // The user's list must go as well, or it would be kept as in the first half of the test.
    std::filesystem::remove(Writable("data/wl/CodeNameList.txt"));
    EXPECT_TRUE(RunFirstRunSetupIn(m_places, nullptr, &ran));
    EXPECT_EQ(Read(Writable("data/wl/CodeNameList.txt")), "US list");
}

} // namespace
