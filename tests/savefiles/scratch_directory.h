#pragma once
// A fresh directory that a test works in: made under the system's temporary
// folder and entered, so that the program's files in "the current directory"
// land there; on leaving, the old working directory comes back and the
// directory goes with everything in it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zentilo::testing {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory() { leave(); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Back to the old working directory, removing this one; done once.
    void leave();

    const std::filesystem::path& path() const { return path_; }
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;
    bool exists(std::string_view name) const;
    // The names in the directory, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool entered_ = false;
};

}  // namespace zentilo::testing
