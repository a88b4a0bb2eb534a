/*
 * Builds the lines that say a source or a parameter file failed, and sends them to the host's run
 * log and, given a title, to a box. FirstLineId picks the first line's message by the step, and
 * WithFailureReason adds the reason line. The plug-in overload takes its reason from the
 * conversion log's detailed text, after logging the summary lines LinesNotIn finds missing from
 * it.
 */
#include "FailedSource.h"
#include "CEngineHost.h"
#include "EngineSupport.h"
#include "Plugin/CConversionLog.h"
#include "Plugin/CPluginBase.h"
#include <QStringList>

namespace {

const char* FirstLineId(CFailedStep step)
{
    // READ, and any value the switch does not list, falls through to the load message.
    switch (step) {
    case CFailedStep::CONVERT:
        return "id_failed_to_convert";
    case CFailedStep::TRANSLATE:
        return "id_failed_to_translate";
    case CFailedStep::READ:
        break;
    }
    return "id_failed_to_load";
}

QStringList NonBlankLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Lines of whitespace alone are dropped here, so they never count when LinesNotIn pairs lines.
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

} // namespace

QString FailedSourceLines(CFailedStep step, const QString& source, const QString& reason)
{
    return WithFailureReason(Message(FirstLineId(step), source), reason);
}

void ReportFailedSource(CEngineHost& host, const QString& title, CFailedStep step, const QString& source,
                        const QString& reason)
{
    const QString lines = FailedSourceLines(step, source, reason);
    host.Log(lines + QLatin1Char('\n'));
    if (!title.isEmpty())
        host.Report(0, title, lines);
}

void ReportFailedSource(CEngineHost& host, const QString& title, CFailedStep step, const QString& source,
                        CPluginBase* plugin)
{
    // plugin and its conversion log are dereferenced unchecked: the caller must pass a plug-in
    // that has both.
    const CConversionLog* log = plugin->GetConversionLog();
    const QString trace = LinesNotIn(log->GetSummaryText(), log->GetDetailedText());
    if (!trace.isEmpty())
        host.Log(trace);
    ReportFailedSource(host, title, step, source, log->GetDetailedText());
}

QString FailedParameterFileLines(const QString& path, const QString& reason, const QString& shownName)
{
    // The reader's own check tells a file it could not read from one it read and refused.
    const bool unreadable = !reason.isEmpty() && !BoundedFileRead::Check(path, FileLimits::MaxXmlBytes).isEmpty();
    const char* first = unreadable ? "id_param_read_failed" : "id_param_loaded_failed";
    // Only a null shownName falls back to ShowName; an empty but non-null one is used as it is.
    return WithFailureReason(Message(first).arg(shownName.isNull() ? ShowName(path) : shownName), reason);
}

QString LinesNotIn(const QString& summary, const QString& detailed)
{
    const QStringList held = NonBlankLines(detailed);
    QString rest;
    // A summary line is dropped only when it equals the next unmatched detailed line. For example,
    // summary a, b, c and detailed a, c: a matches and next becomes 1, b differs from c and goes
    // to rest, c matches, so the result is "b\n".
    int next = 0;
    for (const QString& line : NonBlankLines(summary)) {
        if (next < held.size() && line == held.at(next))
            ++next;
        else
            rest += line + QLatin1Char('\n');
    }
    return rest;
}
