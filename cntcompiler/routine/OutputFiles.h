#pragma once

#include <QFile>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The files a compile writes beside the pattern, created empty before the
// first row, and taken away again when the compile fails.
namespace pellok {

enum class OutputFile { Pat, Set, Prm, Cnt, Ytx };

class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // Creates (or empties) the file for writing. False when it cannot be.
    bool Create(OutputFile which, const QString& path);

    QFile& File(OutputFile which);

    // After a failed compile: closes the PAT, SET, PRM and CNT files and
    // removes those of them that this run created; a file that was there
    // before stays, as the user's own. The YTX file stays as it is.
    void RemoveAfterFailure();

    void CloseAll();

private:
    struct Output {
        std::unique_ptr<QFile> file;
        bool createdByThisRun = false;
    };

    Output& Slot(OutputFile which);

    std::array<Output, 5> m_outputs;
};

}  // namespace pellok
