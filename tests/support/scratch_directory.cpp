/*
 * Makes a uniquely named directory, optionally makes it the working directory, and undoes both in
 * leave(), which the destructor also calls. The file helpers work on paths under path_, so they do
 * not depend on the working directory.
 */
#include "support/scratch_directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zentilo::testing {

ScratchDirectory::ScratchDirectory(Enter enter, Medium medium) {
    std::error_code ignored;
    const std::filesystem::path memory = "/dev/shm";
    // Memory is used only when asked for and when /dev/shm is a directory this process may write;
    // otherwise the temporary folder serves.
    const bool inMemory = medium == Medium::memory && std::filesystem::is_directory(memory, ignored) &&
                          ::access(memory.c_str(), W_OK) == 0;
    std::string pattern =
        ((inMemory ? memory : std::filesystem::temp_directory_path()) / "zentilo-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
    if (enter == Enter::yes) {
        // Must be read before the change of directory, since leave() goes back to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        entered_ = true;
    }
}

void ScratchDirectory::leave() {
    // Makes a second call, such as the destructor's after an explicit leave(), do nothing.
    if (removed_) return;
    removed_ = true;
    std::error_code ignored;
    // Steps out before the directory is removed, so the process is not left in a deleted one.
    // Errors are ignored because this runs in the destructor, where an exception would end the
    // process.
    if (entered_) std::filesystem::current_path(previous_, ignored);
    entered_ = false;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file(name).string());
}

std::string ScratchDirectory::readFile(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file(name).string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
    // The directory iterator gives names in no fixed order.
    std::sort(found.begin(), found.end());
    return found;
}

std::map<std::string, std::string> ScratchDirectory::contents() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
        std::string name = entry.path().lexically_relative(path_).string();
        // Links are tested first because the directory and regular-file tests follow them; a link
        // to a file would otherwise be listed with its target's bytes.
        if (entry.is_symlink()) {
            found[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            found[name] = "<directory>";
        } else if (entry.is_regular_file()) {
            found[name] = readFile(name);
        } else {
            // Such an entry is not opened, since reading a FIFO, for one, could block the test.
            found[name] = "<special>";
        }
    }
    return found;
}

}  // namespace zentilo::testing
