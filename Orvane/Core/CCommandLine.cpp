/*
 * Turns a run's arguments into settings. Parse checks each argument against the kOptions table by
 * its upper-cased "/NAME" prefix and calls that row's member handler with the rest of the
 * argument. Any other argument goes to AddSource, which resolves it in the start folder as a file
 * or a pattern and switches on command-line mode. ShownName and NameIsUnreadable look up the raw
 * bytes of argument pieces that decoding replaced, so they need mArgumentBytes filled after Parse.
 * FormatHelp builds the help text from the same table.
 */
#include "CCommandLine.h"
#include "Host/FolderListing.h"
#include "Text/ShownName.h"
#include "Util/BoundedFileRead.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Rows are tried in order and the first prefix match wins, so "/helpme" selects help and its
// leftover "me" is ignored.
const CCommandLine::COption kOptions[] = {
    {"profile=", &CCommandLine::SetProfileOption, "id_help_profile"},
    {"parameter=", &CCommandLine::SetParameterOption, "id_help_parameter"},
    {"destination=", &CCommandLine::SetDestinationOption, "id_help_destination"},
    {"converter=", &CCommandLine::SetConverterOption, "id_help_converter"},
    {"logfile=", &CCommandLine::SetLogFileOption, "id_help_logfile"},
    {"preview", &CCommandLine::SetPreviewOption, "id_help_preview"},
    {"help", &CCommandLine::SetHelpOption, "id_help_help"},
    {"user=", &CCommandLine::SetUserOption, "id_help_none"},
    {"ihm", &CCommandLine::SetGuiOption, "id_help_none"},
    {"path=", &CCommandLine::SetPathOption, "id_help_none"},
};

// Row 0 gives "/PROFILE="; its length, 9, is how many characters Parse cuts off before the value.
QString OptionKey(int row)
{
    return QLatin1Char('/') + QString::fromLatin1(kOptions[row].text).toUpper();
}

// The regular files of folder whose names the system's character set cannot spell and that match pattern as
// the folder's listing would (letters in either case). The listing leaves such names out, so they are looked for
// in the folder's own entries.
QList<QByteArray> UnreadableMatches(const QString& folder, const QString& pattern)
{
    QList<QByteArray> names;
    const QByteArray path = QFile::encodeName(folder);
    // The closedir deleter closes the folder on every return path.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
    if (!dir) {
        FolderListing::RequireOpenable(folder);
        return names;
    }
    const FolderListing::CNamePatterns match(QStringList{pattern});
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        // Only names this check calls unreadable are kept; readable ones come from FolderListing
        // instead.
        if (!BoundedFileRead::NameIsUnreadable(name))
            continue;
        struct stat info;
        const QByteArray full = path + '/' + name;
        // A failing stat drops the entry. The name is decoded only to test it against the pattern.
        if (::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode) && match.Matches(QFile::decodeName(name)))
            names.append(name);
    }
    // Sorted by raw bytes, not in the case-blind order that AddSource uses for readable names.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The destination is the start folder until "destination=" replaces it.
CCommandLine::CCommandLine(const QString& startDir) : mDestination(startDir), m_StartDir(startDir) {}

const CCommandLine::COption* CCommandLine::Options()
{
    return kOptions;
}

int CCommandLine::OptionCount()
{
    return int(sizeof(kOptions) / sizeof(kOptions[0]));
}

// Upper-casing makes "/Preview" and "/PREVIEW" both select row 5.
int CCommandLine::MatchOption(const QString& argument)
{
    const QString upper = argument.toUpper();
    for (int row = 0; row < OptionCount(); ++row) {
        if (upper.startsWith(OptionKey(row)))
            return row;
    }
    return -1;
}

CCommandLine CCommandLine::Parse(const QStringList& arguments, const QString& startDir)
{
    CCommandLine line(startDir);
    for (const QString& argument : arguments) {
        const int row = MatchOption(argument);
        // The handler gets the value in its given case: "/profile=abc" passes "abc", which
        // SetProfileOption then upper-cases.
        if (row >= 0)
            (line.*kOptions[row].handler)(argument.mid(OptionKey(row).size()));
        else
            line.AddSource(argument);
    }
    // A source together with /ihm runs the window whatever their order, because every source sets
    // the mode to 1.
    if (line.mCommandLineMode == 1 && line.mGui == 1)
        line.mCommandLineMode = 0;
    return line;
}

// Mirrors Parse without touching the file system. A help argument anywhere means no window, even
// with /ihm: "a.txt /ihm /help" gives false.
bool CCommandLine::NeedsWindow(const QStringList& arguments)
{
    bool source = false;
    bool gui = false;
    for (const QString& argument : arguments) {
        const int row = MatchOption(argument);
        if (row < 0)
            source = true;
        else if (kOptions[row].handler == &CCommandLine::SetHelpOption)
            return false;
        else if (kOptions[row].handler == &CCommandLine::SetGuiOption)
            gui = true;
    }
    return !source || gui;
}

void CCommandLine::AddSource(const QString& argument)
{
    // Set even when the argument turns out to match nothing.
    mCommandLineMode = 1;
    const QDir dir(m_StartDir);
    // An existing file is taken as written, even if its name holds wildcard characters.
    if (QFileInfo(dir, argument).isFile()) {
        mSources.append(argument);
        return;
    }
    // A pattern: the matching file names of the start folder, in name order whatever the letter case.
    QStringList names;
    for (const QFileInfo& entry :
         FolderListing::List(m_StartDir, QStringList(argument), QDir::Files, QDir::Name | QDir::IgnoreCase))
        names.append(entry.fileName());
    mSources.append(names);
    // A plain name that is no file is not searched for among the raw entries.
    const QList<QByteArray> unreadable =
        IsPattern(argument) ? UnreadableMatches(m_StartDir, argument) : QList<QByteArray>();
    mUnreadableNames.append(unreadable);
    // Unmatched only when neither listing found anything.
    if (names.isEmpty() && unreadable.isEmpty())
        mUnmatched.append(argument);
}

bool CCommandLine::IsPattern(const QString& argument)
{
    return argument.contains(QLatin1Char('*')) || argument.contains(QLatin1Char('?'))
           || argument.contains(QLatin1Char('['));
}

// The first argument, in order, that holds an equal piece decides which bytes come back.
QByteArray CCommandLine::GivenPiece(const QString& piece) const
{
    for (const QByteArray& bytes : mArgumentBytes) {
        // An option's name is plain ASCII, read as it was written: its value starts after that many bytes.
        const QString argument = QString::fromLocal8Bit(bytes);
        const int row = MatchOption(argument);
        const QByteArray value =
            row < 0 ? bytes : bytes.mid(QFile::encodeName(argument.left(OptionKey(row).size())).size());
        for (const QByteArray& given : value.split('/'))
            if (QString::fromLocal8Bit(given) == piece)
                return given;
    }
    // Null, which callers tell apart from an empty piece such as the one in "a//b".
    return QByteArray();
}

// Only pieces with a replacement character are examined. A piece no argument holds ends the check
// with NameLostBytes on the whole name.
bool CCommandLine::NameIsUnreadable(const QString& name) const
{
    for (const QString& piece : name.split(QLatin1Char('/'))) {
        if (!piece.contains(QChar::ReplacementCharacter))
            continue;
        const QByteArray given = GivenPiece(piece);
        if (given.isNull())
            return BoundedFileRead::NameLostBytes(name);
        if (BoundedFileRead::NameIsUnreadable(given))
            return true;
    }
    return false;
}

QString CCommandLine::ShownName(const QString& name) const
{
    if (!NameIsUnreadable(name))
        return ShowName(name);
    // The folders put before a name were read whole; only the pieces the arguments held may have lost bytes.
    QByteArray bytes;
    const QStringList pieces = name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (i > 0)
            bytes += '/';
        if (!piece.contains(QChar::ReplacementCharacter)) {
            bytes += QFile::encodeName(piece);
            continue;
        }
        const QByteArray given = GivenPiece(piece);
        // One replaced piece that is found in no argument shows the whole name as text.
        if (given.isNull())
            return ShowName(name);
        bytes += given;
    }
    return ShowNameBytes(bytes);
}

void CCommandLine::SetProfileOption(const QString& value)
{
    mProfile = value.toUpper();
}

void CCommandLine::SetParameterOption(const QString& value)
{
    mParameter = value;
}

void CCommandLine::SetDestinationOption(const QString& value)
{
    mDestination = value;
}

void CCommandLine::SetConverterOption(const QString& value)
{
    mConverter = value.toUpper();
}

void CCommandLine::SetLogFileOption(const QString& value)
{
    mLogFileName = value;
}

// Repeating a flag option changes nothing, and its value is ignored.
void CCommandLine::SetPreviewOption(const QString&)
{
    mPreview = 1;
}

void CCommandLine::SetHelpOption(const QString&)
{
    mHelp = 1;
}

void CCommandLine::SetUserOption(const QString& value)
{
    mUserValues.append(value.toUpper());
}

void CCommandLine::SetGuiOption(const QString&)
{
    mGui = 1;
}

void CCommandLine::SetPathOption(const QString& value)
{
    // Init reads this name relative to the application folder, or "Paths.xml" when it is empty.
    mPathsFileName = value;
}

QString FormatHelp(int versionWord, const std::function<QString(const QString& id)>& message)
{
    // Unsigned, so the shift splits the word cleanly: 0x00020003 gives "2" and "3".
    const uint32_t version = static_cast<uint32_t>(versionWord);
    QString help = message(QStringLiteral("id_help_header"))
                       .arg(QString::number(version >> 16), QString::number(version & 0xFFFF));
    help += QLatin1Char('\n');
    for (int row = 0; row < CCommandLine::OptionCount(); ++row) {
        const CCommandLine::COption& option = CCommandLine::Options()[row];
        const QString text = message(QString::fromLatin1(option.helpId));
        // Rows whose message is empty are left out of the help.
        if (text.isEmpty())
            continue;
        help += QLatin1Char('/') + QString::fromLatin1(option.text) + text + QLatin1Char('\n');
    }
    help += QLatin1Char('\n');
    // How to name a source that looks like an option comes last, where it is seen.
    const QString footer = message(QStringLiteral("id_help_footer"));
    if (!footer.isEmpty())
        help += footer + QLatin1Char('\n');
    return help;
}
