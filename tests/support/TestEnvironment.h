#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QByteArray>
#include <QString>

namespace vektest {

// The recording presenter that every test program installs: tests read the
// boxes shown and script the answers. Cleared before each test.
platform::RecordingPresenter& presenter();

// The program folder, where the libraries, plug-ins and databases are built.
QString programFolder();

// A fresh empty folder for the running test, removed with the test program.
QString scratchFolder();

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Replaces a file's content; the test fails when it cannot be written.
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace vektest
