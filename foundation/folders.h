#pragma once
// Where the programs live and where they may write, and making folders. Paths
// use '/'; folder results carry no trailing '/'. The callers' buffers are 512 bytes as a rule.

#include <string>

// The per-user writable subfolder's name (up to 59 characters; the last set wins).
void SetStoredApplicationName(const char* name);
void SetWriteableKelvaneSubfolderName(const char* name);
const char* GetWriteableSubfolderName();

// The folder of a loaded module (null: this program). Returns its length, or 0
// when the buffer is null, size is 1 or less, the module is not loaded, or the
// folder does not fit.
int GetModuleDirectory(const char* module, char* buffer, int size);
bool GetApplicationSoftwareDirectory(char* buffer, int size);

// Cuts the path at its last '/' and returns that position; no '/' leaves an empty text and 0.
int StripFilenameFromPath(char* path);

// The system's folder of installed programs, and whether this program lies in it.
bool GetProgramFilesDirectory(char* buffer, int size);
bool ThisModuleIsInProgramFilesDirectoryTree();

// The environment variables that decide where the programs' folders lie: the
// per-user writable folder (and in it the usual data folder) and the settings
// store (and in it "MainDataDirectory"). A program run later for the same user
// on the same folders (the scheduled update) is given their values.
inline constexpr const char* kFolderVariables[] = { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "KELVANE_REGISTRY" };

// {all users' or this user's application data}/Marrowgate/{subfolder name}.
// A missing folder is made when create is set, else the result is false. The
// result is also stored through made (may be null). Failures other than a
// missing folder are shown to the user.
bool GetAllUsersApplicationWriteableDirectory(char* buffer, unsigned size, bool create, bool* made);
bool GetCurrentUserApplicationWriteableDirectory(char* buffer, unsigned size, bool create, bool* made);
// {this user's application data}/Marrowgate/Kelvane, the main program's writable folder
// whatever subfolder name this program uses; not made, empty when unknown.
std::string KelvaneUserFolder();

// The per-user writable folder (not made), without a trailing downloader folder, then "data/temp".
bool GetKelvaneDataTempDirectory(char* buffer, int size);

// The part of path before its (level + 1)-th '/', the whole path for the last
// level; false for an empty part, one that does not fit, or bad arguments.
bool GetDirectoryLevel(const char* path, int level, char* buffer, int size);

// Makes the folder and every missing one above it (one trailing '/' ignored).
// 0 only when a single mkdir made it; -1 otherwise, also when it already existed.
int MakeDirectory(const char* path);
