/*
 * Checks unpacking of zip archives through UnzipFile and UnzipAll and through CZipArchiveReader.
 * The tests build small archives in a temporary folder, extract them and compare the results
 * returned with what is on disk. The fixture tests share one well-formed archive; the others build
 * archives with names that climb out of the folder, changed bytes, wrong checksums or a missing
 * end. UnzipFile answers with a count, 0 or 1 here, while UnzipAll returns a ZipExtraction that
 * names the refused and the failed entries separately.
 */
#include "foundation/zip_extract.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "foundation/zip_archive_reader.h"
#include "tests/foundation/zip_builder.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ZipEntry;

namespace {

// The archive mixes a plain file, a folder entry, and files stored under a folder with a slash and
// with a backslash. The output folder is only named here, not created, so extraction has to make
// it.
struct ZipFixture : ::testing::Test {
    void SetUp() override
    {
        archive = dir.File("data.izf");
        out = dir.File("out");
        ASSERT_TRUE(testsupport::WriteZip(archive,
            { { "readme.txt", "hello" }, { "data/", "" }, { "data/x.txt", "x-data" },
                { "lists\\msl.snt", "msl" } }));
    }

    // Every regular file below the temporary folder except the archive itself.
    std::vector<std::string> FilesWritten() const
    {
        std::vector<std::string> files;
        // Walks the whole temporary folder rather than out, so a file that landed beside out shows
        // up too.
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
            if (entry.is_regular_file() && entry.path() != archive)
                files.push_back(fs::relative(entry.path(), dir.Path()).string());
        // Directory iteration has no set order, and the tests compare whole lists.
        std::sort(files.begin(), files.end());
        return files;
    }

    testsupport::TempDir dir;
    std::string archive;
    std::string out;
};

TEST_F(ZipFixture, ExtractsOneEntryWithOrWithoutItsStoredFolders)
{
    struct Case {
        const char* entry;
        bool keepPaths;
        const char* written;
    };
    // Without keepPaths only the last part of the name is used; with it the stored folders are
    // recreated, and a backslash separates folders just as a slash does.
    for (const Case& c : { Case { "data/x.txt", false, "out/x.txt" },
             Case { "data/x.txt", true, "out/data/x.txt" }, Case { "lists\\msl.snt", false, "out/msl.snt" },
             Case { "lists\\msl.snt", true, "out/lists/msl.snt" } }) {
        SCOPED_TRACE(c.entry);
        // Clears the previous case's output; otherwise FilesWritten would list more than the one
        // expected file.
        fs::remove_all(out);
        std::string path;
        EXPECT_EQ(UnzipFile(archive.c_str(), c.entry, out.c_str(), c.keepPaths, &path), 1);
        EXPECT_EQ(path, dir.File(c.written));
        EXPECT_EQ(FilesWritten(), std::vector<std::string> { c.written });
    }
    // The base folder is out itself, even though the last case wrote into out/lists.
    EXPECT_STREQ(GetExtractBaseFolder(), out.c_str());
}

TEST_F(ZipFixture, ExtractedFileCarriesTheStoredTime)
{
    ASSERT_EQ(UnzipFile(archive.c_str(), "readme.txt", out.c_str(), false), 1);
    // A tm counts years from 1900 and months from 0, so 119 and 2 mean March 2019. Zip times step
    // in two seconds, which the even 26 survives, and mktime reads the stored time as local time.
    std::tm stored {};
    stored.tm_year = 119, stored.tm_mon = 2, stored.tm_mday = 14;
    stored.tm_hour = 15, stored.tm_min = 9, stored.tm_sec = 26, stored.tm_isdst = -1;
    struct stat written;
    ASSERT_EQ(stat((out + "/readme.txt").c_str(), &written), 0);
    EXPECT_EQ(written.st_mtime, std::mktime(&stored));
}

TEST_F(ZipFixture, LookUpIgnoresCaseAndOverwrites)
{
    // The old text is longer than the new, so writing over it without truncating would leave
    // "helloontents".
    dir.Write("out/readme.txt", "old contents");
    EXPECT_EQ(UnzipFile(archive.c_str(), "README.TXT", out.c_str(), false), 1);
    EXPECT_EQ(dir.Read("out/readme.txt"), "hello");
}

TEST_F(ZipFixture, MissingEntryOrArgumentWritesNothing)
{
    EXPECT_EQ(UnzipFile(archive.c_str(), "absent.txt", out.c_str(), false), 0);
    EXPECT_EQ(UnzipFile(archive.c_str(), nullptr, out.c_str(), false), 0);
    EXPECT_EQ(UnzipFile(nullptr, "readme.txt", out.c_str(), false), 0);
    EXPECT_EQ(UnzipFile(archive.c_str(), "readme.txt", "", false), 0);
    EXPECT_FALSE(UnzipAll(archive.c_str(), nullptr, false).opened);
    EXPECT_FALSE(UnzipAll(dir.File("none.zip").c_str(), out.c_str(), false).opened);
    EXPECT_TRUE(FilesWritten().empty());
}

TEST_F(ZipFixture, ExtractsAllEntries)
{
    // The count covers entries, not files: the folder entry "data/" is the fourth, though only
    // three files are listed.
    EXPECT_EQ(UnzipAll(archive.c_str(), out.c_str(), true).extracted, 4);
    EXPECT_EQ(FilesWritten(),
        (std::vector<std::string> { "out/data/x.txt", "out/lists/msl.snt", "out/readme.txt" }));
    fs::remove_all(out);
    EXPECT_EQ(UnzipAll(archive.c_str(), out.c_str(), false).extracted, 4);
    EXPECT_EQ(FilesWritten(), (std::vector<std::string> { "out/msl.snt", "out/readme.txt", "out/x.txt" }));
    EXPECT_EQ(dir.Read("out/x.txt"), "x-data");
}

TEST(ZipSafetyTest, EntriesThatLeaveTheFolderAreRefused)
{
    for (const char* name :
        { "../evil", "..\\evil", "sub/../../evil", "/tmp/evil", "\\evil", "C:evil", ".." }) {
        SCOPED_TRACE(name);
        testsupport::TempDir dir;
        const std::string archive = dir.File("bad.zip");
        ASSERT_TRUE(testsupport::WriteZip(archive, { { name, "payload" } }));
        // Two levels deep, so "../evil" would land in a/evil, still under the temporary folder
        // where the walk below finds it.
        const std::string out = dir.File("a/b");
        // Dropping the folders would turn "../evil" into a plain "evil" inside the output folder;
        // the entry is refused by its stored name all the same.
        for (bool keepPaths : { false, true }) {
            EXPECT_EQ(UnzipFile(archive.c_str(), name, out.c_str(), keepPaths), 0);
            const ZipExtraction all = UnzipAll(archive.c_str(), out.c_str(), keepPaths);
            EXPECT_EQ(all.extracted, 0);
            EXPECT_EQ(all.unsafe, std::vector<std::string> { name });
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
            EXPECT_FALSE(entry.is_regular_file() && entry.path() != archive) << entry.path();
    }
}

// An entry left out, refused or damaged, does not stop the ones after it; each
// is named.
TEST(ZipSafetyTest, EveryEntryButTheOnesLeftOutIsExtracted)
{
    testsupport::TempDir dir;
    const std::string archive = dir.File("mixed.zip");
    // The third field sets the recorded checksum, and 7 does not match the data. Both entries left
    // out come before last.txt, so its extraction shows that the run goes on.
    ASSERT_TRUE(testsupport::WriteZip(archive,
        { { "first.txt", "1" }, { "../evil", "x" }, { "bad.txt", "2", 7 }, { "last.txt", "3" } }));
    for (bool keepPaths : { false, true }) {
        SCOPED_TRACE(keepPaths);
        const ZipExtraction all = UnzipAll(archive.c_str(), dir.File("out").c_str(), keepPaths);
        EXPECT_TRUE(all.opened);
        EXPECT_EQ(all.extracted, 2);
        EXPECT_EQ(all.unsafe, std::vector<std::string> { "../evil" });
        EXPECT_EQ(all.failed, std::vector<std::string> { "bad.txt" });
        EXPECT_FALSE(all.cutShort);
        EXPECT_EQ(dir.Read("out/first.txt"), "1");
        EXPECT_EQ(dir.Read("out/last.txt"), "3");
        EXPECT_FALSE(fs::exists(dir.File("evil")));
        EXPECT_FALSE(fs::exists(dir.File("out/bad.txt")));
    }
}

TEST(ZipDamageTest, DamagedDataLeavesNoFileAndKeepsTheOldOne)
{
    testsupport::TempDir dir;
    const std::string name = "prices.csv";
    std::string data;
    for (int i = 0; i < 2000; ++i)
        data += std::to_string(i * 7919 % 1000) + ",";
    ASSERT_TRUE(testsupport::WriteZip(dir.File("z.zip"), { { name, data } }));
    std::string bytes = dir.Read("z.zip");
    // A zip local header is 30 fixed bytes and then the name. With this 10-character name the data
    // starts at byte 40, and the loop changes bytes 50 to 79, leaving the headers intact so that
    // the archive still opens.
    const size_t dataStart = 30 + name.size();
    for (size_t i = dataStart + 10; i < dataStart + 40; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    const std::string damaged = dir.Write("damaged.zip", bytes);
    dir.Write("out/prices.csv", "good old prices");

    EXPECT_EQ(UnzipFile(damaged.c_str(), name.c_str(), dir.File("out").c_str(), false), 0);
    EXPECT_EQ(dir.Read("out/prices.csv"), "good old prices");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("out")), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// Data that reads back cleanly but does not match its recorded checksum.
TEST(ZipDamageTest, WrongChecksumLeavesNoFileAndKeepsTheOldOne)
{
    testsupport::TempDir dir;
    const std::string data = "VOD,123.4\nBARC,56.7\n";
    const uint32_t actual = crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size());
    ASSERT_TRUE(testsupport::WriteZip(dir.File("good.zip"), { { "day.csv", data, actual } }));
    // Flipping the lowest bit is sure to give a checksum other than the true one, while the data
    // itself stays readable.
    ASSERT_TRUE(testsupport::WriteZip(dir.File("bad.zip"), { { "day.csv", data, actual ^ 1 } }));
    dir.Write("out/day.csv", "good old prices");

    EXPECT_EQ(UnzipFile(dir.File("bad.zip").c_str(), "day.csv", dir.File("out").c_str(), false), 0);
    EXPECT_EQ(dir.Read("out/day.csv"), "good old prices");
    EXPECT_EQ(UnzipAll(dir.File("bad.zip").c_str(), dir.File("out").c_str(), false).failed,
        std::vector<std::string> { "day.csv" });
    EXPECT_EQ(dir.Read("out/day.csv"), "good old prices");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("out")), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // The same entry with its true checksum is taken.
    EXPECT_EQ(UnzipFile(dir.File("good.zip").c_str(), "day.csv", dir.File("out").c_str(), false), 1);
    EXPECT_EQ(dir.Read("out/day.csv"), data);
}

TEST(ZipDamageTest, TruncatedArchiveCannotBeOpened)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteZip(dir.File("z.zip"), { { "a.txt", "aaaa" }, { "b.txt", "bbbb" } }));
    const std::string bytes = dir.Read("z.zip");
    // A zip file's directory and end record lie at its end, so the first half has no end record to
    // open it by.
    const std::string cut = dir.Write("cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(GetZipEntryCount(cut.c_str()), 0);
    EXPECT_TRUE(GetZipEntryNames(cut.c_str()).empty());
    EXPECT_FALSE(UnzipAll(cut.c_str(), dir.File("out").c_str(), false).opened);
    EXPECT_FALSE(fs::exists(dir.File("out")));
}

TEST_F(ZipFixture, ReaderListsNamesAndMatchesThemExactly)
{
    CZipArchiveReader reader(archive);
    EXPECT_EQ(reader.GetEntryCount(), 4);
    EXPECT_STREQ(reader.GetEntryName(0), "readme.txt");
    EXPECT_STREQ(reader.GetEntryName(3), "lists\\msl.snt");
    // Valid indexes run from 0 to 3; one past either end gives null.
    EXPECT_EQ(reader.GetEntryName(4), nullptr);
    EXPECT_EQ(reader.GetEntryName(-1), nullptr);
    EXPECT_TRUE(reader.HasEntry("data/x.txt"));
    // Unlike UnzipFile, the reader tells upper from lower case, and "data" does not stand for the
    // folder entry "data/".
    EXPECT_FALSE(reader.HasEntry("README.TXT"));
    EXPECT_FALSE(reader.HasEntry("data"));

    std::string path;
    EXPECT_TRUE(reader.ExtractFirstEntry(out, false, &path));
    EXPECT_EQ(path, out + "/readme.txt");
    EXPECT_EQ(reader.ExtractAll(out, false).extracted, 4);

    // The constructor does not report a missing archive; the reader then acts as one with no
    // entries.
    CZipArchiveReader missing(dir.File("none.izf"));
    EXPECT_EQ(missing.GetEntryCount(), 0);
    EXPECT_EQ(missing.GetEntryName(0), nullptr);
    EXPECT_FALSE(missing.ExtractFirstEntry(out, false));
}

} // namespace
