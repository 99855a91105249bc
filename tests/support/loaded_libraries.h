// What tests of the plug-in libraries look at in the process: whether a
// library file is still mapped (loaded) and how many threads there are.
#pragma once

#include <QDir>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace yb::testing {

// Whether the process has the file mapped, that is, still loaded.
inline bool isMapped(const QString& path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QFile::encodeName(QFileInfo(path).canonicalFilePath()));
}

inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The thread count once threads that are just ending have ended: waits up
// to two seconds for it to come down to `expected`. One pooled thread kept
// for a while is no leak, so callers allow it; one left behind by every
// round of a loop would be many more.
inline int settledThreadCount(int expected)
{
    for (int wait = 0; wait < 100 && threadCount() > expected; ++wait)
        QTest::qWait(20);
    return threadCount();
}

} // namespace yb::testing
