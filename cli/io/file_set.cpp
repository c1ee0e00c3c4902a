#include "cli/io/file_set.h"

#include "cli/failure.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

// A target linked in: its old file's temporary name, empty when the name is new.
struct Linked {
    std::string target;
    std::string old;
};

// The targets as they were, the last linked first.
void Undo(const std::vector<Linked>& linked) noexcept
{
    for (auto it = linked.rbegin(); it != linked.rend(); ++it) {
        if (it->old.empty()) {
            ::unlink(it->target.c_str());
            continue;
        }
        ::rename(it->old.c_str(), it->target.c_str());
        ::unlink(it->old.c_str()); // still there when both names were one file
    }
}

// One staged file under its target's name. A new name is made by a link,
// which fails should the name appear meanwhile; an old file gets a second
// name before the new one takes its own, to be put back from. Where the file
// system has no links, renames do it (a new name, or an old file set aside).
void Link(const std::string& staged, const std::string& target, std::vector<Linked>& linked)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (::link(staged.c_str(), target.c_str()) == 0)
            ::unlink(staged.c_str());
        else if (errno != EPERM || ::rename(staged.c_str(), target.c_str()) != 0)
            ThrowIo("write", target, errno);
        linked.push_back({target, {}});
        return;
    }
    const std::string old = TemporaryName(target);
    if (::link(target.c_str(), old.c_str()) != 0 &&
        (errno != EPERM || !S_ISREG(st.st_mode) || ::rename(target.c_str(), old.c_str()) != 0))
        ThrowIo("write", target, errno);
    linked.push_back({target, old});
    if (::rename(staged.c_str(), target.c_str()) != 0)
        ThrowIo("write", target, errno);
}

} // namespace

FileSet::~FileSet()
{
    for (const std::string& name : staged_)
        if (!name.empty())
            ::unlink(name.c_str());
}

Sink& FileSet::add(const std::string& path)
{
    files_.push_back(std::make_unique<OutputFile>(path));
    return files_.back()->sink();
}

void FileSet::commit()
{
    for (const auto& file : files_)
        staged_.push_back(file->stage());
    std::vector<Linked> linked;
    linked.reserve(files_.size());
    try {
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (!staged_[i].empty())
                Link(staged_[i], files_[i]->target(), linked);
    } catch (...) {
        Undo(linked);
        throw;
    }
    for (const Linked& l : linked)
        if (!l.old.empty())
            ::unlink(l.old.c_str());
    staged_.clear();
}

} // namespace ecc200::cli
