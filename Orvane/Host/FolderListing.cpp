#include "FolderListing.h"
#include "Util/AllocationFailure.h"
#include <QFile>
#include <cerrno>
#include <dirent.h>

namespace FolderListing {

CNamePatterns::CNamePatterns(const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        QRegularExpression expression = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
        // Only a set ("[...]") or text that is no valid UTF-16 can make a wildcard an expression that is not valid:
        // any other could not be made for want of memory.
        if (!expression.isValid() && !pattern.contains(QLatin1Char('[')) && pattern.isValidUtf16())
            AllocationFailure::Raise();
        m_Expressions.append(expression);
    }
}

bool CNamePatterns::Matches(const QString& name) const
{
    for (const QRegularExpression& expression : m_Expressions) {
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(name);
        if (match.hasMatch())
            return true;
        // Neither a match nor a valid result, for a name the engine takes: it could not get the memory to try.
        if (!match.isValid() && name.isValidUtf16())
            AllocationFailure::Raise();
    }
    return false;
}

void RequireOpenable(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir) {
        ::closedir(dir);
        return;
    }
    if (errno == ENOMEM)
        AllocationFailure::Raise();
}

QFileInfoList List(const QString& folder, const QStringList& patterns, QDir::Filters filters, QDir::SortFlags sort)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(filters, sort);
    // The toolkit lists nothing as well when it could not open the folder.
    if (entries.isEmpty())
        RequireOpenable(folder);
    const CNamePatterns names(patterns);
    if (names.IsEmpty())
        return entries;
    QFileInfoList matching;
    for (const QFileInfo& entry : entries) {
        // As the toolkit does, folders are not filtered by name when every folder is asked for.
        if (((filters & QDir::AllDirs) && entry.isDir()) || names.Matches(entry.fileName()))
            matching.append(entry);
    }
    return matching;
}

} // namespace FolderListing
