// fs_floor: the file system's floor under a batch. Writes one file per size
// listed in SIZES (one byte count per line), named 1.EXT, 2.EXT, ... in DIR,
// as the tool's batch writes a new name (created under its name, O_CREAT |
// O_EXCL, its bytes in one write, closed) but with nothing encoded, on
// THREADS threads taking the files in turn. With "unnamed", as a single
// run writes a file instead: a new file without a name in the folder
// (O_TMPFILE), its bytes, linked into place. With "sync", the file
// system of DIR synced once after the last file (syncfs), inside the time, as
// the tool's batch ends. Prints the wall time in seconds.
// Usage: fs_floor DIR SIZES EXT THREADS [unnamed] [sync]
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool WriteNamed(const std::string& dir, const std::string& name, const std::vector<char>& bytes, std::size_t size)
{
    const int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), size) == static_cast<ssize_t>(size);
    return ::close(fd) == 0 && ok;
}

bool WriteUnnamed(const std::string& dir, const std::string& name, const std::vector<char>& bytes, std::size_t size)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), size) == static_cast<ssize_t>(size);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ok = ok && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (dir + "/" + name).c_str(), AT_SYMLINK_FOLLOW) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    bool unnamed = false;
    bool sync = false;
    for (int i = 5; i < argc; ++i) {
        const std::string word = argv[i];
        unnamed = unnamed || word == "unnamed";
        sync = sync || word == "sync";
    }
    if (argc < 5 || argc - 5 != int(unnamed) + int(sync)) {
        std::fprintf(stderr, "usage: fs_floor DIR SIZES EXT THREADS [unnamed] [sync]\n");
        return 2;
    }
    const auto writeOne = unnamed ? WriteUnnamed : WriteNamed;
    const std::string dir = argv[1];
    const std::string ext = argv[3];
    const int threads = std::stoi(argv[4]);
    std::vector<std::size_t> sizes;
    std::ifstream list(argv[2]);
    for (std::size_t s; list >> s;)
        sizes.push_back(s);
    std::size_t largest = 0;
    for (const std::size_t s : sizes)
        largest = std::max(largest, s);
    const std::vector<char> bytes(largest, 'x');
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < sizes.size();)
                if (!writeOne(dir, std::to_string(i + 1) + "." + ext, bytes, sizes[i]))
                    failed = true;
        });
    for (std::thread& w : workers)
        w.join();
    if (sync) {
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        failed = failed || folder < 0 || ::syncfs(folder) != 0;
        if (folder >= 0)
            ::close(folder);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (failed) {
        std::fprintf(stderr, "fs_floor: a file could not be written in %s\n", dir.c_str());
        return 1;
    }
    std::printf("%.4f\n", elapsed.count());
    return 0;
}
