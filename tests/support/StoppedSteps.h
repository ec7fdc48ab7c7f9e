#pragma once

#include "platform/support/FileSetReplacement.h"

// The disk's steps of a file-set replacement up to the step numbered `stop`
// (from 1), from which on nothing is done and every step fails: the files
// are left as a writer killed at that step leaves them. Counts the steps it
// was asked for.
namespace vektest {

class StoppedSteps final : public platform::FileSteps {
public:
    // Never stops: the disk's steps, counted.
    StoppedSteps() = default;
    explicit StoppedSteps(int stop) : m_stop(stop) {}

    // Counts anew, stopping at `stop`; 0 never stops.
    void stopAt(int stop) {
        m_stop = stop;
        m_steps = 0;
    }

    bool rename(const QString& from, const QString& to) override {
        return next() && m_disk.rename(from, to);
    }
    bool link(const QString& from, const QString& to) override {
        return next() && m_disk.link(from, to);
    }
    bool remove(const QString& path) override { return next() && m_disk.remove(path); }
    bool create(const QString& path, const QByteArray& bytes) override {
        return next() && m_disk.create(path, bytes);
    }
    bool syncFolder(const QString& folder) override { return next() && m_disk.syncFolder(folder); }

    int stepsTaken() const { return m_steps; }

private:
    bool next() {
        ++m_steps;
        return m_stop == 0 || m_steps < m_stop;
    }

    platform::DiskSteps m_disk;
    int m_stop = 0;
    int m_steps = 0;
};

}  // namespace vektest
