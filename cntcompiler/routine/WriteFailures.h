#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/OutputFiles.h"

#include <QFile>

// Tells the user which machine file could not be written, or which limit of
// the machine file format a page would have broken. Every member shows one
// message and answers false, so a caller can end with its answer.
namespace pellok {

class WriteFailures {
public:
    WriteFailures(const ProgramMessages& messages, CCntEngine& engine, OutputFiles& outputs);

    bool File(const QFile& file) const;
    bool Limit(cntfile::FormatLimit limit) const;
    // After a page the writer did not write.
    bool Page() const;
    // After a step that writes PAT lines and pages: the refused limit, else
    // the first machine file in error, once the stored PAT lines are on
    // their file.
    bool AnyOutput() const;

private:
    // Whether the writer refused a limit, which is then shown.
    bool ShownLimit() const;

    const ProgramMessages& m_messages;
    const CntPageWriter& m_writer;
    LineAssignment& m_assignment;
    OutputFiles& m_outputs;
};

}  // namespace pellok
