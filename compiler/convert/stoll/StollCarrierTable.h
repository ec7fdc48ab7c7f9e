#pragma once

#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "platform/support/Export.h"

#include <QChar>
#include <QString>

#include <array>

// The sixteen carriers a program names by letters: entries 0-7 for carriers
// 1 to 8 (the first table), 8-15 for carriers 11 to 18 (the second table).
namespace compile::stoll {

enum CarrierState : int {
    CarrierInWork = 0,
    CarrierToBringIn = 1,  // brought in at the next row
    CarrierIdle = 2,
};

struct CarrierDef {
    char Letter = 0;          // 0: the slot names no carrier
    char JacquardSymbol = 0;  // the symbol whose needles the carrier knits
    int State = CarrierIdle;
    int IOption = 0;      // 1 when the option "I" was given
    int IDirections = 0;  // bit 0 for a '>', bit 1 for a '<' of the option "I"
};

class VEK_EXPORT StollCarrierTable {
public:
    // Letters by slot: items "n=L" of `first` for the first table and of
    // `second` for the second, separated by blanks. 0, or -1 at the first
    // item without a letter or with a slot outside 1-8; the items before it
    // keep their effect.
    int DefineCarrierLetters(QString first, QString second);

    // The number of the carrier whose letter is the low 8 bits of `letter`,
    // first table first; -1 when none is.
    int FindCarrierByLetter(QChar letter) const;

    // The options of the carrier that `head` names ("nA" tries the first
    // table first, "nB" the second), read from the blank-separated tokens of
    // `rest`. 0, also for the statements that change nothing ("CR..." and the
    // rest "C"); -1 for another table letter, a slot outside 1-8 or a slot
    // without a letter in both tables.
    int SetCarrierOptions(QString head, QString rest);

    // The record of carrier `number` (1-8, 11-18); null for another number.
    CarrierDef* Carrier(int number);
    const CarrierDef* Carrier(int number) const;

private:
    // The carrier that `head` names, as SetCarrierOptions reads it.
    CarrierDef* NamedCarrier(const QString& head);

    std::array<CarrierDef, StollCarrierCount> m_defs{};
};

}  // namespace compile::stoll
