#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// Runs work while no file may grow past `bytes`, as when the disk fills up: the kernel answers a
// write beyond it with EFBIG instead of the signal.
template<class Work>
auto underFileSizeLimit(rlim_t bytes, Work work)
{
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        qFatal("the file size limit cannot be read");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &tiny) != 0)
        qFatal("the file size limit cannot be set");
    struct Restore
    {
        rlimit limit;
        decltype(previousHandler) handler;
        ~Restore()
        {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
        }
    } restore{saved, previousHandler};
    return work();
}
