#include "SafeFileWrite.h"
#include "Text/CLanguageResources.h"
#include "Util/FileIdentity.h"
#include "Util/NewFileInFolder.h"
#include "Util/PutBackInPlace.h"
#include "Util/StopSignals.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// A write may run inside another one (a callback that writes a file of its own): each has a slot for its
// temporary file's name, for the signal handler. Fixed buffers, since a handler may neither allocate nor lock;
// an empty slot holds no temporary file. An unnamed file needs none: it goes with the process. Writes nested deeper
// than this still remove their files on every way out, only not when a signal ends the run.
constexpr int kNestingSlots = 4;
char g_Temporaries[kNestingSlots][NewFileInFolder::kNameSize];
// Writes in progress in this module; the outermost one takes the stopping signals over and gives them back.
int g_Depth = 0;
StopSignals::CTakeover g_Signals;
// The innermost record of written files alive in this module, and where this module notes: its own place, or the
// program's once the program has handed that over.
CWrittenFiles* g_pOwnRecord = nullptr;
CWrittenFiles** g_ppRecords = &g_pOwnRecord;

void RemoveTemporariesAndStop(int signal)
{
    for (char* temporary : g_Temporaries) {
        if (temporary[0] != '\0')
            ::unlink(temporary);
        temporary[0] = '\0';
    }
    g_Signals.PassOn(signal);
}

// One write's new file, from before it exists until it is put in place or goes, whichever way the write ends (a
// failure, a callback that throws, a signal). The handlers are this module's only while a write is in progress: the
// program and every plug-in carry their own copy of this code, and a plug-in's copy goes when the plug-in is
// unloaded, so a handler left installed could be one whose code is gone.
class CTemporaryFile
{
public:
    // Call with the stopping signals held.
    CTemporaryFile() : m_Slot(g_Depth++)
    {
        if (m_Slot == 0)
            g_Signals.Take(RemoveTemporariesAndStop);
    }
    ~CTemporaryFile()
    {
        const StopSignals::CHeld hold;
        m_File.Discard();
        Placed();
        if (--g_Depth == 0)
            g_Signals.GiveBack();
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    NewFileInFolder::CFile& File() { return m_File; }
    // The file now exists: a named one is told to the handler. Call with the stopping signals held.
    void Record()
    {
        if (m_Slot < kNestingSlots && !m_File.IsUnnamed())
            std::memcpy(g_Temporaries[m_Slot], m_File.name, sizeof m_File.name);
    }
    // The file is in place: nothing is left to remove. Call with the stopping signals held.
    void Placed()
    {
        if (m_Slot < kNestingSlots)
            g_Temporaries[m_Slot][0] = '\0';
    }

private:
    int m_Slot;
    NewFileInFolder::CFile m_File;
};

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A save whose name came to hold another process's file; before the language file is read, the system's nearest
// words stand in.
QString NameTakenReason()
{
    const QString text =
        CLanguageResources::GetMessage(QStringLiteral("SafeFileWrite"), QStringLiteral("id_name_taken"));
    return text.isEmpty() ? SystemReason(EEXIST) : text;
}

// The file a write to path lands in: a symbolic link (or a chain of them) is followed to its target, so the
// link stays a link. A link to nothing names the file it would create.
QString WriteTarget(const QString& path)
{
    QString target = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return target;
        target = next;
    }
    return target;
}

// A new file is private when made; a replaced file keeps its own bits, a new one gets the usual ones.
mode_t ModeFor(bool replacing, const struct stat& old)
{
    if (replacing)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The old bytes of the regular file at path, copied into a new file of its folder that has no name (a named one
// loses its name at once): its descriptor, or -1 with the reason.
int KeptCopyOf(const QByteArray& path, QString& reason)
{
    char folder[NewFileInFolder::kNameSize];
    NewFileInFolder::FolderOf(path.constData(), folder);
    NewFileInFolder::CFile copy;
    {
        const StopSignals::CHeld hold;
        if (!NewFileInFolder::Create(folder, copy)) {
            reason = SystemReason(errno);
            return -1;
        }
        if (!copy.IsUnnamed())
            ::unlink(copy.name);
        copy.name[0] = '\0';
    }
    const int from = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (from >= 0 && NewFileInFolder::CopyAll(from, copy.fd)) {
        ::close(from);
        return copy.fd;
    }
    reason = SystemReason(errno);
    if (from >= 0)
        ::close(from);
    copy.Discard();
    return -1;
}

// A descriptor of the regular file at path, which keeps its bytes once the name goes; -1 with the reason.
int KeptOpen(const QByteArray& path, QString& reason)
{
    const int kept = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (kept < 0)
        reason = SystemReason(errno);
    return kept;
}

// The name a record notes a file by: absolute, so that a change of the current folder during the source never
// makes it another file, and clean, so that one file has one name.
QByteArray NotedName(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// What the name holds now; null when nothing.
const struct stat* Now(const QByteArray& path, struct stat& info)
{
    return ::lstat(path.constData(), &info) == 0 ? &info : nullptr;
}

} // namespace

// What the writes here tell the records alive.
struct CWrittenFilesNotes
{
    using CEntry = CWrittenFiles::CEntry;
    enum How
    {
        REPLACE,         // by putting another file in place
        CHANGE_IN_PLACE, // by writing into the file itself
        REMOVE,
    };

    static CEntry* Find(CWrittenFiles& record, const QByteArray& path)
    {
        for (CEntry& entry : record.m_Entries)
            if (entry.path == path)
                return &entry;
        return nullptr;
    }

    static void SetLeft(CEntry& entry, const struct stat* now)
    {
        entry.left = now ? std::optional<FileIdentity>(FileIdentity{uint64_t(now->st_dev), uint64_t(now->st_ino)})
                         : std::nullopt;
    }

    // Keeps what path holds before it changes how. False with the reason when it cannot be kept.
    static bool Keep(const QByteArray& path, How how, CEntry& entry, QString& reason)
    {
        struct stat old;
        if (::lstat(path.constData(), &old) != 0)
            return true;
        entry.mode = unsigned(old.st_mode);
        if (S_ISLNK(old.st_mode)) {
            char text[PATH_MAX];
            const ssize_t length = ::readlink(path.constData(), text, sizeof text);
            if (length < 0 || size_t(length) >= sizeof text) {
                reason = SystemReason(length < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            entry.kind = CEntry::KEPT_LINK;
            entry.linkText = QByteArray(text, qsizetype(length));
        } else if (S_ISREG(old.st_mode)) {
            // Each file kept holds a descriptor until the record ends, which the opens of later writes must not run
            // short of: a soft limit below the hard one goes before the first is kept.
            NewFileInFolder::RaiseDescriptorLimit();
            entry.kept = how == CHANGE_IN_PLACE ? KeptCopyOf(path, reason) : KeptOpen(path, reason);
            if (entry.kept < 0)
                return false;
            entry.kind = CEntry::KEPT_FILE;
        } else {
            entry.kind = CEntry::KEPT_NODE;
            entry.device = (unsigned long long)old.st_rdev;
        }
        // Changed in place, it stays the same file.
        SetLeft(entry, &old);
        return true;
    }

    // Before path (its links followed) changes: each record alive that has not yet noted it does, keeping the file
    // there now. False with the reason when it cannot be kept: the change must then not happen.
    static bool Before(const QByteArray& path, How how, QString& reason)
    {
        for (CWrittenFiles* record = *g_ppRecords; record; record = record->m_pOuter) {
            if (Find(*record, path))
                continue;
            // Room first: once the old file is kept, noting it must not fail.
            QList<CEntry>& entries = record->m_Entries;
            if (entries.capacity() == entries.size())
                entries.reserve(entries.size() * 2 + 8);
            CEntry entry{path, QByteArray(), CEntry::CREATED, false};
            if (!Keep(path, how, entry, reason))
                return false;
            entries.append(entry);
        }
        return true;
    }

    // path has changed and now holds now (null: nothing); allocates nothing, so it cannot fail once the change is
    // made.
    static void Changed(const QByteArray& path, const struct stat* now)
    {
        for (CWrittenFiles* record = *g_ppRecords; record; record = record->m_pOuter)
            if (CEntry* entry = Find(*record, path)) {
                entry->changed = true;
                SetLeft(*entry, now);
            }
    }

    static void CreatedFolder(const QByteArray& path)
    {
        for (CWrittenFiles* record = *g_ppRecords; record; record = record->m_pOuter)
            if (!Find(*record, path))
                record->m_Entries.append(CEntry{path, QByteArray(), CEntry::CREATED_FOLDER, true});
    }

    // The old bytes copied whole into file, through a descriptor of its own whose close is checked (a file system
    // may refuse the data only then), with the old permission bits. The system's error, or 0.
    static int CopyOldBytes(const CEntry& entry, const NewFileInFolder::CFile& file)
    {
        const int to = ::dup(file.fd);
        if (to < 0)
            return errno;
        int error = NewFileInFolder::CopyAll(entry.kept, to) ? 0 : errno;
        if (::close(to) != 0 && error == 0)
            error = errno;
        if (error == 0 && ::fchmod(file.fd, mode_t(entry.mode & 07777)) != 0)
            error = errno;
        return error;
    }

    // What the name is to hold again, made whole under a fresh marked name of its folder (fresh): the kept file
    // itself where it still has another name (a hard link of the user's, so both names stay one file), else a new
    // file with its bytes; a link or special file made again. The system's error, or 0.
    static int MakeOld(const CEntry& entry, char (&fresh)[NewFileInFolder::kNameSize])
    {
        char folder[NewFileInFolder::kNameSize];
        NewFileInFolder::FolderOf(entry.path.constData(), folder);
        if (entry.kind == CEntry::KEPT_LINK) {
            const auto symlink = [](const char* name, const void* text) {
                return ::symlink(static_cast<const char*>(text), name);
            };
            return NewFileInFolder::MakeUnderFreshName(folder, fresh, symlink, entry.linkText.constData()) ? 0 : errno;
        }
        if (entry.kind == CEntry::KEPT_NODE) {
            const auto node = [](const char* name, const void* made) {
                const CEntry& old = *static_cast<const CEntry*>(made);
                return ::mknod(name, mode_t(old.mode), dev_t(old.device));
            };
            return NewFileInFolder::MakeUnderFreshName(folder, fresh, node, &entry) ? 0 : errno;
        }
        struct stat kept;
        if (::fstat(entry.kept, &kept) == 0 && kept.st_nlink > 0
            && NewFileInFolder::LinkUnderFreshName(entry.kept, folder, fresh))
            return 0;
        NewFileInFolder::CFile file;
        if (!NewFileInFolder::Create(folder, file))
            return errno;
        int error = CopyOldBytes(entry, file);
        if (error == 0 && file.IsUnnamed() && !NewFileInFolder::LinkUnderFreshName(file.fd, folder, fresh))
            error = errno;
        if (error == 0 && !file.IsUnnamed()) {
            std::memcpy(fresh, file.name, sizeof fresh);
            file.name[0] = '\0';
        }
        file.Discard();
        return error;
    }

    // Puts entry back; allocates nothing. What the name holds decides only once it has changed (PutBackInPlace.h);
    // the look before only spares the work of a name already taken.
    static void PutBack(CWrittenFiles& record, CEntry& entry)
    {
        if (entry.kind == CEntry::CREATED_FOLDER) {
            ::rmdir(entry.path.constData());
            return;
        }
        if (!entry.changed)
            return;
        const std::optional<FileIdentity> held = FileIdentity::OfEntry(entry.path.constData());
        if (held != entry.left) {
            // Another writer's file now: it stays, and is said. Nothing where nothing was is as found.
            if (entry.kind != CEntry::CREATED || held)
                NotPutBack(entry, 0);
            return;
        }
        PutBackInPlace::COutcome outcome{PutBackInPlace::COutcome::PUT_BACK};
        std::optional<FileIdentity> now;
        switch (entry.kind) {
        case CEntry::CREATED:
            if (held)
                outcome = PutBackInPlace::Remove(entry.path.constData(), *held);
            break;
        case CEntry::KEPT_FILE:
        case CEntry::KEPT_LINK:
        case CEntry::KEPT_NODE: {
            char fresh[NewFileInFolder::kNameSize];
            if (const int error = MakeOld(entry, fresh)) {
                NotPutBack(entry, error);
                return;
            }
            now = FileIdentity::OfEntry(fresh);
            outcome = PutBackInPlace::Replace(fresh, entry.path.constData(), entry.left);
            break;
        }
        default:
            return;
        }
        if (outcome.kind != PutBackInPlace::COutcome::PUT_BACK) {
            NotPutBack(entry, outcome.kind == PutBackInPlace::COutcome::FAILED ? outcome.error : 0);
            return;
        }
        // The records around this one now find what was there before this one began.
        for (CWrittenFiles* outer = record.m_pOuter; outer; outer = outer->m_pOuter)
            if (CEntry* noted = Find(*outer, entry.path))
                noted->left = now;
    }

    static void NotPutBack(CEntry& entry, int error)
    {
        entry.kind = CEntry::NOT_PUT_BACK;
        entry.error = error;
    }
};

namespace {

// Lets write fill the file fd has open, through a duplicate of fd that is closed afterwards: its close is checked,
// for every close asks the file system to take the data (one may refuse it only then). False with the reason.
bool WriteThroughDuplicate(int fd, const std::function<bool(QFileDevice& file)>& write, QString& reason)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        reason = SystemReason(errno);
        return false;
    }
    // Unbuffered: every write reaches the file system at once, where its failure can say why.
    QFile file;
    if (!file.open(own, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(own);
        reason = file.errorString();
        return false;
    }
    errno = 0;
    bool written = write(file);
    const int error = errno;
    if (written)
        file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (!written)
        reason = error != 0 ? SystemReason(error) : QStringLiteral("the file could not be written");
    return written;
}

} // namespace

bool WriteFileSafely(const QString& path, const std::function<bool(QFileDevice& file)>& write, QString* reason)
{
    QString why;
    const auto fail = [&](const QString& text) {
        if (reason)
            *reason = text;
        return false;
    };
    if (path.isEmpty())
        return fail(SystemReason(ENOENT));
    const QString target = WriteTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old;
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return fail(SystemReason(EISDIR));
    const QString folder = QFileInfo(target).absolutePath();
    NewFileInFolder::RemoveStaleIn(folder);
    const QByteArray folderName = QFile::encodeName(folder);

    // A stop between creating a named file and recording its name would leave it behind.
    std::optional<StopSignals::CHeld> held(std::in_place);
    CTemporaryFile temporary;
    NewFileInFolder::CFile& file = temporary.File();
    if (!NewFileInFolder::Create(folderName.constData(), file))
        return fail(SystemReason(errno));
    temporary.Record();
    held.reset();

    // A marked name could be made a link by another process meanwhile: the writer never opens the file by a name.
    bool written = WriteThroughDuplicate(file.fd, write, why);
    if (written && ::fchmod(file.fd, ModeFor(replacing, old)) != 0) {
        why = SystemReason(errno);
        written = false;
    }
    const QByteArray notedName = NotedName(target);
    if (written && !CWrittenFilesNotes::Before(notedName, CWrittenFilesNotes::REPLACE, why))
        written = false;
    if (written) {
        const StopSignals::CHeld hold;
        const NewFileInFolder::Placing placing = NewFileInFolder::PutInPlace(file, targetName.constData());
        if (placing == NewFileInFolder::Placing::FAILED) {
            why = SystemReason(errno);
            written = false;
        } else {
            // The file has left its marked name. Where another process's file holds the name now, the records note
            // this write's file all the same: a put-back then finds the name holding another's, and leaves it.
            temporary.Placed();
            struct stat placed;
            if (::fstat(file.fd, &placed) != 0)
                std::memset(&placed, 0, sizeof placed);
            CWrittenFilesNotes::Changed(notedName, &placed);
        }
        if (placing == NewFileInFolder::Placing::NAME_TAKEN) {
            why = NameTakenReason();
            written = false;
        }
    }
    return written || fail(why);
}

CWrittenFiles** WrittenFilesPlace()
{
    return g_ppRecords;
}

void UseWrittenFilesPlace(CWrittenFiles** place)
{
    g_ppRecords = place ? place : &g_pOwnRecord;
}

CWrittenFiles::CWrittenFiles() : m_pOuter(*g_ppRecords), m_ppPlace(g_ppRecords)
{
    *m_ppPlace = this;
}

CWrittenFiles::~CWrittenFiles()
{
    for (const CEntry& entry : std::as_const(m_Entries))
        if (entry.kept >= 0)
            ::close(entry.kept);
    *m_ppPlace = m_pOuter;
}

QStringList CWrittenFiles::Paths() const
{
    QStringList paths;
    for (const CEntry& entry : m_Entries)
        if (entry.changed && entry.kind != CEntry::CREATED_FOLDER && entry.kind != CEntry::NOT_PUT_BACK)
            paths.append(QFile::decodeName(entry.path));
    return paths;
}

void CWrittenFiles::PutBack()
{
    const StopSignals::CHeld hold;
    // Not shared, so neither access detaches.
    CEntry* entries = m_Entries.data();
    for (qsizetype i = m_Entries.size() - 1; i >= 0; --i) {
        CWrittenFilesNotes::PutBack(*this, entries[i]);
        if (entries[i].kept >= 0)
            ::close(entries[i].kept);
        entries[i].kept = -1;
    }
    m_Entries.removeIf([](const CEntry& entry) { return entry.kind != CEntry::NOT_PUT_BACK; });
}

QList<CWrittenFiles::CNotPutBack> CWrittenFiles::NotPutBack() const
{
    QList<CNotPutBack> files;
    for (const CEntry& entry : m_Entries)
        if (entry.kind == CEntry::NOT_PUT_BACK)
            files.append(CNotPutBack{QFile::decodeName(entry.path),
                                     entry.error != 0 ? SystemReason(entry.error) : QString()});
    return files;
}

bool RemoveFileNoted(const QString& path)
{
    const QByteArray name = NotedName(path);
    QString reason;
    if (!CWrittenFilesNotes::Before(name, CWrittenFilesNotes::REMOVE, reason))
        return false;
    if (::unlink(name.constData()) != 0)
        return false;
    CWrittenFilesNotes::Changed(name, nullptr);
    return true;
}

void NoteCreatedFolder(const QString& folder)
{
    CWrittenFilesNotes::CreatedFolder(NotedName(folder));
}

bool WriteAllBytes(QFileDevice& file, const QByteArray& bytes, QString* reason)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // After a short write the next one fails with the system's reason, which the short one lacks.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            if (reason)
                *reason = file.error() != QFileDevice::NoError ? file.errorString() : SystemReason(EIO);
            return false;
        }
        done += written;
    }
    return true;
}

namespace {

// Opens the file at path with mode (besides writing), writes every byte and closes it, checking each write and the
// close. Unbuffered: every write reaches the file system here, where its failure can say why.
bool WriteBytesOpened(const QString& path, QIODevice::OpenMode mode, const QByteArray& bytes, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | mode)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (!WriteAllBytes(file, bytes, reason))
        return false;
    // A file system may refuse the data only when the file is closed.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool AppendBytesToFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString why;
    const QString target = WriteTarget(path);
    NewFileInFolder::RemoveStaleIn(QFileInfo(target).absolutePath());
    const QByteArray noted = NotedName(target);
    if (!CWrittenFilesNotes::Before(noted, CWrittenFilesNotes::CHANGE_IN_PLACE, why)) {
        if (reason)
            *reason = why;
        return false;
    }
    struct stat info;
    CWrittenFilesNotes::Changed(noted, Now(noted, info));
    const bool appended = WriteBytesOpened(path, QIODevice::Append, bytes, reason);
    // The append may have made the file.
    CWrittenFilesNotes::Changed(noted, Now(noted, info));
    return appended;
}

bool WriteBytesSafely(const QString& path, const QByteArray& bytes, QString* reason)
{
    return WriteFileSafely(
        path, [&bytes](QFileDevice& file) { return WriteAllBytes(file, bytes); }, reason);
}

bool WriteImageSafely(const QString& path, const QImage& image, const char* format, QString* reason)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        if (reason)
            *reason = writer.errorString();
        return false;
    }
    buffer.close();
    return WriteBytesSafely(path, bytes, reason);
}
