// deps: kelvane_foundation
// The code-and-name table's readers on any file: the text forms, with a save
// and reload that must give the same codes, and the binary forms.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/name_table.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The process id keeps fuzzers running side by side from writing over each other's files.
std::string TempPath(const char* stem)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/" + stem + "." + std::to_string(getpid());
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty input still makes an empty file. The file is closed even after a short write, and a
    // failed close counts as failure because buffered bytes may be lost there.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void CheckRecords(const CNameTable& table)
{
    for (int i = 0; i < table.GetNumRecs(); ++i) {
        Check(std::strlen(table.GetCode(i)) <= CNameTable::kMaxCode);
        Check(std::strlen(table.GetName(i)) <= CNameTable::kMaxName);
        // With duplicate codes the search may answer an earlier row than i, but not a later one.
        Check(table.FindCode(table.GetCode(i)) <= i);
    }
}

void RoundTrip(const CNameTable& table, const std::string& path)
{
    if (table.SaveCodeNameText(path.c_str()) == 0)
        return;
    CNameTable again;
    again.LoadCodeNameText(path.c_str());
    for (int i = 0; i < table.GetNumRecs(); ++i) {
        // Lines under 5 characters and ';' lines are skipped by the reader.
        const char* code = table.GetCode(i);
        // Code "A" with name "B" counts 1 + 1 + 2 = 4 and may be missing after the reload; "AB"
        // with "C" counts 5 and must be found, unless the code starts with ';'.
        const bool readable = std::strlen(code) + std::strlen(table.GetName(i)) + 2 >= 5 && code[0] != ';';
        Check(!*code || !readable || again.FindCode(code) >= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = TempPath("fuzz_name_table.in");
    const std::string output = TempPath("fuzz_name_table.out");
    if (!WriteFile(input, data, size))
        return 0;
    CNameTable table;
    table.LoadCodeNameText(input.c_str());
    CheckRecords(table);
    RoundTrip(table, output);
    // Merges the same file the table was just loaded from, so its codes meet their own duplicates.
    table.MergeCodeNameText(input.c_str());
    CheckRecords(table);
    table.LoadNameCodeText(input.c_str());
    CheckRecords(table);
    table.LoadCsvWithHeader(input.c_str());
    CheckRecords(table);
    table.LoadBinaryFile(input.c_str());
    CheckRecords(table);
    if (std::FILE* file = std::fopen(input.c_str(), "rb")) {
        for (int (CNameTable::*read)(std::FILE*) :
            { &CNameTable::ReadBinary, &CNameTable::ReadBinaryPadded, &CNameTable::ReadBinaryFields }) {
            // Each reader leaves the file wherever it stopped, so the next must be sent back to
            // the start to see the whole input.
            std::rewind(file);
            (table.*read)(file);
            CheckRecords(table);
            // Whatever a reader left, even after damaged input, the table must still take a record
            // and keep its limits.
            table.AddOrUpdate("FUZZ", "Added after reading");
            CheckRecords(table);
        }
        std::fclose(file);
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
