#pragma once
// The file calls of this test process, taken over by the test executable itself (its definitions come before the C
// library's): while a CCallWatch lives, the calls its thread makes are numbered and named, and just before the one
// numbered `at` the watch's action runs, as another process would act between two system calls (the action's own
// calls pass through unnumbered). A file system that lacks unnamed files or a kind of rename can be played as well.
#include <functional>
#include <string>
#include <vector>

class CCallWatch
{
public:
    explicit CCallWatch(int at = -1, std::function<void()> action = {});
    ~CCallWatch();
    CCallWatch(const CCallWatch&) = delete;
    CCallWatch& operator=(const CCallWatch&) = delete;

    // The calls made so far, in order.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Whether the action ran.
    bool Acted() const { return m_Acted; }

private:
    friend struct CCallHooks;
    int m_At;
    std::function<void()> m_Action;
    std::vector<std::string> m_Calls;
    bool m_Acted = false;
};

// While one lives, the system seems to lack what it names: renameat2 with any of the flags fails with EINVAL, and
// unnamed files (O_TMPFILE) with EOPNOTSUPP, as on such a file system; without /proc (a chroot or mount namespace
// that has none) every path below it is missing; and a system that lets only the privileged link a file by its
// descriptor (linkat with AT_EMPTY_PATH) refuses with ENOENT.
class CMissingFeatures
{
public:
    enum Missing : unsigned
    {
        NO_UNNAMED_FILES = 1,
        NO_PROC = 2,
        NO_LINK_BY_DESCRIPTOR = 4,
    };
    explicit CMissingFeatures(unsigned renameFlags, unsigned missing = 0);
    ~CMissingFeatures();
    CMissingFeatures(const CMissingFeatures&) = delete;
    CMissingFeatures& operator=(const CMissingFeatures&) = delete;
};

// The systems the file tests play, each by what it lacks, and whether a new file has a marked name there while it is
// written (where it could not be given its name later).
struct CPlayedSystem
{
    const char* what;
    unsigned missing;
    bool named;
};
inline const CPlayedSystem kPlayedSystems[] = {
    {"everything", 0, false},
    {"no /proc", CMissingFeatures::NO_PROC, false},
    {"no linking by descriptor", CMissingFeatures::NO_LINK_BY_DESCRIPTOR, false},
    {"no /proc, no linking by descriptor", CMissingFeatures::NO_PROC | CMissingFeatures::NO_LINK_BY_DESCRIPTOR, true},
    {"no unnamed files", CMissingFeatures::NO_UNNAMED_FILES, true},
    {"no unnamed files, no /proc", CMissingFeatures::NO_UNNAMED_FILES | CMissingFeatures::NO_PROC, true},
};
