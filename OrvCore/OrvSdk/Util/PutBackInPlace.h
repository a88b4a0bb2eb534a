#pragma once
// A file put back where a source left its own never takes the place of a file that another run put there since,
// however the two runs' steps interleave: a check of the name followed by a rename could replace a file written
// between the two. So the name changes in one step that takes whatever it holds at that moment (two names exchanged,
// or a rename that replaces nothing), and what came out is checked afterwards: another run's file goes back at once,
// by the same kind of step. Every step here is one of these two, so no file but this source's is ever unlinked or
// overwritten. Fixed buffers only: this runs when memory has run out.
#include "Util/FileIdentity.h"
#include <optional>

namespace PutBackInPlace {

struct COutcome
{
    enum Kind
    {
        PUT_BACK, // the name holds the file put back (or, for a removal, nothing)
        TAKEN,    // another run's file holds the name and keeps it; nothing of this source is left
        FAILED,   // nothing changed: error says why
    };
    Kind kind;
    int error = 0; // FAILED: the system's error; EOPNOTSUPP where the file system cannot change the name in one step
};

// The file under fresh (a marked name of this process, made for this) takes path's place where path still holds
// left, the file the source left there, or, with no left, where path holds nothing. fresh is used up: afterwards it
// holds nothing of this source's.
COutcome Replace(const char* fresh, const char* path, const std::optional<FileIdentity>& left);

// Removes the file the source left at path (left) where path still holds it; a name that holds nothing is as the
// source found it.
COutcome Remove(const char* path, const FileIdentity& left);

// rename with renameat2's flags (RENAME_EXCHANGE, RENAME_NOREPLACE): 0, or -1 with errno set.
int RenameWith(const char* from, const char* to, unsigned flags);

} // namespace PutBackInPlace
