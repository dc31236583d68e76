/*
 * Gives the programs single-value access to the settings store under registry-style names and
 * result codes. The typed functions pass through Read or Write, which turn the root into a hive
 * and null names into empty ones before the platform call. Integers and floats are read back by
 * ReadFixed, which insists on the exact kind and size; text and binary go through CopyOut, which
 * lets a caller ask for the size first and fetch afterwards. AddRegValueBits reads and then
 * writes, and takes a named mutex around the pair.
 */
#include "foundation/registry_helpers.h"

#include <cstring>
#include <optional>

#include "foundation/shared_settings_table.h"
#include "platform/named_mutex.h"
#include "platform/registry.h"

namespace {

constexpr const char* kBitsMutexName = "RegistryBitsMutex";
constexpr auto kBitsMutexWait = std::chrono::seconds(10);

// Any other root gives nullopt, which Read and Write report as an invalid handle without touching
// the store.
std::optional<platform::RegistryHive> HiveOf(HKEY root)
{
    if (root == 0 || root == HKEY_CURRENT_USER)
        return platform::RegistryHive::CurrentUser;
    if (root == HKEY_LOCAL_MACHINE)
        return platform::RegistryHive::LocalMachine;
    return std::nullopt;
}

// A null key is the root itself and a null name the key's default value, as in the original registry.
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

long Read(HKEY root, const char* subkey, const char* name, platform::RegistryValue& value)
{
    auto hive = HiveOf(root);
    if (!hive)
        return ERROR_INVALID_HANDLE;
    return platform::ReadRegistryValue(*hive, OrEmpty(subkey), OrEmpty(name), value);
}

long Write(HKEY root, const char* subkey, const char* name, platform::RegistryType type, const void* data,
    std::size_t size)
{
    auto hive = HiveOf(root);
    if (!hive)
        return ERROR_INVALID_HANDLE;
    return platform::WriteRegistryValue(*hive, OrEmpty(subkey), OrEmpty(name), type, data, size);
}

// Reads a 4-byte value of exactly the given kind; another kind could only be
// half-read into the caller's variable.
template <typename T>
long ReadFixed(HKEY root, const char* subkey, const char* name, platform::RegistryType type, T* out)
{
    static_assert(sizeof(T) == 4);
    if (out == nullptr)
        return platform::kRegistryInvalidParameter;
    platform::RegistryValue value;
    long result = Read(root, subkey, name, value);
    if (result != ERROR_SUCCESS)
        return result;
    // The kind is checked as well as the size, since a float also has four bytes and its bits
    // would pass for an integer.
    if (value.type != type || value.data.size() != sizeof(T))
        return platform::kRegistryInvalidType;
    std::memcpy(out, value.data.data(), sizeof(T));
    return ERROR_SUCCESS;
}

// Copies the value's bytes, with room for extra zero bytes after them, into buffer.
long CopyOut(const platform::RegistryValue& value, void* buffer, unsigned long* size, unsigned long extra)
{
    if (size == nullptr)
        return platform::kRegistryInvalidParameter;
    // For three stored bytes without a terminator, extra is 1 and needed is 4: a 3-byte buffer
    // gives ERROR_MORE_DATA with *size 4, while a 4-byte buffer is filled and *size becomes 3.
    unsigned long needed = value.data.size() + extra;
    if (buffer == nullptr) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (needed > *size) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (!value.data.empty())
        std::memcpy(buffer, value.data.data(), value.data.size());
    std::memset(static_cast<char*>(buffer) + value.data.size(), 0, extra);
    *size = value.data.size();
    return ERROR_SUCCESS;
}

} // namespace

long SetRegValue(HKEY root, const char* subkey, const char* name, const char* text)
{
    if (text == nullptr)
        return platform::kRegistryInvalidParameter;
    // The NUL is stored with the text, so "abc" takes 4 bytes and GetRegValue later has no
    // terminator to add.
    return Write(root, subkey, name, platform::RegistryType::Text, text, std::strlen(text) + 1);
}

long GetRegValue(HKEY root, const char* subkey, const char* name, char* buffer, unsigned long* size)
{
    platform::RegistryValue value;
    long result = Read(root, subkey, name, value);
    if (result != ERROR_SUCCESS)
        return result;
    // A value stored without its terminator (another program's, or a block) gets one.
    bool terminated = !value.data.empty() && value.data.back() == 0;
    // An empty value counts as unterminated, so it needs one byte and reads back as an empty
    // string.
    return CopyOut(value, buffer, size, terminated ? 0 : 1);
}

long SetRegValueInt(HKEY root, const char* subkey, const char* name, int value)
{
    return Write(root, subkey, name, platform::RegistryType::Int32, &value, sizeof value);
}

long GetRegValueInt(HKEY root, const char* subkey, const char* name, int* value)
{
    return ReadFixed(root, subkey, name, platform::RegistryType::Int32, value);
}

// Programs sharing a set of bits must all change it through here, since SetRegValueInt does not
// take the mutex.
long AddRegValueBits(HKEY root, const char* subkey, const char* name, int bits)
{
    // Two statements, so the store's own lock alone would let a write come between.
    auto turn = platform::NamedMutex::Create(kBitsMutexName);
    if (turn)
        turn->Acquire(kBitsMutexWait); // a holder that hangs must not stop the write
    int value = 0;
    // A missing value leaves the 0 in place, so the result is just the new bits; a stored 5 with
    // bits 2 becomes 7.
    GetRegValueInt(root, subkey, name, &value);
    return SetRegValueInt(root, subkey, name, value | bits);
}

long SetRegValueFloat(HKEY root, const char* subkey, const char* name, float value)
{
    return Write(root, subkey, name, platform::RegistryType::Float, &value, sizeof value);
}

long GetRegValueFloat(HKEY root, const char* subkey, const char* name, float* value)
{
    return ReadFixed(root, subkey, name, platform::RegistryType::Float, value);
}

long SetRegValueBinary(
    HKEY root, const char* subkey, const char* name, const void* bytes, unsigned long count)
{
    return Write(root, subkey, name, platform::RegistryType::Binary, bytes, count);
}

long GetRegValueBinary(HKEY root, const char* subkey, const char* name, void* buffer, unsigned long* size)
{
    platform::RegistryValue value;
    long result = Read(root, subkey, name, value);
    if (result != ERROR_SUCCESS)
        return result;
    // No extra byte is asked for, so text read this way ends in a NUL only if one was stored.
    return CopyOut(value, buffer, size, 0);
}

bool GetMainDataDirectoryFromRegistry(char* buffer, unsigned long size)
{
    if (buffer == nullptr || size == 0)
        return false;
    // Cleared first because GetRegValue leaves the buffer alone on failure; a missing setting, or
    // one too long for the buffer, then reads as empty.
    buffer[0] = '\0';
    return GetRegValue(0, kKelvaneSettingsKey, setting::MainDataDirectory, buffer, &size) == ERROR_SUCCESS;
}
