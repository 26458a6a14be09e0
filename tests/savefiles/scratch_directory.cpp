/*
 * Construction creates a uniquely named directory and makes it the working directory of the whole
 * process, remembering the old one for leave(). The file helpers join names to the stored path, so
 * they reach the directory whatever the current one is.
 */
#include "savefiles/scratch_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zentilo::testing {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentilo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    // mkdtemp has by now replaced the six X characters in the string's own buffer, so pattern
    // holds the real name.
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    entered_ = true;
}

void ScratchDirectory::leave() {
    if (!entered_) return;
    entered_ = false;
    std::error_code ignored;
    // Step out before removing, so that the process is not left standing in a deleted directory.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string ScratchDirectory::readFile(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return "<missing " + std::string(name) + ">";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
    // directory_iterator gives no fixed order, so sorting lets tests compare whole lists.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace zentilo::testing
