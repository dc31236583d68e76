// Runs a fuzz target over seed files (or folders of them) without libFuzzer,
// so that the ordinary and sanitizer builds replay every seed as a test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    count += RunFile(entry.path());
        } else if (std::filesystem::exists(arg)) {
            count += RunFile(arg);
        }
    }
    // Feed the empty input too: every parser must survive it.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d seed files\n", count);
    // A missing or empty seed folder would replay nothing and pass unnoticed.
    if (count == 0) {
        std::fprintf(stderr, "no seed files to replay\n");
        return 1;
    }
    return 0;
}
