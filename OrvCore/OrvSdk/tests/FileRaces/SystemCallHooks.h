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

// While one lives, the file system seems to lack what it names: renameat2 with any of the flags fails with EINVAL,
// and unnamed files (O_TMPFILE) with EOPNOTSUPP, as on such a file system.
class CMissingFeatures
{
public:
    explicit CMissingFeatures(unsigned renameFlags, bool unnamedFiles = true);
    ~CMissingFeatures();
    CMissingFeatures(const CMissingFeatures&) = delete;
    CMissingFeatures& operator=(const CMissingFeatures&) = delete;
};
