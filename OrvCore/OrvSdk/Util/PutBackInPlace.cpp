#include "Util/PutBackInPlace.h"
#include "Util/NewFileInFolder.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace PutBackInPlace {
namespace {

// Each round of giving a name back answers one more run that wrote there within the same few system calls.
constexpr int kRounds = 8;

// A flag the file system does not know is EINVAL (ENOSYS without the call at all): it cannot do the step.
COutcome Failed(int error)
{
    return {COutcome::FAILED, error == EINVAL || error == ENOSYS ? EOPNOTSUPP : error};
}

// An exchange took out, into fresh, a file another run put under path (out), and put this source's (ours) there:
// the name goes back to the newest of the other runs' files and ours goes, each step an exchange again. A run that
// wrote under the name between two exchanges makes its file the newest, and the file it replaced the one that is
// left under fresh (it is no file of this source's, so it is not removed: the next run into the folder does that).
void GiveBack(const char* fresh, const char* path, const FileIdentity& ours, std::optional<FileIdentity> out)
{
    std::optional<FileIdentity> displaced = ours; // what must come off the name
    for (int round = 0; round < kRounds; ++round) {
        if (RenameWith(fresh, path, RENAME_EXCHANGE) != 0) {
            // The name was emptied meanwhile: the file taken out goes back to it only while it is empty.
            if (errno == ENOENT)
                RenameWith(fresh, path, RENAME_NOREPLACE);
            return;
        }
        const std::optional<FileIdentity> came = FileIdentity::OfEntry(fresh);
        if (came == displaced) {
            if (came == ours)
                ::unlink(fresh);
            return;
        }
        displaced = out;
        out = came;
    }
}

int MoveAway(const char* name, const void* path)
{
    return RenameWith(static_cast<const char*>(path), name, RENAME_NOREPLACE);
}

} // namespace

int RenameWith(const char* from, const char* to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

COutcome Replace(const char* fresh, const char* path, const std::optional<FileIdentity>& left)
{
    const std::optional<FileIdentity> ours = FileIdentity::OfEntry(fresh);
    if (!ours)
        return Failed(errno);
    if (!left) {
        if (RenameWith(fresh, path, RENAME_NOREPLACE) == 0)
            return {COutcome::PUT_BACK};
        const int error = errno;
        ::unlink(fresh);
        return error == EEXIST ? COutcome{COutcome::TAKEN} : Failed(error);
    }
    if (RenameWith(fresh, path, RENAME_EXCHANGE) != 0) {
        const int error = errno;
        ::unlink(fresh);
        // Nothing under the name: another run took the source's file away, and the name stays empty.
        return error == ENOENT ? COutcome{COutcome::TAKEN} : Failed(error);
    }
    const std::optional<FileIdentity> out = FileIdentity::OfEntry(fresh);
    if (out == left) {
        ::unlink(fresh);
        return {COutcome::PUT_BACK};
    }
    GiveBack(fresh, path, *ours, out);
    return {COutcome::TAKEN};
}

COutcome Remove(const char* path, const FileIdentity& left)
{
    char folder[NewFileInFolder::kNameSize];
    NewFileInFolder::FolderOf(path, folder);
    char away[NewFileInFolder::kNameSize];
    if (!NewFileInFolder::MakeUnderFreshName(folder, away, MoveAway, path))
        return errno == ENOENT ? COutcome{COutcome::PUT_BACK} : Failed(errno);
    if (FileIdentity::OfEntry(away) == left) {
        ::unlink(away);
        return {COutcome::PUT_BACK};
    }
    // Another run's file came away: it goes back to its name, unless a newer one has taken the name meanwhile.
    RenameWith(away, path, RENAME_NOREPLACE);
    return {COutcome::TAKEN};
}

} // namespace PutBackInPlace
