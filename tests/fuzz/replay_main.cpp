// Runs a fuzz target's entry point once on every file below the folders (or files) named on the
// command line, so CI replays the corpus without libFuzzer. A missing folder is reported and
// skipped: the shared corpus is absent outside this workplace.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunOne(const std::filesystem::path& file, int& count) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_regular_file(root, ec)) {
            RunOne(root, count);
            continue;
        }
        if (!std::filesystem::is_directory(root, ec)) {
            std::cout << "replay: " << root.string() << " is absent, skipped\n";
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (entry.is_regular_file()) {
                RunOne(entry.path(), count);
            }
        }
    }
    std::cout << "replay: " << count << " inputs ran without a crash\n";
    return 0;
}
