#pragma once
// A scratch folder for fuzz targets and benchmarks of the main program, holding the
// private registry: the settings object reads the registry while the program
// starts, so the folder is made before any static object. Include in one file.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Plain storage: it must outlive every destructor that runs at exit.
char scratchFolder[64];

__attribute__((constructor(101))) void UsePrivateRegistry()
{
    std::snprintf(scratchFolder, sizeof scratchFolder, "/tmp/kelvane_fuzz_XXXXXX");
    if (!mkdtemp(scratchFolder)) {
        scratchFolder[0] = '\0';
        return;
    }
    setenv("KELVANE_REGISTRY", (std::string(scratchFolder) + "/registry.sqlite").c_str(), 1);
    setenv("XDG_CONFIG_HOME", scratchFolder, 1);
}

// Writes a fuzz input as a file of the scratch folder; its path, empty when it could not be written.
[[maybe_unused]] std::string WriteScratchFile(const char* name, const unsigned char* data, size_t size)
{
    const std::string path = std::string(scratchFolder) + "/" + name;
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return std::string();
    if (size > 0)
        std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    return path;
}

__attribute__((destructor)) void RemoveScratchFolder()
{
    if (scratchFolder[0] != '\0') {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder, ignored);
    }
}

} // namespace
