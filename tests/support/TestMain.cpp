/*
 * Sets up and runs the test program, and holds the helpers the tests share. main points the
 * settings, data and state folders into one temporary root, then creates the application, installs
 * the recording presenter and starts the tests. presenter() and scratchFolder() dereference
 * pointers that main fills in, so a static initializer must not call them.
 */
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vektest {
namespace {

platform::RecordingPresenter* g_presenter = nullptr;
QTemporaryDir* g_root = nullptr;
int g_scratchCount = 0;

// Every test starts with no boxes recorded and no answers scripted.
class PresenterReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { g_presenter->clear(); }
};

void pointFolder(const char* variable, const QString& folder) {
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
}

}  // namespace

platform::RecordingPresenter& presenter() {
    return *g_presenter;
}

QString programFolder() {
    return QStringLiteral(VEK_TEST_PROGRAM_FOLDER);
}

QString scratchFolder() {
    // The counter rises before use: the first call gives scratch/1, the next scratch/2, so two
    // calls never share a folder.
    const QString folder = g_root->filePath(QStringLiteral("scratch/%1").arg(++g_scratchCount));
    QDir().mkpath(folder);
    return folder + u'/';
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves just this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace vektest

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    QTemporaryDir root;
    if (!root.isValid()) {
        return EXIT_FAILURE;
    }
    vektest::g_root = &root;
    // No test may touch the user's own settings, data or logs.
    vektest::pointFolder("VEK_CONFIG_DIR", root.filePath(QStringLiteral("config")));
    vektest::pointFolder("VEK_DATA_DIR", root.filePath(QStringLiteral("data")));
    vektest::pointFolder("XDG_STATE_HOME", root.filePath(QStringLiteral("state")));
    // Must precede the QApplication, whose constructor picks the platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);

    auto presenter = std::make_unique<platform::RecordingPresenter>();
    vektest::g_presenter = presenter.get();
    platform::installMessagePresenter(std::move(presenter));
    // GoogleTest's listener list takes ownership and deletes the object.
    testing::UnitTest::GetInstance()->listeners().Append(new vektest::PresenterReset);

    return RUN_ALL_TESTS();
}
