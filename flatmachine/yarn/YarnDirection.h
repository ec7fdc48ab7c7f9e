#pragma once

class QString;

namespace velmar {

class CommandHost;
struct VelmarContext;

// Display Yarn Direction: the yarn directions of the last compile of
// `documentPath` pasted into the function line from its bottom row.
bool PasteYarnDirection(VelmarContext& context, CommandHost& host, const QString& documentPath);

}  // namespace velmar
