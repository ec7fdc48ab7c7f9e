#include "cntcompiler/routine/OutputFiles.h"

#include <QFileInfo>

namespace pellok {

OutputFiles::Output& OutputFiles::Slot(OutputFile which) {
    return m_outputs[static_cast<std::size_t>(which)];
}

bool OutputFiles::Create(OutputFile which, const QString& path) {
    Output& output = Slot(which);
    output.createdByThisRun = !QFileInfo::exists(path);
    output.file = std::make_unique<QFile>(path);
    return output.file->open(QIODevice::ReadWrite | QIODevice::Truncate);
}

QFile& OutputFiles::File(OutputFile which) {
    return *Slot(which).file;
}

void OutputFiles::RemoveAfterFailure() {
    for (const OutputFile which :
         {OutputFile::Prm, OutputFile::Cnt, OutputFile::Pat, OutputFile::Set}) {
        Output& output = Slot(which);
        if (!output.file) {
            continue;
        }
        output.file->close();
        if (output.createdByThisRun) {
            output.file->remove();
        }
    }
}

void OutputFiles::CloseAll() {
    for (Output& output : m_outputs) {
        if (output.file) {
            output.file->close();
        }
    }
}

}  // namespace pellok
