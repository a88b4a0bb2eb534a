#pragma once
// The lines of a source that ran out of memory, as every mode says them: the step it had reached ("read",
// "converted", "translated"), then the reason.
#include <QString>

inline QString NoMemoryLines(const char* step, const QString& source)
{
    return QStringLiteral("The file %1 could not be %2.\nReason: not enough memory.").arg(source, QLatin1String(step));
}
