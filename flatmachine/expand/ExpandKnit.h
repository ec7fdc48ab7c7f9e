#pragma once

class QWidget;

namespace velmar {

class CommandHost;
struct VelmarContext;

// Expand Knit, its canvases handed to the main window as one edit.
bool ExpandKnitIntoViews(VelmarContext& context, QWidget* mainWindow, CommandHost& host);

}  // namespace velmar
