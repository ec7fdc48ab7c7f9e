#pragma once

namespace velmar {

class CommandHost;
struct VelmarContext;

// Yarn Split as the machine menu runs it: the second carriers pasted
// into the function line from the marked rows' top row.
bool SplitYarns(VelmarContext& context, CommandHost& host);

}  // namespace velmar
