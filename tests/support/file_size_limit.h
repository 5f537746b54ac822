#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process may grow past AMax bytes: a write that would cross
// the limit stores what fits and the next one fails, as on a full disk.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t AMax)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FWas);
        rlimit tight = FWas;
        tight.rlim_cur = AMax;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &FWas); }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit FWas {};
};
