#pragma once
// Result, preview and debug files are made as new files in their folder and get their name only when complete, so
// a failed, stopped or killed write never leaves a half-written file under the file's name, never damages the file
// it replaces, and leaves no file of its own behind (Util/NewFileInFolder.h). The program and the plug-ins all write
// through here.
#include "Util/FileIdentity.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDevice;
class QImage;

// Lets write fill a new file in the target's folder, then gives it the name path, replacing any file of that name.
// write receives the new file open for writing on a descriptor of its own (also where the file system has no unnamed
// files and the file has a marked temporary name, so no link put under that name is ever followed); it is closed after
// write returns true, and a failing close fails the write (a file system may refuse the data only then). A path that is
// a symbolic link is written through to the file it names, and a replaced file keeps its permission bits. False when
// write fails or the file cannot be created or put in place; the new file then goes, an existing file at path is left
// as it was, and reason (when given) says why in the system's words. False as well when the name holds another
// process's file once the new one was to be in place (a link or a folder put, in between, under the name moved or over
// path): reason then says the name was taken, and that file stays as that process left it, never followed, emptied or
// removed. The new file goes on every way out, a write that throws included. A run ended by a stopping signal
// (Util/StopSignals.h) while a named one exists removes it first; the handlers that do so are in place only while a
// write is in progress (a write inside another one installs none of its own), and a signal the run was started with
// ignored stays ignored. The first write into a folder removes the marked files that killed runs left there.
bool WriteFileSafely(const QString& path, const std::function<bool(QFileDevice& file)>& write,
                     QString* reason = nullptr);

// The file at path holds exactly the bytes afterwards, or is untouched when false is returned.
bool WriteBytesSafely(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// The picture encoded in format (a name the toolkit's picture writer knows, such as "BMP") into memory, then
// written as WriteBytesSafely writes: the toolkit's own file writing checks no write and would leave a cut file.
bool WriteImageSafely(const QString& path, const QImage& image, const char* format, QString* reason = nullptr);

// Adds the bytes at the end of the file at path (created when missing), checking every write and the close. False
// with the system's reason; the bytes already written then stay in the file. A record alive (CWrittenFiles) keeps a
// copy of the file as it was first.
bool AppendBytesToFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Removes the file at path (never what a link names: the link goes); a record alive keeps it to put back. False when
// it could not be removed.
bool RemoveFileNoted(const QString& path);

// Notes that the folder was just made, for the records alive: a failed source takes it away again when it is empty.
void NoteCreatedFolder(const QString& folder);

// Writes every byte to the open file, going on after a short write: a disk that fills part-way then says why
// in the system's words, where a short write alone carries no reason. False with the reason otherwise.
bool WriteAllBytes(QFileDevice& file, const QByteArray& bytes, QString* reason = nullptr);

// The record of what one source did to files while it lives: every file that WriteFileSafely puts in place (links
// followed), AppendBytesToFile changes or RemoveFileNoted removes, and every folder noted as created, in the program
// and in every plug-in. Until the record ends, a file it replaced or removed is kept through an open descriptor, and a
// file it changed in place through a copy in an unnamed file of its folder: nothing of it has a name, so a run killed
// outright leaves nothing behind. A source that fails part-way gets its files back as it found them. Records nest:
// each one alive notes every file.
class CWrittenFiles
{
public:
    CWrittenFiles();
    // What was written stays; the kept old files go.
    ~CWrittenFiles();
    CWrittenFiles(const CWrittenFiles&) = delete;
    CWrittenFiles& operator=(const CWrittenFiles&) = delete;

    // The files written, changed or removed, each once, in the order first noted.
    QStringList Paths() const;
    // Puts every file back as it was when the record began, in the reverse order: a replaced, changed or removed
    // file gets its old bytes back (copied whole into a new file of its folder first), a created file or (empty)
    // folder goes. A name is replaced or removed only while it holds what this source left there, in one step that
    // cannot take a file another writer put there, whenever that writer comes (Util/PutBackInPlace.h): such a name
    // keeps that writer's file. Where the file system cannot change a name in one such step, nothing is changed.
    // Then forgets them all but those it could not put back. Allocates nothing, for it runs when memory has run out.
    void PutBack();

    struct CNotPutBack
    {
        QString path;
        QString reason; // the system's words; empty: the name holds a file this source did not leave there
    };
    // The files the last PutBack could not put back, in the order first noted.
    QList<CNotPutBack> NotPutBack() const;

private:
    friend struct CWrittenFilesNotes;
    struct CEntry
    {
        enum Kind
        {
            CREATED,        // nothing was there: put back by removing it
            KEPT_FILE,      // the old bytes are readable through kept: put back by writing them anew
            KEPT_LINK,      // a removed symbolic link: put back by linking linkText again
            KEPT_NODE,      // a removed or replaced special file: put back by making one of mode and device again
            CREATED_FOLDER, // put back by removing it when empty
            NOT_PUT_BACK,   // a put-back that could not be done, error saying why
        };
        QByteArray path; // encoded, so that putting back allocates nothing
        QByteArray linkText;
        Kind kind;
        bool changed;    // the file was touched (a write that failed before touching it leaves it false)
        int kept = -1;   // KEPT_FILE: a descriptor of the old bytes
        unsigned mode = 0;
        unsigned long long device = 0; // KEPT_NODE: the special file's device
        // What this source left under the name: a file, or nothing.
        std::optional<FileIdentity> left = std::nullopt;
        int error = 0; // NOT_PUT_BACK: the system's error; 0: the name holds another file
    };

    QList<CEntry> m_Entries;
    CWrittenFiles* m_pOuter;
    CWrittenFiles** m_ppPlace; // where this record was made the innermost
};

// The place that holds the innermost record alive. Each module (the program and each plug-in) carries its own copy
// of this code; the program hands its place to every plug-in it loads (CPluginBase::ShareWrittenFiles), so that a
// plug-in's writes reach the records of the program, whose guards keep them.
CWrittenFiles** WrittenFilesPlace();
// Makes this module note into the records of place; null: into its own.
void UseWrittenFilesPlace(CWrittenFiles** place);
