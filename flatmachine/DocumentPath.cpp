/*
 * Reads a compile's stored row directions and saves the active document through the main window,
 * answering with an empty result when either fails.
 */
#include "flatmachine/DocumentPath.h"

#include "machinebase/MainWindowSends.h"
#include "platform/support/RegularFile.h"

#include <QWidget>

namespace velmar {

std::vector<std::uint8_t> ReadRowDirections(const QString& file) {
    // One byte a compiled row: far more than any canvas has rows.
    constexpr qint64 kMostRowDirectionBytes = qint64{1} << 26;
    const auto read = platform::readRegularFile(file, kMostRowDirectionBytes);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    // Whatever the read returns other than bytes becomes an empty vector, so callers cannot tell a
    // failed read from an empty file.
    return bytes != nullptr ? std::vector<std::uint8_t>(bytes->begin(), bytes->end())
                            : std::vector<std::uint8_t>{};
}

QString SaveActiveDocument(QWidget* mainWindow) {
    QString path;
    return stitchbed::SendCommand(mainWindow, stitchbed::ID_FILE_SAVE, path) ? path : QString();
}

}  // namespace velmar
