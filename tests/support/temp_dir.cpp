/*
 * Gives each TempDir a new folder of its own, removed with its contents on destruction, and reads
 * and writes whole files byte for byte.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

TempDir::TempDir() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        _path = base / ("zuva-test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        // False means that the name already exists, so another random number is drawn.
        if (std::filesystem::create_directory(_path)) break;
    }
}

TempDir::~TempDir() {
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}
