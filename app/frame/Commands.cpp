/*
 * Holds one fixed table of the frame's commands and lends it out as a read-only span. A row has to
 * be looked up by its id with a scan: the rows are not sorted by id, and the text cannot serve as
 * a key, since 32916 and 32911 both read "File". Many of the ids are repeated as names in the
 * header's command namespace or as plain numbers in the tables of EditCommands.cpp, so changing
 * one means changing it everywhere at once. Not every handled command has a row: 57632 and 57616
 * (RecentFile1) have none.
 */
#include "app/frame/Commands.h"

#include <array>

namespace tarvex {
namespace {

// The length comes from the rows themselves, so adding a command needs no count changed. An id
// must fit in 16 bits: a constant above 65535 in these braces is a narrowing error and does not
// compile. Qt takes the & in a menu text as the mark of the mnemonic letter, so "Save &As..."
// answers to A. For 32850 the icon "align-left" stands for ":/icons/align-left.svg".
constexpr std::array kCommands = std::to_array<FrameCommand>({
    {57600, u"&New", u"New", u"new"},
    {57601, u"&Open...", u"Open", u"open"},
    {57602, u"&Close", u"Close", u""},
    {57603, u"&Save", u"Save", u"save"},
    {57604, u"Save &As...", u"Save As", u""},
    {32877, u"&Import...", u"Import", u""},
    {32891, u"Export...", u"Export", u""},
    {57606, u"P&rint Setup...", u"Print Setup", u""},
    {57607, u"&Print...", u"Print", u""},
    {57609, u"Print Pre&view", u"Print Preview", u""},
    {57665, u"E&xit", u"Exit", u""},
    {57643, u"&Undo", u"Undo", u"undo"},
    {57644, u"&Redo", u"Redo", u"redo"},
    {57635, u"Cu&t", u"Cut", u"cut"},
    {57634, u"&Copy", u"Copy", u"copy"},
    {57637, u"&Paste", u"Paste", u"paste"},
    {57642, u"All", u"Select All", u""},
    {32918, u"Data", u"Select Data", u""},
    {32901, u"Color", u"Select Color", u""},
    {32914, u"P&roperties", u"Properties", u""},
    {32850, u"Align Left", u"Align Left", u"align-left"},
    {32851, u"Align Center", u"Align Center", u"align-center"},
    {32852, u"Align Right", u"Align Right", u"align-right"},
    {32853, u"Align Top", u"Align Top", u"align-top"},
    {32854, u"Align Middle", u"Align Middle", u"align-middle"},
    {32855, u"Align Bottom", u"Align Bottom", u"align-bottom"},
    {32856, u"Make Same Width", u"Make Same Width", u"same-width"},
    {32857, u"Make Same Height", u"Make Same Height", u"same-height"},
    {32858, u"Make Same Size", u"Make Same Size", u"same-size"},
    {32889, u"Make Whole Width", u"Make Whole Width", u"whole-width"},
    {32890, u"Make Whole Height", u"Make Whole Height", u"whole-height"},
    {32868, u"Move Back", u"Move Back", u"move-back"},
    {32869, u"Move Forward", u"Move Forward", u"move-forward"},
    {32870, u"Move To Back", u"Move To Back", u"move-to-back"},
    {32871, u"Move To Front", u"Move To Front", u"move-to-front"},
    {32872, u"&Grid", u"Show Grid", u"grid"},
    {32895, u"&Hint", u"Show ToolTip", u"hint"},
    {32896, u"&Icon", u"Show Simulate Organize", u"simulate"},
    {34102, u"Middle Line", u"Show Middle Line", u"middle-line"},
    {34125, u"Show Symmetry Draw", u"Show Symmetry Draw", u"symmetry"},
    {34094, u"Show Mirror View", u"Show Mirror View", u""},
    {34098, u"Show Function View", u"Show Function View", u""},
    {34123, u"&Go To...", u"Go To...", u""},
    {32907, u"Color &Picker", u"Color &Picker", u""},
    {34105, u"Reset Middle Line", u"Reset Middle Line", u""},
    {34092, u"Modify Canvas Size", u"Modify Canvas Size", u""},
    {32916, u"File", u"File", u""},
    {32917, u"Clipboard", u"Clipboard", u""},
    {32911, u"File", u"Picture File", u""},
    {32908, u"Color &Select", u"Color Select", u"color-select"},
    {34116, u"Color Shield", u"Color Shield", u"color-shield"},
    {34091, u"Color Find", u"Color Find", u"color-find"},
    {34188, u"Module Replace", u"Module Replace", u"module-replace"},
    {32892, u"Copy Only Current Color", u"Copy Only Current Color", u"copy-current-color"},
    {32893, u"Copy The Color Exclude Current Color", u"Copy The Color Exclude Current Color",
     u"copy-other-colors"},
    {32894, u"Copy Normally", u"Copy Normally", u"copy-normally"},
    {34095, u"Calculator", u"Calculator", u"calculator"},
    {34096, u"Paint", u"Paint", u"paint"},
    {34101, u"Explorer", u"Explorer", u"explorer"},
    {34185, u"Internet Explorer", u"Internet Explorer", u"browser"},
    {57667, u"&Help Topics", u"Help Topics", u""},
    {34121, u"Update History", u"Update History", u""},
    {34118, u"&Update Online", u"auto update", u""},
    {34187, u"Update Help Manual", u"Update Help Manual", u""},
    {32876, u"&Option", u"Option", u""},
    {32909, u"&Draw", u"Draw", u""},
    {32915, u"Pen And Brush", u"Pen And Brush", u""},
    {34184, u"About &Morvalt...", u"About Morvalt", u""},
    {57664, u"&About Tarvex...", u"About", u""},
    {59393, u"&Status Bar", u"Status Bar", u""},
    {32825, u"Windows...", u"Windows", u""},
});

}  // namespace

// The span points into kCommands, which has static storage, as have the literals behind its string
// views. Callers may therefore keep the span or a row's address for the whole run, and own
// nothing. The table is a compile-time constant, so it can be read even while other static objects
// are being built.
std::span<const FrameCommand> frameCommands() {
    // The array converts to a span of its full length.
    return kCommands;
}

}  // namespace tarvex
