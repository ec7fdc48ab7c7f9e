#pragma once

namespace velmar {

class CommandHost;
struct VelmarContext;

// Set Separately Transition as the machine menu runs it: the column
// pasted into the function line from its top row.
bool PasteSeparatelyTransition(VelmarContext& context, CommandHost& host);

}  // namespace velmar
