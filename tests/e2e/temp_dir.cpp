/*
 * Gives each object its own directory from mkdtemp, passes file contents through binary streams so
 * no byte is translated, and deletes the tree on destruction.
 */
#include "e2e/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zentilo::e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentilo-e2e-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern must be writable and afterwards holds
    // the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write " + file(name).string());
}

std::string TempDir::readFile(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file(name).string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zentilo::e2e
