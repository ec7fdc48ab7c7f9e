#pragma once

namespace velmar {

class CommandHost;
struct VelmarContext;

// Import User Micro, its blocks handed to the main window as one edit and
// the rows' item numbers following as two pastes.
bool ImportUwdIntoViews(VelmarContext& context, CommandHost& host);

}  // namespace velmar
