// A file-size limit for the life of the object, which makes a write past it
// fail with EFBIG as a full disk would, whoever runs the test. SIGXFSZ,
// which would end the process at the limit, is ignored meanwhile. The old
// limit and the old signal disposition come back when the object goes, also
// when a failed assertion leaves the test early.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace yb::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (::sigaction(SIGXFSZ, &ignore, &savedAction_) != 0)
            return;
        signalChanged_ = true;
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        if (signalChanged_)
            ::sigaction(SIGXFSZ, &savedAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force (callers ASSERT it before relying on it).
    bool active() const { return limited_; }

private:
    struct rlimit saved_ {};
    struct sigaction savedAction_ {};
    bool signalChanged_ = false;
    bool limited_ = false;
};

} // namespace yb::testing
