// Runs a fuzz target once over each given file, and over every file of each
// given folder, so that the seeds of a fuzz target run as a regression test
// in builds without libFuzzer.

#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& argument) {
    if (!fs::is_directory(argument)) {
        return {argument};
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool runOne(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::cerr << "cannot read " << file << '\n';
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream),
                                  std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        for (const fs::path& file : inputsOf(argument)) {
            if (!runOne(file)) {
                return EXIT_FAILURE;
            }
            ++runs;
        }
    }
    std::cout << "ran " << runs << " inputs\n";
    // A target without inputs tests nothing: that is a mistake in its registration.
    return runs > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
