#pragma once

class QWidget;

namespace velmar {

class CommandHost;
struct VelmarContext;

// Compile Action: compiles, then pastes the yarn directions of the
// compiled document into its function line and saves it again.
bool RunCompileAction(VelmarContext& context, QWidget* mainWindow, CommandHost& host);

}  // namespace velmar
