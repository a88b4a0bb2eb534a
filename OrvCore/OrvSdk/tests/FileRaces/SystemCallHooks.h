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
