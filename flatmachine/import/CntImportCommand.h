#pragma once

class QWidget;

namespace velmar {

class CommandHost;
struct VelmarContext;

// Import CNT File, its canvases handed to the main window as one edit.
bool ImportCntIntoViews(VelmarContext& context, QWidget* mainWindow, CommandHost& host);

}  // namespace velmar
