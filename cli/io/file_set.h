// Files that appear under their names together or not at all: the symbols
// of a structured append set, which a reader would otherwise join with the
// parts of an older set of the same file identification and count.
//
// add(path): an OutputFile (cli/io/atomic_file.h) for the next file, whose
// sink the caller fills. commit(): every file made whole under a temporary
// name beside its target first (nothing under the targets' names changes if
// one of them fails); then each linked in, a new name made, an old file
// replaced (the old one kept under a temporary name until all are in, so
// that it can be put back); should any of that fail, the names made are
// removed and the old files put back, and Failure(Io) names the file. Without
// commit() nothing is left behind. A file written in place (a device, a pipe)
// is written as it comes and cannot be taken back.
#pragma once

#include "cli/io/atomic_file.h"

#include <memory>
#include <string>
#include <vector>

namespace ecc200::cli {

class FileSet {
  public:
    FileSet() = default;
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    Sink& add(const std::string& path);
    void commit();

  private:
    std::vector<std::unique_ptr<OutputFile>> files_;
    std::vector<std::string> staged_; // temporary names, removed unless linked in
};

} // namespace ecc200::cli
