#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QString>

namespace vektest {

// The recording presenter that every test program installs: tests read the
// boxes shown and script the answers. Cleared before each test.
platform::RecordingPresenter& presenter();

// The program folder, where the libraries, plug-ins and databases are built.
QString programFolder();

// A fresh empty folder for the running test, removed with the test program.
QString scratchFolder();

}  // namespace vektest
