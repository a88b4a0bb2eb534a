#pragma once
#include "FailedSource.h"
#include <QString>
#include <functional>
#include <initializer_list>

class CMainWindowLink;
class COrvEngine;
class CPluginBase;

// The one guard around the work on one source, from its first byte read to its last byte written (reading, the
// run log's check, import, conversion or translation, previews, saving), in every path: the command line, the
// batch, media and SMS tabs. An allocation that fails anywhere in it, thrown as std::bad_alloc or turned into one
// where it was found (Util/AllocationFailure.h), ends that source alone: the files it wrote are put back as it found
// them (a replaced file gets its old bytes back, a created one goes, the plug-ins' files too; a name another writer
// has taken since keeps that writer's file), the plug-ins that worked on it let go of their output and their
// progress, the engine keeps nothing the work made, and then the run log (and, given a title, a box) says so in the
// lines of any failed source: the step the work had reached, then "not enough memory" as the reason; the log also
// names each file that could not be put back. Saying so never ends the program: lines that cannot be built give
// way to one short line, and a box that cannot be built leaves the line on the status bar, beside the run log's.
// The caller goes on.
class CSourceGuard
{
public:
    // title: the box's title in a window; empty: the run log alone (a batch sums its failures up at its end).
    // step: the step the work starts at.
    CSourceGuard(COrvEngine& engine, const QString& source, const QString& title = QString(),
                 CFailedStep step = CFailedStep::READ);

    // The work has moved on to step (a source read, its conversion or translation begins): a failure from here
    // on is said at that step.
    void SetStep(CFailedStep step) { m_Step = step; }
    // The name the failure lines give the source, once the work has made it: until then, the name it was given.
    void SetSource(const QString& source) { m_Source = source; }

    // Runs step; false when it ran out of memory, and all of the above is then done. release, when given, lets go
    // of what the caller holds for the source, before the failure is said. Both are called where they are, never
    // copied: nothing is allocated before the guard is up, so the source's first allocation is already its own.
    template <class Step>
    bool Run(std::initializer_list<CPluginBase*> plugins, const Step& step)
    {
        return RunGuarded(plugins, std::cref(step), {});
    }
    template <class Step, class Release>
    bool Run(std::initializer_list<CPluginBase*> plugins, const Step& step, const Release& release)
    {
        return RunGuarded(plugins, std::cref(step), std::cref(release));
    }

private:
    // A function made of a reference allocates nothing.
    bool RunGuarded(std::initializer_list<CPluginBase*> plugins, const std::function<void()>& step,
                    const std::function<void()>& release);

    // The run log's line, and the box (or, when it cannot be built, the window's status bar) given a title.
    void Report(CMainWindowLink* window) const;

    COrvEngine& m_Engine;
    QString m_Source;
    QString m_Title;
    CFailedStep m_Step;
};
