#include "foundation/nothing_downloaded_note.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// A note ends one update: taking it removes it, a new one replaces the old,
// an empty reason leaves none, and only its first line is a reason.
TEST(NothingDownloadedNoteTest, ANoteIsTakenOnceAndOnlyItsFirstLineCounts)
{
    testsupport::TempDir data;
    const std::string folder = data.Path().string();
    EXPECT_EQ(TakeNothingDownloadedNote(folder), "") << "no folder made yet";

    ASSERT_TRUE(LeaveNothingDownloadedNote(folder, "End of day data: old"));
    ASSERT_TRUE(LeaveNothingDownloadedNote(folder, "End of day data: new"));
    EXPECT_EQ(TakeNothingDownloadedNote(folder), "End of day data: new");
    EXPECT_EQ(TakeNothingDownloadedNote(folder), "");

    ASSERT_TRUE(LeaveNothingDownloadedNote(folder, "End of day data: left"));
    ASSERT_TRUE(LeaveNothingDownloadedNote(folder, ""));
    EXPECT_EQ(TakeNothingDownloadedNote(folder), "");

    data.Write("temp/pulldockNothingDownloaded.txt", "first line\r\nsecond line\n");
    EXPECT_EQ(TakeNothingDownloadedNote(folder), "first line");
    EXPECT_EQ(TakeNothingDownloadedNote(""), "");
}

} // namespace
