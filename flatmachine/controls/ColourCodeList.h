#pragma once

#include "settings/controls/CustomList.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velmar {

// A one-column list of colour codes under a translated header, each item the
// code's text with the code as its data; several items can be selected.
// The dialogs that keep a colour list in their settings keep it as the codes
// joined by ",".
class ColourCodeList final : public prefsmith::CustomList {
public:
    ColourCodeList(const QString& header, QWidget* parent);

    // One item per comma-ended piece of `text`, up to the first empty one,
    // its data the number the piece starts with.
    void Load(const QString& text);
    // Asks for a code from `minimum` to 255 on the calculator titled
    // `title` and lists it unless it is listed already.
    void AskAndAdd(const QString& title, int minimum);
    void DeleteSelected();

    // The listed codes in list order, each taken to its low byte.
    std::vector<std::uint8_t> Codes() const;
    static QString Joined(const std::vector<std::uint8_t>& codes);

private:
    void Append(int colour, const QString& text);
};

}  // namespace velmar
