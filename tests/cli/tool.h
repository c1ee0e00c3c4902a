// Running the built ecc200 tool as a user would, and reading what it wrote.
#pragma once

#include "support/test_support.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::test {

struct ToolRun {
    int status = -1; // exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs the tool with args in directory cwd (empty: the current one), with
// input on its standard input and both outputs captured.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                const std::filesystem::path& cwd = {});
// The same through /bin/sh, for what needs the shell (ulimit, redirection);
// the tool is $ECC200.
ToolRun RunShell(const std::string& script, const std::filesystem::path& cwd = {});

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// What the txt format holds for `data` (default options): the rows of 0/1.
std::string Rows(std::string_view data);

// A fresh empty directory, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> names() const; // sorted, hidden files included

  private:
    std::filesystem::path path_;
};

struct PngImage {
    GreyImage image; // expanded to 8-bit grey
    int bitDepth = 0;
    unsigned pixelsPerMetreX = 0, pixelsPerMetreY = 0;
};
std::optional<PngImage> DecodePng(const std::string& bytes);

// Any PNG (grey, palette, RGB, with or without alpha) to 8-bit grey, alpha
// composed over white, as a reader sees a label.
std::optional<GreyImage> DecodeAnyPng(const std::string& bytes);

// P1 or P4 to 8-bit grey (0 black, 255 white).
std::optional<GreyImage> DecodePbm(const std::string& bytes);

} // namespace ecc200::test
