#pragma once
// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes: the working directory of a program
// under test, so that its files never meet another test's.
#include <filesystem>
#include <string>
#include <string_view>

namespace zentilo::e2e {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    // Whole files as bytes; readFile throws when the file cannot be read.
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;
    bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

private:
    std::filesystem::path path_;
};

}  // namespace zentilo::e2e
