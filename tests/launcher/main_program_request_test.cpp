/*
 * Checks how a request for a data update reaches the main program: by messages when it is
 * listening, by starting it otherwise. Registry values say where the program and its data folder
 * are, a ListeningStandIn plays a running program and a recording script plays the one to be
 * started. A request that gets through is judged by what these wrote into a test folder: message
 * ids or arguments. The values must be stored before the request, as they decide which program it
 * goes to. The path lookup is also tested by itself.
 */
#include "foundation/main_program_request.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <optional>

#include "foundation/program_link_file.h"
#include "foundation/registry_helpers.h"
#include "launcher/tockmere_dlg.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_message.h"
#include "platform/registry.h"
#include "tests/launcher/program_stand_in.h"

namespace {

using platform::message_id::AnswerYes;
using platform::message_id::Raise;
using platform::message_id::ScheduledUpdate;
using testsupport::ListeningStandIn;
using testsupport::RecordedArguments;
using testsupport::TempDir;
using testsupport::WriteRecordingProgram;

constexpr const char* kUserKey = "Software\\Marrowgate\\Kelvane";
constexpr const char* kInstallKey = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";

// Stores the characters without a terminator, so an empty text becomes a value of zero length,
// which is not the same as no value. A failed ASSERT returns from this helper only; the test that
// called it runs on.
void SetStored(HKEY root, const char* key, const char* name, const std::string& text)
{
    ASSERT_EQ(SetRegValueBinary(root, key, name, text.c_str(), static_cast<unsigned long>(text.size())),
        ERROR_SUCCESS);
}

class MainProgramRequestTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have stored, so each test starts with no known program path
    // and no data folder. The path table below also calls it between its cases.
    void SetUp() override
    {
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "ApplicationPath");
        platform::DeleteRegistryValue(platform::RegistryHive::LocalMachine, kInstallKey, "AppPath");
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "MainDataDirectory");
    }
    void TearDown() override
    {
        platform::DeleteRegistryValue(platform::RegistryHive::CurrentUser, kUserKey, "MainDataDirectory");
    }

    // The main program's stored path points at a script that records its arguments.
    void ConfigureRecordingMainProgram()
    {
        SetStored(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", WriteRecordingProgram(m_folder, "kelvane"));
    }

    TempDir m_folder;
    std::string m_problem;
};

TEST_F(MainProgramRequestTest, RunningMainProgramGetsYesThenRaiseThenTheRequestAndIsNotStarted)
{
    ConfigureRecordingMainProgram();
    ListeningStandIn kelvane("Kelvane", m_folder);
    ASSERT_TRUE(kelvane.IsListening());

    EXPECT_TRUE(CTockmereDlg::RequestScheduledUpdate(&m_problem)) << m_problem;

    // The whole list is compared, so a missing id, an extra one among those read or another order
    // fails.
    EXPECT_EQ(kelvane.Received(3), (std::vector<uint32_t> { AnswerYes, Raise, ScheduledUpdate }));
    // The record is expected not to appear, so this wait runs to its end; 300 ms keeps it shorter
    // than the default patience.
    EXPECT_TRUE(RecordedArguments(m_folder, "kelvane", std::chrono::milliseconds(300)).empty());
}

TEST_F(MainProgramRequestTest, MainProgramNotRunningIsStartedWithTheSwitchAlone)
{
    ConfigureRecordingMainProgram();
    // Another program listening is not the main program.
    ListeningStandIn pulldock("Pulldock", m_folder);
    ASSERT_TRUE(pulldock.IsListening());

    EXPECT_TRUE(CTockmereDlg::RequestScheduledUpdate(&m_problem)) << m_problem;

    // One argument exactly: a data folder or any other extra added to the command line would fail
    // here.
    EXPECT_EQ(RecordedArguments(m_folder, "kelvane"), (std::vector<std::string> { "/sched_dl_updt" }));
    EXPECT_TRUE(pulldock.Received(1, std::chrono::milliseconds(300)).empty());
}

// A main program on another data folder would find no files: the usual folder gets one of its own.
TEST_F(MainProgramRequestTest, MainProgramOnAnotherFolderIsNotToldButOneIsStarted)
{
    ConfigureRecordingMainProgram();
    const std::string other = m_folder.File("other");
    SetRegValue(HKEY_CURRENT_USER, kUserKey, "MainDataDirectory", m_folder.File("usual").c_str());
    ListeningStandIn onOther(platform::EndpointName({ "Kelvane", other }), m_folder);
    ASSERT_TRUE(onOther.IsListening());
    // Registered under the test's own process id, which belongs to a live process for as long as
    // the test runs.
    CProgramLinkFile(getpid(), "Kelvane", other).Register();

    EXPECT_TRUE(CTockmereDlg::RequestScheduledUpdate(&m_problem)) << m_problem;

    EXPECT_EQ(RecordedArguments(m_folder, "kelvane"), (std::vector<std::string> { "/sched_dl_updt" }));
    EXPECT_TRUE(onOther.Received(1, std::chrono::milliseconds(300)).empty());

    // The same program is the one when the usual folder is its folder.
    SetRegValue(HKEY_CURRENT_USER, kUserKey, "MainDataDirectory", other.c_str());
    EXPECT_TRUE(CTockmereDlg::RequestScheduledUpdate(&m_problem)) << m_problem;
    // Exactly three ids also shows that the first request, made while "usual" was the stored
    // folder, left nothing in this record.
    EXPECT_EQ(onOther.Received(3), (std::vector<uint32_t> { AnswerYes, Raise, ScheduledUpdate }));
    CProgramLinkFile(getpid(), "Kelvane", other).Unregister();
}

TEST_F(MainProgramRequestTest, MainProgramThatCannotBeStartedGivesFalse)
{
    SetStored(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", m_folder.File("missing/kelvane"));
    // The stored path is the only one given and has no file behind it. The message must name that
    // path along with the system's reason.
    EXPECT_FALSE(RequestMainProgramUpdate("/sched_dl_updt", ScheduledUpdate, &m_problem));
    EXPECT_EQ(m_problem, "Could not run Kelvane (" + m_folder.File("missing/kelvane") + "): No such file or directory");
}

// A stored place counts only while the program is there: the programs may have
// been moved or reinstalled elsewhere since the copy that stored it last ran.
TEST_F(MainProgramRequestTest, MainProgramPathFirstPlaceWhereItIsThereWins)
{
    const std::string besideOwnFolder = platform::OwnProgramFolder() + "/kelvane";
    // Empty files without execute permission are enough here, since the lookup is only asked for a
    // path and nothing is started.
    const std::string user = m_folder.Write("user/kelvane", "");
    const std::string installed = m_folder.Write("installed/kelvane", "");
    const std::string installFolder = m_folder.File("installed");
    const std::string gone = m_folder.File("gone/kelvane");
    const std::string goneFolder = m_folder.File("gone");
    struct Case {
        const char* name;
        std::optional<std::string> applicationPath; // none: not stored
        std::optional<std::string> installFolder;
        std::string expected;
    };
    // The user value holds the program's full path, the install value only its folder. In the
    // second case "gone/kelvane" does not exist, so the lookup goes on to "installed", adds
    // "/kelvane" and finds the file there.
    const Case cases[] = {
        { "user path wins", user, installFolder, user },
        { "user path of a removed program falls to install folder", gone, installFolder, installed },
        { "empty user path falls to install folder", "", installFolder, installed },
        { "missing user path falls to install folder", std::nullopt, installFolder, installed },
        { "user path wins over an install folder without the program", user, goneFolder, user },
        // Nothing there: the first place known, for the failure to name.
        { "nothing there: the user path", gone, goneFolder, gone },
        { "nothing stored: beside own folder", std::nullopt, std::nullopt, besideOwnFolder },
        { "empty install folder: beside own folder", "", "", besideOwnFolder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture runs SetUp once per test, not per case. Without this call the "nothing
        // stored" case would still find the "gone" paths of the case before it and give the wrong
        // place.
        SetUp();
        if (c.applicationPath)
            SetStored(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", *c.applicationPath);
        if (c.installFolder)
            SetStored(HKEY_LOCAL_MACHINE, kInstallKey, "AppPath", *c.installFolder);
        EXPECT_EQ(GetMainProgramPath(), c.expected);
    }
}

TEST_F(MainProgramRequestTest, StoredPathOfARemovedProgramStartsTheInstalledOne)
{
    SetStored(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", m_folder.File("gone/kelvane"));
    // A folder of its own keeps this script's record apart from m_folder, so the arguments read
    // below can only come from the installed program.
    TempDir installed;
    WriteRecordingProgram(installed, "kelvane");
    SetStored(HKEY_LOCAL_MACHINE, kInstallKey, "AppPath", installed.Path().string());

    EXPECT_TRUE(RequestMainProgramUpdate("/sched_dl_updt", ScheduledUpdate, &m_problem)) << m_problem;
    EXPECT_EQ(RecordedArguments(installed, "kelvane"), (std::vector<std::string> { "/sched_dl_updt" }));
}

TEST_F(MainProgramRequestTest, StoredPathIsCutAtItsTerminator)
{
    // The array holds 17 characters of path, a null, 4 of "junk" and the closing null: 23 bytes.
    // Passing sizeof stores them all, where a length from strlen would stop at 17 and test
    // nothing.
    const char stored[] = "/opt/user/kelvane\0junk";
    ASSERT_EQ(SetRegValueBinary(HKEY_CURRENT_USER, kUserKey, "ApplicationPath", stored, sizeof stored),
        ERROR_SUCCESS);
    EXPECT_EQ(GetMainProgramPath(), "/opt/user/kelvane");
}

} // namespace
