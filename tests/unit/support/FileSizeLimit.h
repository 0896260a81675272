#pragma once

#include <juce_core/juce_core.h>

// A full disk, as a process meets it: while one of these lives, no file of
// this process may grow past the limit. A write that would is cut short and
// fails with EFBIG (the signal that would end the process is ignored), which
// is what a write to a full disk does part-way, without a disk to fill.
#if ! JUCE_WINDOWS
 #include <csignal>
 #include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previousLimit);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { bytes, previousLimit.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit previousLimit {};
    void (*previousHandler) (int) = SIG_DFL;
};
#endif
