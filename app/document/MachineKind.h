#pragma once

#include <QString>

namespace tarvex {

// The machine families by the frame's number for them; the machine type of a
// document (its GetMachineType) uses the same numbers.
enum MachineKind : int {
    KindNone = 0,
    KindUnderwear = 1,
    KindFlat = 2,
    KindSilkStock = 3,
    KindGloves = 4,
    KindQuiltedStock = 5,
    KindCircular = 6,
};

// `activeMachineType` (the active document's, 0 without one) when it is not
// 0; else the kind of the first machine database found in `programFolder`,
// in the order "Velmar.db", "UnderWear.db", "SilkStock.db", "Gloves.db",
// "QuiltedStock.db", "Circular.db"; else KindNone.
int GetMachineKind(int activeMachineType, const QString& programFolder);

// The update server's page that the browser button opens for `kind`: each
// family its own, none for KindNone.
QString BrowserPageName(int kind);

// The notice page of the update reminder for `kind`: "zdvek_u.html" without
// a machine, "zdvek_s.html" for silk stockings, else "zdvek_h.html".
QString NoticePageName(int kind);

}  // namespace tarvex
