#pragma once

#include "app/localtimezone.h"

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>

// Heap bytes in use, large blocks (which the C library maps apart) included.
inline std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A benchmark program's main: the local time zone pinned as the program pins
// it at start (its times cost what the user's do), offscreen unless a
// platform is named, and the application object its code needs.
template <typename Application>
int runBenchmarks(int argc, char **argv)
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
