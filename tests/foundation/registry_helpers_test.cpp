/*
 * Checks the helpers that store and read text, whole numbers, floats and raw blocks under a
 * registry root and key. The tests write a value with one helper and read it back with the same or
 * another kind, looking at the error code, the output and the reported size together. A failed
 * read must leave the caller's number or buffer alone, while GetMainDataDirectoryFromRegistry
 * empties its buffer instead. Values are shared between processes, which the last test uses to
 * make two of them change one value at once.
 */
#include "foundation/registry_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

constexpr const char* kKey = "Software\\Marrowgate\\Kelvane";

} // namespace

TEST(RegistryHelpers, EachKindRoundTripsAndRootZeroIsTheCurrentUser)
{
    ASSERT_EQ(SetRegValue(0, kKey, "Text", "C:/data"), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueInt(0, kKey, "Int", -7), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueFloat(0, kKey, "Float", 12.75f), ERROR_SUCCESS);
    // Holds a zero byte in the middle, so a helper that treated the block as text would cut it
    // short.
    const unsigned char block[] = { 1, 0, 2, 0xFE };
    ASSERT_EQ(SetRegValueBinary(0, kKey, "Block", block, sizeof block), ERROR_SUCCESS);

    char text[32] = "";
    unsigned long size = sizeof text;
    // Written with root 0 and read with HKEY_CURRENT_USER, which shows that both name the same
    // place.
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "Text", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "C:/data");
    EXPECT_EQ(size, 8u); // with the terminator

    int number = 0;
    EXPECT_EQ(GetRegValueInt(HKEY_CURRENT_USER, kKey, "Int", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, -7);
    float real = 0;
    EXPECT_EQ(GetRegValueFloat(HKEY_CURRENT_USER, kKey, "Float", &real), ERROR_SUCCESS);
    // 12.75 has an exact binary form, so plain equality is right here.
    EXPECT_EQ(real, 12.75f);

    unsigned char read[8] = {};
    size = sizeof read;
    EXPECT_EQ(GetRegValueBinary(HKEY_CURRENT_USER, kKey, "Block", read, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof block);
    EXPECT_EQ(std::memcmp(read, block, sizeof block), 0);

    // The machine root is another place altogether.
    EXPECT_EQ(GetRegValueInt(HKEY_LOCAL_MACHINE, kKey, "Int", &number), ERROR_FILE_NOT_FOUND);
    // Writing 3 under the machine root must not disturb the -7 stored for the user.
    EXPECT_EQ(SetRegValueInt(HKEY_LOCAL_MACHINE, kKey, "Int", 3), ERROR_SUCCESS);
    EXPECT_EQ(GetRegValueInt(0, kKey, "Int", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, -7);
}

TEST(RegistryHelpers, MissingKeyOrValueLeavesEveryOutputUnchanged)
{
    // Makes the key exist, so the first case lacks only the value. The second uses this value's
    // name under a key that does not exist.
    ASSERT_EQ(SetRegValueInt(0, kKey, "Present", 1), ERROR_SUCCESS);
    struct Case {
        const char* key;
        const char* name;
    } cases[] = { { kKey, "Absent" }, { "Software\\Nowhere", "Present" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.name);
        int number = 42;
        EXPECT_EQ(GetRegValueInt(0, c.key, c.name, &number), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(number, 42);
        float real = 1.5f;
        EXPECT_EQ(GetRegValueFloat(0, c.key, c.name, &real), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(real, 1.5f);
        char text[8] = "keep";
        unsigned long size = sizeof text;
        EXPECT_EQ(GetRegValue(0, c.key, c.name, text, &size), ERROR_FILE_NOT_FOUND);
        EXPECT_STREQ(text, "keep");
        // The size is an output too, and must not be set to 0 when nothing was found.
        EXPECT_EQ(size, sizeof text);
        EXPECT_EQ(GetRegValueBinary(0, c.key, c.name, text, &size), ERROR_FILE_NOT_FOUND);
        EXPECT_STREQ(text, "keep");
    }
}

TEST(RegistryHelpers, TooSmallBufferReportsTheSizeNeededAndKeepsTheBuffer)
{
    ASSERT_EQ(SetRegValue(0, kKey, "Path", "/home/user/data"), ERROR_SUCCESS); // 16 bytes with NUL
    char text[16] = "untouched";
    // One byte less than the text and its terminator need. The call reports 16, so the caller can
    // make room and ask again.
    unsigned long size = 15;
    EXPECT_EQ(GetRegValue(0, kKey, "Path", text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 16u);
    EXPECT_STREQ(text, "untouched");

    size = 16; // an exact fit is enough
    EXPECT_EQ(GetRegValue(0, kKey, "Path", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "/home/user/data");

    unsigned long query = 0;
    // A null buffer asks only for the size, and counts as success rather than as a buffer too
    // small.
    EXPECT_EQ(GetRegValue(0, kKey, "Path", nullptr, &query), ERROR_SUCCESS);
    EXPECT_EQ(query, 16u);

    unsigned char bytes[4] = { 9, 9, 9, 9 };
    size = sizeof bytes;
    // A block read accepts a value stored as text and counts its terminator, so it needs 16 bytes
    // as well.
    EXPECT_EQ(GetRegValueBinary(0, kKey, "Path", bytes, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(bytes[0], 9);
}

TEST(RegistryHelpers, TextReadEndsInsideTheBufferEvenForAnUnterminatedValue)
{
    // Stored as a block of four bytes with no terminator, which a text read has to add itself.
    ASSERT_EQ(SetRegValueBinary(0, kKey, "Raw", "abcd", 4), ERROR_SUCCESS);
    char text[5];
    // Filled with x so that no zero is there by chance: the end of the text must come from the
    // call.
    std::memset(text, 'x', sizeof text);
    unsigned long size = 4; // room for the bytes but not a terminator
    EXPECT_EQ(GetRegValue(0, kKey, "Raw", text, &size), ERROR_MORE_DATA);
    // Four stored bytes and the terminator to be added make 5.
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(text[0], 'x');

    size = sizeof text;
    EXPECT_EQ(GetRegValue(0, kKey, "Raw", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "abcd");
    // On success the size is that of the stored bytes, without the added terminator.
    EXPECT_EQ(size, 4u);

    ASSERT_EQ(SetRegValueBinary(0, kKey, "Empty", nullptr, 0), ERROR_SUCCESS);
    size = sizeof text;
    EXPECT_EQ(GetRegValue(0, kKey, "Empty", text, &size), ERROR_SUCCESS);
    // The buffer still held abcd, so an empty text shows that the terminator was written even
    // though there were no bytes to copy.
    EXPECT_STREQ(text, "");
}

TEST(RegistryHelpers, NumberReadsRefuseValuesOfAnotherKind)
{
    ASSERT_EQ(SetRegValue(0, kKey, "Text", "5"), ERROR_SUCCESS);
    // Four bytes are as long as an int, so this one can be refused only by its kind, not by its
    // length.
    ASSERT_EQ(SetRegValueBinary(0, kKey, "Block4", "\1\2\3\4", 4), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueBinary(0, kKey, "Block8", "12345678", 8), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueFloat(0, kKey, "Float", 2.0f), ERROR_SUCCESS);
    ASSERT_EQ(SetRegValueInt(0, kKey, "Int", 2), ERROR_SUCCESS);

    for (const char* name : { "Text", "Block4", "Block8", "Float" }) {
        int number = 77;
        EXPECT_NE(GetRegValueInt(0, kKey, name, &number), ERROR_SUCCESS) << name;
        EXPECT_EQ(number, 77) << name;
    }
    float real = 3.0f;
    // The refusal works both ways: a stored int is not converted to a float.
    EXPECT_NE(GetRegValueFloat(0, kKey, "Int", &real), ERROR_SUCCESS);
    EXPECT_EQ(real, 3.0f);
}

TEST(RegistryHelpers, BadArgumentsFailWithoutWriting)
{
    int number = 5;
    // 12345 is not a root, so both writing and reading stop with an error, and number keeps its 5.
    EXPECT_EQ(SetRegValueInt(12345, kKey, "Int", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetRegValueInt(12345, kKey, "Int", &number), ERROR_INVALID_HANDLE);
    EXPECT_NE(SetRegValue(0, kKey, "Null", nullptr), ERROR_SUCCESS);
    EXPECT_NE(GetRegValue(0, kKey, "Null", nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_NE(GetRegValueInt(0, kKey, "Int", nullptr), ERROR_SUCCESS);
    EXPECT_EQ(number, 5);
}

TEST(RegistryHelpers, MainDataDirectory)
{
    char folder[64] = "stale";
    EXPECT_FALSE(GetMainDataDirectoryFromRegistry(nullptr, sizeof folder));
    // No directory is stored yet. The call fails and clears the old text, so a caller that ignores
    // the result does not go on with a stale folder.
    EXPECT_FALSE(GetMainDataDirectoryFromRegistry(folder, sizeof folder));
    EXPECT_STREQ(folder, "");

    ASSERT_EQ(
        SetRegValue(0, "software\\marrowgate\\kelvane", "MainDataDirectory", "/srv/prices"), ERROR_SUCCESS);
    EXPECT_TRUE(GetMainDataDirectoryFromRegistry(folder, sizeof folder));
    EXPECT_STREQ(folder, "/srv/prices");

    char tiny[4] = "abc";
    // The path needs 12 bytes with its terminator. With room for 4 the result is an empty text,
    // not a shortened path that would name another folder.
    EXPECT_FALSE(GetMainDataDirectoryFromRegistry(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}

// The downloader and the main program both set bits of one value; none may be lost.
TEST(RegistryHelpers, BitsAddedByTwoProcessesAtOnceAllStay)
{
    // Two children with 15 bits each use bits 0 to 14 and 15 to 29, which stays clear of the sign
    // bit of a 32-bit int.
    constexpr int kBitsEach = 15;
    ASSERT_EQ(SetRegValueInt(0, kKey, "Bits", 0), ERROR_SUCCESS);
    std::vector<std::unique_ptr<testsupport::ChildProcess>> children;
    for (int child = 0; child < 2; ++child)
        children.push_back(std::make_unique<testsupport::ChildProcess>([child](const auto& channel) {
            channel.AwaitParent(); // both start together, so that their writes overlap
            int failures = 0;
            // Each call sets one bit and must read, change and write the value as one step;
            // otherwise a child could write back a value read before the other's bit arrived, and
            // that bit would be lost.
            for (int bit = 0; bit < kBitsEach; ++bit)
                failures += AddRegValueBits(0, kKey, "Bits", 1 << (child * kBitsEach + bit)) != ERROR_SUCCESS;
            // The number of failed calls is what Wait returns to the parent, so 0 means that every
            // write succeeded.
            return failures;
        }));
    for (auto& child : children)
        child->Tell();
    for (auto& child : children)
        EXPECT_EQ(child->Wait(), 0);
    int bits = 0;
    EXPECT_EQ(GetRegValueInt(0, kKey, "Bits", &bits), ERROR_SUCCESS);
    // All 30 low bits set, which is 1073741823; a single lost bit would make it smaller.
    EXPECT_EQ(bits, (1 << (2 * kBitsEach)) - 1);

    // A missing value counts as 0.
    EXPECT_EQ(AddRegValueBits(0, kKey, "NewBits", 6), ERROR_SUCCESS);
    EXPECT_EQ(GetRegValueInt(0, kKey, "NewBits", &bits), ERROR_SUCCESS);
    EXPECT_EQ(bits, 6);
}
