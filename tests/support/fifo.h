#pragma once
// FIFOs that no one ever writes into, for the tests of files the program must never wait on. Windows has no
// such files; the tests that need one do not run there.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// Writes a byte into the FIFO at the path after `delay`, and closes it, unless it is dropped before: should
// the code under test wait on the FIFO after all, it then goes on, and the test fails instead of hanging.
// Nothing is written when no one has the FIFO open for reading.
class LateFifoWriter {
public:
    explicit LateFifoWriter(const QString &path, std::chrono::milliseconds delay = std::chrono::seconds(5))
        : path_(QFile::encodeName(path)), thread_([this, delay] { run(delay); }) {}
    ~LateFifoWriter() {
        stop_ = true;
        thread_.join();
    }
    LateFifoWriter(const LateFifoWriter &) = delete;
    LateFifoWriter &operator=(const LateFifoWriter &) = delete;

    // Whether the delay ran out and someone was reading the FIFO then.
    bool wrote() const { return wrote_; }

private:
    void run(std::chrono::milliseconds delay) {
        const auto end = std::chrono::steady_clock::now() + delay;
        while (!stop_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stop_)
            return;
#ifndef Q_OS_WIN
        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            wrote_ = ::write(fd, "x", 1) == 1;
            ::close(fd);
        }
#endif
    }

    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> wrote_{false};
    std::thread thread_;
};
