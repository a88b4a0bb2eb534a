#pragma once
// The files the program makes for its own use in a user's folder must not outlive the process, even one killed
// outright. A new file is made unnamed (O_TMPFILE) and gets its name only when whole; where the file system has no
// unnamed files, or one could never get its name (no /proc, and no linking by descriptor for this process), it has a
// name that tells which process made it (host, boot, process id and start time), and a later write into that folder
// removes those whose process is gone. Everything here but RemoveStaleIn works on fixed
// buffers and allocates nothing, so that putting files back after memory ran out can use it.
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace NewFileInFolder {

constexpr int kNameSize = 4096;

// A new file being made in a folder.
struct CFile
{
    // Open for reading and writing. A writer writes through it (or a duplicate of it), never by a name that another
    // process could have turned into a link meanwhile.
    int fd = -1;
    char name[kNameSize] = {}; // a named one's name; empty for an unnamed one, or once it is in place
    bool unnamed = false;

    bool IsUnnamed() const { return unnamed; }
    // Closes it; a named one not yet in place goes.
    void Discard();
};

// Makes an empty file (mode 0600) in folder: unnamed where the file system allows and the file can be given a name
// later (LinkOpenFile), else named with this process's mark. False with errno set. Call with the stopping signals
// held when a named one must never be left behind.
bool Create(const char* folder, CFile& file);

enum class Placing
{
    PLACED,
    FAILED,     // errno says why; the file is as it was
    NAME_TAKEN, // target holds another process's file, put under the name renamed or over target meanwhile
};

// Gives the whole file the name target, replacing what target names: an unnamed file is linked there, through a
// fresh marked name renamed over target when the name is taken; a named one is renamed, only while its marked name
// still holds it. Then target must hold the file itself. The file stays open.
Placing PutInPlace(CFile& file, const char* target);

// Makes something under a fresh marked name of this process in folder: make(name, context) is called with the name
// (its six letters chosen anew each time) until it succeeds or fails otherwise than with EEXIST. False with errno
// set; name then holds nothing of it.
bool MakeUnderFreshName(const char* folder, char (&name)[kNameSize], int (*make)(const char* name, const void* context),
                        const void* context);

// Gives the open file fd the name to (which must hold nothing): through the descriptor itself where the system lets
// this process do so, else through /proc/self/fd/N. 0, or -1 with errno set (ENOENT where neither way reaches it).
int LinkOpenFile(int fd, const char* to);

// Links the open file fd under a fresh marked name of folder (name), as LinkOpenFile does. False with errno set.
bool LinkUnderFreshName(int fd, const char* folder, char (&name)[kNameSize]);

// Writes the name "<folder>/.orv-<mark>-XXXXXX.part" of a marked file of this process with its last six letters
// still to choose (as mkstemps takes it). False when it would not fit.
bool MarkedName(const char* folder, char (&name)[kNameSize]);

// This process's mark, or that of the running process pid ("<host>-<boot>-<pid>-<start>"); empty when pid runs
// no more. A boot or start time that cannot be read (no /proc, or another namespace's) is 0.
QByteArray MarkOf(pid_t pid);

// Whether name (a file name without its folder) is a marked file of a process that is gone: made on this host in an
// earlier boot, or by a process id that runs no more or now runs a process started at another time. A file of a
// live process, of another host (a shared folder) or another namespace of process ids (a container), or named
// otherwise, is not; nor is any where this process cannot tell its own namespace (no /proc, before Linux 6.11).
// Start times are read only from a /proc of this process's own namespace of ids: where it has none (no /proc, or
// another namespace's), they are not known, and a mark goes only once its process id runs no more.
bool MadeByProcessGone(const char* name);

// The folder of path ("." when it names none), cut to fit.
void FolderOf(const char* path, char (&folder)[kNameSize]);

// Copies every byte of from (from its start, whatever its offset) to the end of to, going on after short writes.
// False with errno set.
bool CopyAll(int from, int to);

// Raises the soft limit of open descriptors to the hard one, for a process that keeps many files open; false when it
// cannot be raised.
bool RaiseDescriptorLimit();

// Removes from folder the marked files of processes that are gone, the first time this process writes there.
void RemoveStaleIn(const QString& folder);

} // namespace NewFileInFolder
