/*
 * Fixes the numbers by which commands, menu and tool bars are known, and pairs twenty of the
 * commands with button texts. A chosen id travels as a plain number to ExecMachineMenu, which
 * looks it up among rows keyed by these constants and then among the view copies. The values are
 * therefore a contract between whatever sends an id and the dispatch, and both sides have to agree
 * on them.
 */
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The flat machine's command ids: its menu, its tool bars and its shortcut
// keys carry them.
namespace velmar::command {

inline constexpr std::uint32_t CompileAction = 42809;
inline constexpr std::uint32_t YarnConfigure = 42810;
inline constexpr std::uint32_t YarnStartPosition = 42811;
inline constexpr std::uint32_t MachineType = 42812;
// The six conversions among knit, intarsia and jacquard have no command row; the view copy table
// lists them as bare numbers, this one as 42813. Changing one of these constants means changing
// that table too.
inline constexpr std::uint32_t KnitToIntarsia = 42813;
inline constexpr std::uint32_t IntarsiaToKnit = 42814;
inline constexpr std::uint32_t DisplayYarnDirection = 42815;
inline constexpr std::uint32_t UserMicro = 42816;
inline constexpr std::uint32_t SavePat = 42817;
inline constexpr std::uint32_t BackIntarsia = 42818;
inline constexpr std::uint32_t UserMicroForeground = 42819;
inline constexpr std::uint32_t UserMicroOutbound = 42820;
inline constexpr std::uint32_t KnitToJacquard = 42846;
inline constexpr std::uint32_t IntarsiaToJacquard = 42847;
inline constexpr std::uint32_t JacquardToKnit = 42848;
inline constexpr std::uint32_t JacquardToIntarsia = 42849;
inline constexpr std::uint32_t KnitSendTo = 42870;
inline constexpr std::uint32_t YarnSplit = 42895;
inline constexpr std::uint32_t ChangeToHcd = 42897;
// Also reached by F4 without a modifier, which ExecAccelKey ties to this command directly.
inline constexpr std::uint32_t CraftBill = 42900;
// Flips a stored setting, as DeleteExpandEmptyLine does, and does no work on the pattern itself.
inline constexpr std::uint32_t SaveExpandFile = 42913;
inline constexpr std::uint32_t ExpandKnit = 42917;
inline constexpr std::uint32_t ShapeSetting = 42922;
inline constexpr std::uint32_t DeleteExpandEmptyLine = 42924;
inline constexpr std::uint32_t Conversion1x1 = 42926;
inline constexpr std::uint32_t CompressSeparate = 42928;
inline constexpr std::uint32_t YarnToWeaveMode = 42930;
inline constexpr std::uint32_t SlideAndDraw = 42931;
inline constexpr std::uint32_t NarrowingSplit = 42934;
inline constexpr std::uint32_t SetSeparatelyTransition = 42940;
inline constexpr std::uint32_t AutoCompressEmpty = 42942;
inline constexpr std::uint32_t ImportCntFile = 42948;
inline constexpr std::uint32_t YarnFillColors = 42950;
inline constexpr std::uint32_t ChangeToBackground = 42965;
inline constexpr std::uint32_t BuoyancyLineYarn = 42967;
inline constexpr std::uint32_t ImportUserMicro = 42972;
inline constexpr std::uint32_t AutoCopyDensity = 42974;
inline constexpr std::uint32_t DisplayYarnStop = 42976;
inline constexpr std::uint32_t ChangeToCntFile = 42978;
inline constexpr std::uint32_t CorrectJacquardView = 42981;
inline constexpr std::uint32_t LoadWorkParameter = 42986;
inline constexpr std::uint32_t FillJacquardView = 43044;
inline constexpr std::uint32_t ColorScheme = 43054;
inline constexpr std::uint32_t PartialSeparation = 43058;
// Shares one conversion routine with StollToHcd; only the format passed to it differs.
inline constexpr std::uint32_t KnitcadToHcd = 43090;
inline constexpr std::uint32_t StollToHcd = 43091;

// The menu and the two forms of the tool bar, for large and small icons.
inline constexpr std::uint32_t MenuId = 700;
inline constexpr std::uint32_t LargeToolBarId = 3008;
inline constexpr std::uint32_t LargeToolBarBitmap = 3003;
inline constexpr std::uint32_t SmallToolBarId = 3009;
inline constexpr std::uint32_t SmallToolBarBitmap = 3025;

// The buttons of the machine's tool bars, in order, with their base texts.
struct ToolButton {
    // Points at a string literal, so a row owns nothing and the table can be built at compile
    // time.
    const char16_t* caption;
    std::uint32_t command;
};
// The count is written out: a row too many does not compile, while a row too few leaves a last
// button with a null caption and command 0. Change the count together with the rows.
inline constexpr std::array<ToolButton, 20> kToolButtons{{
    {u"Knit->Intarsia", KnitToIntarsia},
    {u"Knit->Jacquard", KnitToJacquard},
    {u"Intarsia->Knit", IntarsiaToKnit},
    {u"Intarsia->Jacquard", IntarsiaToJacquard},
    {u"Jacquard->Knit", JacquardToKnit},
    {u"Jacquard->Intarsia", JacquardToIntarsia},
    {u"User Micro", UserMicro},
    {u"Expand Knit", ExpandKnit},
    {u"Yarn Split", YarnSplit},
    {u"Yarn -> Weave Mode", YarnToWeaveMode},
    {u"Yarn Fill Colors", YarnFillColors},
    {u"Shape Setting", ShapeSetting},
    {u"1x1 Conversion", Conversion1x1},
    {u"Compress,Separate", CompressSeparate},
    {u"Slide and Draw", SlideAndDraw},
    {u"Narrowing Split", NarrowingSplit},
    {u"Import CNT File", ImportCntFile},
    {u"Change To Background", ChangeToBackground},
    {u"Display Yarn Stop", DisplayYarnStop},
    {u"Change To CNT File", ChangeToCntFile},
}};

// The base text of a command; empty for an id the machine does not run.
QString CommandCaption(std::uint32_t id);

}  // namespace velmar::command
