#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vektest {

// The recording presenter that every test program installs: tests read the
// boxes shown and script the answers. Cleared before each test.
platform::RecordingPresenter& presenter();

// The texts of the boxes shown since the test began, in order.
inline std::vector<QString> boxTexts() {
    std::vector<QString> texts;
    for (const platform::MessageBox& box : presenter().boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

// The same texts as a list, to join or search.
inline QStringList boxTextList() {
    const std::vector<QString> texts = boxTexts();
    return {texts.begin(), texts.end()};
}

// The program folder, where the libraries, plug-ins and databases are built.
QString programFolder();

// A fresh empty folder for the running test, removed with the test program.
QString scratchFolder();

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Replaces a file's content; the test fails when it cannot be written.
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace vektest
