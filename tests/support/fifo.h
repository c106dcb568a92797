#pragma once
// FIFOs that no one ever writes into, for the tests of files the program must never wait on. Windows has no
// such files; the tests that need one do not run there.
#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

// Makes a FIFO at the path; false when it cannot (always on Windows).
inline bool make_fifo(const QString &path) {
#ifdef Q_OS_WIN
    (void)path;
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

// Whether a FIFO stands at the path (not through a link).
inline bool is_fifo(const QString &path) {
#ifdef Q_OS_WIN
    (void)path;
    return false;
#else
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
#endif
}
