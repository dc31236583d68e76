#pragma once
// Single-value reads and writes of the settings store, as every program calls
// them: open the key, one operation, the store's own result code. Nothing is cached.

#include <cstdint>

#include "platform/registry.h"

// A root key; 0 stands for the current user.
using HKEY = std::intptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

// The key under the current user that the three programs keep the main
// program's settings in.
inline constexpr const char* kKelvaneSettingsKey = "Software\\Marrowgate\\Kelvane";
// The key under the local machine that the installer fills in (version, folder,
// web site).
inline constexpr const char* kKelvaneInstallKey = "SOFTWARE\\Marrowgate\\Kelvane\\LatestVersion";

// Result codes the callers test for (the store's others pass through).
inline constexpr long ERROR_SUCCESS = platform::kRegistrySuccess;
inline constexpr long ERROR_FILE_NOT_FOUND = platform::kRegistryNotFound;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_MORE_DATA = platform::kRegistryMoreData;

// Writes text with its terminating NUL, creating the key when missing.
long SetRegValue(HKEY root, const char* subkey, const char* name, const char* text);
// Reads a value of any kind into buffer and always leaves a NUL after it inside
// the buffer. *size: the buffer's size on entry; on success the bytes the value
// holds; on ERROR_MORE_DATA the size needed (terminator included). A null buffer
// asks only for that size. On failure the buffer is left as it was.
long GetRegValue(HKEY root, const char* subkey, const char* name, char* buffer, unsigned long* size);

long SetRegValueInt(HKEY root, const char* subkey, const char* name, int value);
// Only a 32-bit integer value is read; *value is untouched on any failure.
long GetRegValueInt(HKEY root, const char* subkey, const char* name, int* value);

// Sets bits in a stored integer (missing: 0), reading it afresh while the programs
// take turns at it, so that bits another program set meanwhile stay set.
long AddRegValueBits(HKEY root, const char* subkey, const char* name, int bits);

long SetRegValueFloat(HKEY root, const char* subkey, const char* name, float value);
// Only a value written by SetRegValueFloat is read; *value is untouched on any failure.
long GetRegValueFloat(HKEY root, const char* subkey, const char* name, float* value);

long SetRegValueBinary(
    HKEY root, const char* subkey, const char* name, const void* bytes, unsigned long count);
// Reads the stored bytes of any kind as they are; *size as for GetRegValue, without a terminator.
long GetRegValueBinary(HKEY root, const char* subkey, const char* name, void* buffer, unsigned long* size);

// Empties buffer and reads the user's "MainDataDirectory" setting into it.
bool GetMainDataDirectoryFromRegistry(char* buffer, unsigned long size);
