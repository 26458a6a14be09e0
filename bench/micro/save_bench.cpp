// What a save costs: the whole save set written into a directory on the
// disk (ext4 here), as the program saves on quitting, and read back as
// Lataa reads it. Time per save, and the file calls each makes, counted
// through the program's file-call seam (each is one system call; listing
// the directory is a few).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/file_calls.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "sim/world.h"

namespace {

using namespace zentilo;

// The system's calls, counted.
class CountingCalls : public FileCalls {
public:
    long calls = 0;
    long flushes = 0;

    int open(const char* path, int flags, mode_t mode) override { return ++calls, FileCalls::open(path, flags, mode); }
    ssize_t read(int fd, void* buffer, std::size_t size) override { return ++calls, FileCalls::read(fd, buffer, size); }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        return ++calls, FileCalls::write(fd, buffer, size);
    }
    int fchmod(int fd, mode_t mode) override { return ++calls, FileCalls::fchmod(fd, mode); }
    int fsync(int fd) override { return ++calls, ++flushes, FileCalls::fsync(fd); }
    int close(int fd) override { return ++calls, FileCalls::close(fd); }
    int rename(const char* from, const char* to) override { return ++calls, FileCalls::rename(from, to); }
    int unlink(const char* path) override { return ++calls, FileCalls::unlink(path); }
    int ftruncate(int fd, off_t length) override { return ++calls, FileCalls::ftruncate(fd, length); }
    int link(const char* from, const char* to) override { return ++calls, FileCalls::link(from, to); }
    int stat(const char* path, struct stat* info) override { return ++calls, FileCalls::stat(path, info); }
    int lstat(const char* path, struct stat* info) override { return ++calls, FileCalls::lstat(path, info); }
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override {
        return ++calls, FileCalls::readlink(path, buffer, size);
    }
    int access(const char* path, int mode) override { return ++calls, FileCalls::access(path, mode); }
    int fstat(int fd, struct stat* info) override { return ++calls, FileCalls::fstat(fd, info); }
    int flock(int fd, int operation) override { return ++calls, FileCalls::flock(fd, operation); }
    DIR* opendir(const char* path) override { return ++calls, FileCalls::opendir(path); }
    struct dirent* readdir(DIR* directory) override { return ++calls, FileCalls::readdir(directory); }
    int closedir(DIR* directory) override { return ++calls, FileCalls::closedir(directory); }
};

// A fresh directory entered for the benchmark, left and removed after it.
class BenchDirectory {
public:
    BenchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentilo-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~BenchDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_, path_;
};

Game savedGame() {
    Game game;
    initWorld(game);
    setDefaultSettings(game.settings);
    for (std::size_t i = 0; i < game.liveField.cells.size(); ++i) game.liveField.cells[i] = 1 + i % 5;
    game.state.generation = 1234;
    return game;
}

void report(benchmark::State& state, const CountingCalls& calls) {
    auto perSave = [&](long count) { return static_cast<double>(count) / static_cast<double>(state.iterations()); };
    state.counters["calls"] = perSave(calls.calls);
    state.counters["fsyncs"] = perSave(calls.flushes);
}

// A save over the set the previous one left: the rename path.
void BM_SaveOverASet(benchmark::State& state) {
    BenchDirectory directory;
    const Game game = savedGame();
    FileCalls system;
    PosixSaveStore(system).save(game);
    CountingCalls calls;
    for (auto _ : state) PosixSaveStore(calls).save(game);
    report(state, calls);
}
BENCHMARK(BM_SaveOverASet)->Unit(benchmark::kMillisecond);

void BM_LoadASet(benchmark::State& state) {
    BenchDirectory directory;
    FileCalls system;
    PosixSaveStore(system).save(savedGame());
    CountingCalls calls;
    for (auto _ : state) {
        Game game;
        PosixSaveStore(calls).load(game);
        benchmark::DoNotOptimize(game);
    }
    report(state, calls);
}
BENCHMARK(BM_LoadASet)->Unit(benchmark::kMicrosecond);

}  // namespace
