#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class CustomList;

namespace velmar {

// The colour codes of a command dialog in a one-column report list: each
// item shows the code as it was typed and holds it as its data.
class ColourCodeList {
public:
    // Gives `list` its one column, headed `heading`, and its looks; the list
    // stays its parent's.
    ColourCodeList(CustomList& list, const QString& heading);

    // One item per comma-ended code of `text` (as ColourText writes them),
    // up to the first empty one.
    void Load(const QString& text);
    // Asks for a code from 1 to 255 on the calculator titled `title` and
    // lists it last unless it is listed.
    void AskToAdd(const QString& title);
    void DeleteSelected();
    // In list order; each listed code taken to its low byte.
    std::vector<std::uint8_t> Codes() const;

    // The codes joined by commas.
    static QString ColourText(const std::vector<std::uint8_t>& codes);

private:
    void Append(int code, const QString& text);

    CustomList& m_list;
};

}  // namespace velmar
