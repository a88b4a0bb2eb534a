#pragma once
// A folder's entries as the toolkit lists them, with their names matched here. The toolkit says nothing when the
// system cannot give it the memory to open a folder (it lists nothing) or to match a name against a pattern (the
// name is left out, as one that does not match): here such a listing or match throws std::bad_alloc instead, so that
// a folder is never taken for empty, nor a plug-in, profile or source for missing, for want of memory.
#include <QDir>
#include <QFileInfoList>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace FolderListing {

// Wildcard patterns matched against names as the toolkit's name filters match them: letters in either case.
class CNamePatterns
{
public:
    explicit CNamePatterns(const QStringList& patterns);
    bool IsEmpty() const { return m_Expressions.isEmpty(); }
    // Whether the name matches one of the patterns.
    bool Matches(const QString& name) const;

private:
    QList<QRegularExpression> m_Expressions;
};

// The entries of folder that filters admit, in sort's order, whose names match one of patterns; every entry when
// there is no pattern.
QFileInfoList List(const QString& folder, const QStringList& patterns, QDir::Filters filters, QDir::SortFlags sort);

// A folder that the system cannot open for want of memory throws; any other reason is the caller's to find.
void RequireOpenable(const QString& folder);

} // namespace FolderListing
