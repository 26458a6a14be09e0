#pragma once
// A fresh directory for one test, made under the system's temporary folder
// and removed with everything in it when the object goes. A unit test
// enters it, so that the program's files in "the current directory" land
// there (the old working directory comes back on leaving); an end-to-end
// test starts the program in it instead.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zentilo::testing {

class ScratchDirectory {
public:
    enum class Enter { yes, no };
    // Under the temporary folder, or in memory (/dev/shm, where there is
    // one) for a test that makes and removes thousands of names and needs
    // no disk under them.
    enum class Medium { temporaryFolder, memory };

    explicit ScratchDirectory(Enter enter = Enter::yes, Medium medium = Medium::temporaryFolder);
    ~ScratchDirectory() { leave(); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Back to the old working directory where it was entered, and the
    // directory removed; done once.
    void leave();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    // Whole files as bytes; readFile throws when the file cannot be read.
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;
    bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }
    // The names in the directory, sorted.
    std::vector<std::string> names() const;
    // Every name under the directory, with the bytes of a file, "-> target"
    // for a symbolic link and "<directory>" for a directory.
    std::map<std::string, std::string> contents() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool entered_ = false;
    bool removed_ = false;
};

}  // namespace zentilo::testing
