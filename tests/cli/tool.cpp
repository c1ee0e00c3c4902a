/*
 * Starts a program with pipes on its three standard streams, feeds it input, and gathers its two
 * outputs and its exit status; the tool and shell runs both go through this one path. The other
 * half turns the bytes of PNG and PBM files into 8-bit grey images in memory, with an empty
 * optional for a file that cannot be taken. The working directory is switched for the whole
 * process while a child starts, so runs must not overlap across threads.
 */
#include "cli/tool.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ecc200::test {

namespace {

// Feeds input to fd `in` while reading `out` and `err` to their end.
void Exchange(int in, int out, int err, const std::string& input, ToolRun& run)
{
    std::size_t written = 0;
    // Closing at once gives a child that reads standard input its end of file instead of a wait
    // that never ends.
    if (input.empty()) {
        close(in);
        in = -1;
    }
    // Output pipes not yet at their end. The loop goes on until both are closed and the input is
    // dealt with.
    int open = 2;
    while (open > 0 || in >= 0) {
        // poll skips a negative descriptor and clears its revents, so a closed pipe can keep its
        // slot: 0 is out, 1 is err, 2 is in.
        pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
        poll(fds, 3, -1);
        for (int k = 0; k < 2; ++k) {
            // POLLHUP may come without POLLIN when the child has closed its end; the read then
            // returns 0, which is what ends this stream.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[k].fd);
                (k == 0 ? out : err) = -1;
                --open;
            } else {
                (k == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
        // A child that stops reading shows up as POLLERR or POLLHUP. The write then fails and the
        // pipe is closed below, which relies on SIGPIPE being ignored by Spawn.
        if (in >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in, input.data() + written, input.size() - written);
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n <= 0 || written == input.size()) {
                close(in);
                in = -1;
            }
        }
    }
}

// argv[0] must be a path, since posix_spawn does not search PATH. A run that never started keeps
// the status -1, which no exit status can equal.
ToolRun Spawn(std::vector<std::string> argv, const std::string& input, const std::filesystem::path& cwd)
{
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err))
        return {};
    // The child carries these out in order: first the pipe ends become 0, 1 and 2, then the six
    // originals are closed. Were in[1] left open there, the child would hold the write end of its
    // own input and never see it end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // The pointers go into argv's own strings, so argv must not change before the spawn.
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    const auto old = std::filesystem::current_path();
    // The child inherits the directory in force at the spawn, so it is set just before and put
    // back just after, whether or not the spawn worked.
    if (!cwd.empty())
        std::filesystem::current_path(cwd);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    if (!cwd.empty())
        std::filesystem::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of these ends. With out[1] or err[1] still open here, Exchange
    // would never see the end of that output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN); // a tool that stops reading must not kill the test
    ToolRun run;
    if (spawned != 0) {
        for (int fd : {in[1], out[0], err[0]})
            close(fd);
        return run;
    }
    Exchange(in[1], out[0], err[0], input, run);
    int status = 0;
    // Waited for only after Exchange has drained the outputs, as a child blocked on a full pipe
    // would never exit. A child killed by signal 9 gives 137.
    if (waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input, const std::filesystem::path& cwd)
{
    std::vector<std::string> argv{ECC200_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(argv, input, cwd);
}

ToolRun RunShell(const std::string& script, const std::filesystem::path& cwd)
{
    // ECC200 is set as a plain variable of this shell, ahead of the script on the same line.
    return Spawn({"/bin/sh", "-c", "ECC200='" ECC200_TOOL "'; " + script}, "", cwd);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Rows(std::string_view data)
{
    const auto symbol = encode(data);
    std::string out;
    // The pattern is one string, row after row: with 10 columns, row 2 is the 10 characters from
    // 20. The last row ends in a newline too.
    for (int r = 0; r < symbol->rows; ++r)
        out += std::string(symbol->bitPattern().substr(static_cast<std::size_t>(r * symbol->cols),
                                                       static_cast<std::size_t>(symbol->cols))) +
               "\n";
    return out;
}

TempDir::TempDir()
{
    std::random_device random;
    // Process id and random number together keep test processes running side by side out of each
    // other's directories.
    path_ = std::filesystem::temp_directory_path() /
            ("ecc200-cli-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        out.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Refers to the file's bytes without owning them, so the string must outlive the read.
struct PngSource {
    const std::string& bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t size)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in DecodeInto, so the copy never runs
    // past the end.
    if (source->bytes.size() - source->at < size)
        png_error(png, "truncated");
    std::memcpy(data, source->bytes.data() + source->at, size);
    source->at += size;
}

// Every C++ object lives in DecodePng; the jump skips none.
bool DecodeInto(png_structp png, png_infop info, PngSource* source, PngImage* out)
{
    // Returns 0 when first called and nonzero when libpng jumps back on an error. Whatever was
    // filled in by then is dropped by DecodePng.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadFromMemory);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_GRAY)
        return false;
    // Taken before the expansion below, so that it is the depth stored in the file.
    out->bitDepth = png_get_bit_depth(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        out->pixelsPerMetreX = x;
        out->pixelsPerMetreY = y;
    }
    png_set_expand_gray_1_2_4_to_8(png);
    png_read_update_info(png, info);
    out->image.width = static_cast<int>(png_get_image_width(png, info));
    out->image.height = static_cast<int>(png_get_image_height(png, info));
    out->image.pixels.resize(static_cast<std::size_t>(out->image.width) * out->image.height);
    for (int r = 0; r < out->image.height; ++r)
        png_read_row(png, out->image.pixels.data() + static_cast<std::size_t>(r) * out->image.width, nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::optional<PngImage> DecodePng(const std::string& bytes)
{
    PngImage image;
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = DecodeInto(png, info, &source, &image);
    // Reached after a libpng error as well, since DecodeInto turns the jump into an ordinary
    // return.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return std::nullopt;
    return image;
}

std::optional<GreyImage> DecodeAnyPng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_GRAY; // alpha composed over the background below
    GreyImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<GreyImage> DecodePbm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    GreyImage image;
    if (!(in >> magic >> image.width >> image.height) || (magic != "P1" && magic != "P4"))
        return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    image.pixels.reserve(count);
    if (magic == "P1") {
        char c;
        // Reading a char with >> skips white space, so the digits may stand together or apart.
        while (image.pixels.size() < count && in >> c)
            image.pixels.push_back(c == '1' ? 0 : 255);
    } else {
        in.get(); // the one white-space byte after the height
        const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 7) / 8;
        std::string row(rowBytes, '\0');
        // Each row starts on a new byte, highest bit first: a width of 10 takes 2 bytes, and x = 9
        // is bit 6 of the second.
        for (int y = 0; y < image.height && in.read(row.data(), static_cast<std::streamsize>(rowBytes)); ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels.push_back((static_cast<unsigned char>(row[x / 8]) >> (7 - x % 8)) & 1 ? 0 : 255);
    }
    // After trailing white space the input must be at its end, so surplus data is refused just as
    // missing pixels are.
    if (image.pixels.size() != count || (in >> std::ws, !in.eof()))
        return std::nullopt;
    return image;
}

} // namespace ecc200::test
