#pragma once
// How the program ends once it cannot go on for want of memory (start-up, or work outside any one source, the end
// of the run included): at once, with exit code 1. "The program cannot go on: not enough memory." goes to standard
// error and into the run log's file, the C streams are flushed, and nothing else runs: no destructor, no toolkit
// teardown, which allocates, and without memory may abort or spin for good (the font configuration's does). Every
// place that says that line ends through End.
class CRunLog;
class QString;

namespace OutOfMemoryEnd {

// From the first line of main: memory that runs out where nothing catches it (a std::bad_alloc that reaches
// std::terminate, from a destructor or the toolkit's own code) ends the run the same way.
void Install();
// The line in the language file's words, encoded now so that saying it takes no memory. Before, and for a text too
// long to keep, the program's own words.
void SetLine(const QString& line);
// The run log that takes the line besides standard error, with the texts it still holds; null for none.
void SetRunLog(CRunLog* log);
// Says the line and ends the process with exit code 1.
[[noreturn]] void End();
// The toolkit could not start (it has said why): ends the run through End when its platform plug-in cannot be
// loaded for want of memory, as the system's loader tells; returns otherwise.
void EndIfPlatformLacksMemory();

} // namespace OutOfMemoryEnd
