#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, writes that would make a file larger than `bytes` fail, as
// on a full disk; the signal that would end the process instead of failing
// the write is ignored meanwhile. Root is held by it too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set: the test then proves nothing.
    bool isApplied() const { return applied; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    bool applied = false;
};
