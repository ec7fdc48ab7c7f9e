#pragma once

#include <QString>

#include <functional>

namespace compile {
struct tagHcdBufferInfo;
struct tagMachineCompileParameter;
}  // namespace compile

namespace velmar {

// The compiler's conversion stage: expands a saved pattern document into the
// part buffers of its expanded canvases. A failure has been shown.
enum class ExpandOutcome { Expanded, Failed };
using ExpandConversion =
    std::function<ExpandOutcome(const QString& documentPath, compile::tagHcdBufferInfo& buffers,
                                const compile::tagMachineCompileParameter& record)>;

// The conversion of the compile library, which every machine uses unless a
// test sets its own.
ExpandOutcome ConvertSavedDocument(const QString& documentPath, compile::tagHcdBufferInfo& buffers,
                                   const compile::tagMachineCompileParameter& record);

}  // namespace velmar
