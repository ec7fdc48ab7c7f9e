/*
 * Describes the Velmar settings group and gives the rest of the program global functions to read,
 * write and reset its keys. The functions hold no values: each passes velmarGroup and the key to
 * the settings store, which works from the tables here. Key 0 is text and has its own pair of
 * accessors, and the other keys are integers. Key 1 is the exception among them, as its reads and
 * writes are routed to the brand marker instead of the settings file.
 */
#include "settings/groups/VelmarSettings.h"

#include "settings/store/BrandMarker.h"
#include "settings/store/SettingsStore.h"

namespace prefsmith {
namespace {

// Covers keys 0 to 82 without a gap; a new key needs an enumerator, a row here and a default. The
// names are stored text, so spellings such as PartKint and JacquardLycar have to stay. Names may
// start with a digit, as 1x1Conversion and 191_198 do, which an enumerator cannot. Keys 12 to 14
// hold sizes that count only for the machine row in key 82, and nothing here links them, so code
// that writes the sizes must also write key 82.
constexpr KeyName kVelmarNames[] = {
    {VelmarFileCsf, u"FileCsf"},
    {VelmarBrevane, u"Brevane"},
    {VelmarShapeWidth, u"ShapeWidth"},
    {VelmarShapeHeight, u"ShapeHeight"},
    {VelmarShapeSelect, u"ShapeSelect"},
    {VelmarCreateRibbing, u"CreateRibbing"},
    {VelmarRibbing, u"Ribbing"},
    {VelmarPackage, u"Package"},
    {VelmarNeedles, u"Needles"},
    {VelmarRevolutions, u"Revolutions"},
    {VelmarBodyRevolutions, u"BodyRevolutions"},
    {VelmarBodyType, u"BodyType"},
    {VelmarMachineWidth, u"MachineWidth"},
    {VelmarMachineNeedle, u"MachineNeedle"},
    {VelmarMachineHead, u"MachineHead"},
    {VelmarSystem, u"System"},
    {VelmarPullBoard, u"PullBoard"},
    {VelmarYarnPos, u"YarnPos"},
    {VelmarChangeAct, u"ChangeAct"},
    {VelmarSingleViewExport, u"SingleViewExport"},
    {VelmarPreCheck, u"PreCheck"},
    {Velmar1x1Conversion, u"1x1Conversion"},
    {VelmarFBTransfer, u"FBTransfer"},
    {VelmarThumbHeight, u"ThumbHeight"},
    {VelmarThumbWidth, u"ThumbWidth"},
    {VelmarSaveExpand, u"SaveExpand"},
    {VelmarDeleteExpandEmpty, u"DeleteExpandEmpty"},
    {VelmarJacquardTuckMode, u"JacquardTuckMode"},
    {VelmarJacquardTuckFall, u"JacquardTuckFall"},
    {VelmarJacquardTuckDistance, u"JacquardTuckDistance"},
    {VelmarJacquardTuckInterval, u"JacquardTuckInterval"},
    {VelmarJacquardTuckNumber, u"JacquardTuckNumber"},
    {VelmarJacquardTuckPosition, u"JacquardTuckPosition"},
    {VelmarJacquardBackMode, u"JacquardBackMode"},
    {VelmarJacquardSpeed, u"JacquardSpeed"},
    {VelmarJacquardNew, u"JacquardNew"},
    {VelmarJacquardConnect, u"JacquardConnect"},
    {VelmarJacquardLycar, u"JacquardLycar"},
    {VelmarJacquardSingleSide, u"JacquardSingleSide"},
    {VelmarWaySafeNeedle, u"WaySafeNeedle"},
    {VelmarIntarsiaSafeNeedle, u"IntarsiaSafeNeedle"},
    {VelmarVNeckSafeNeedle, u"VNeckSafeNeedle"},
    {VelmarBlackCircle, u"BlackCircle"},
    {VelmarIntarsiaConnect, u"IntarsiaConnect"},
    {VelmarIntarsiaPlace, u"IntarsiaPlace"},
    {VelmarIntarsiaIn, u"IntarsiaIn"},
    {VelmarIntarsiaSingle, u"IntarsiaSingle"},
    {VelmarIntarsiaInTuckKnit, u"IntarsiaInTuckKnit"},
    {VelmarIntarsiaFallInterval, u"IntarsiaFallInterval"},
    {VelmarIntarsiaFallTimes, u"IntarsiaFallTimes"},
    {VelmarIntarsiaInMinPin, u"IntarsiaInMinPin"},
    {VelmarIntarsiaInSection, u"IntarsiaInSection"},
    {VelmarIntarsiaJacquardSection, u"IntarsiaJacquardSection"},
    {VelmarIntarsiaJacquardConnect, u"IntarsiaJacquardConnect"},
    {VelmarIntarsiaSpeed, u"IntarsiaSpeed"},
    {VelmarIntarsiaDiamond, u"IntarsiaDiamond"},
    {VelmarVNeckIntarsia, u"VNeckIntarsia"},
    {VelmarCompileOptions, u"CompileOptions"},
    {Velmar191_198, u"191_198"},
    {VelmarCompileFinal, u"CompileFinal"},
    {VelmarCntAlign, u"CntAlign"},
    {VelmarMergeKnitTransfer, u"MergeKnitTransfer"},
    {VelmarAutoYarnOut, u"AutoYarnOut"},
    {VelmarAutoYarnFollow, u"AutoYarnFollow"},
    {VelmarAutoYarnIn, u"AutoYarnIn"},
    {VelmarTieColor, u"TieColor"},
    {VelmarAutoPackagePage, u"AutoPackagePage"},
    {VelmarTuckAutoConnection, u"TuckAutoConnection"},
    {VelmarDisableTuck2, u"DisableTuck2"},
    {VelmarAutoStar, u"AutoStar"},
    {VelmarStitchScope, u"StitchScope"},
    {VelmarPartKint, u"PartKint"},
    {VelmarKnitWhole, u"KnitWhole"},
    {VelmarExpandMode, u"ExpandMode"},
    {VelmarFallMode, u"FallMode"},
    {VelmarSinkEnableTransition, u"SinkEnableTransition"},
    {VelmarEnablePartialPackage, u"EnablePartialPackage"},
    {VelmarCompileCnt, u"CompileCnt"},
    {VelmarIntarsiaDoubleYarn, u"IntarsiaDoubleYarn"},
    {VelmarReduceRocking, u"ReduceRocking"},
    {VelmarMergeDifferSpeed, u"MergeDifferSpeed"},
    {VelmarYarnStayRows, u"YarnStayRows"},
    {VelmarMachineSizesOf, u"MachineSizesOf"},
};
// Key 1's default only reaches the settings file through SetDefaultVelmarParameters.
constexpr IntDefault kVelmarDefaults[] = {
    {VelmarBrevane, 0},
    {VelmarShapeWidth, 1024},
    {VelmarShapeHeight, 1024},
    {VelmarShapeSelect, 0},
    {VelmarCreateRibbing, 0},
    {VelmarRibbing, -1},
    {VelmarPackage, -1},
    {VelmarNeedles, 0},
    {VelmarRevolutions, 0},
    {VelmarBodyRevolutions, 0},
    {VelmarBodyType, -1},
    {VelmarMachineWidth, 0},
    {VelmarMachineNeedle, 0},
    {VelmarMachineHead, 0},
    {VelmarSystem, 0},
    {VelmarPullBoard, 1},
    {VelmarYarnPos, 0},
    {VelmarChangeAct, 0},
    {VelmarSingleViewExport, 0},
    {VelmarPreCheck, 0},
    {Velmar1x1Conversion, 0},
    {VelmarFBTransfer, 0},
    {VelmarThumbHeight, 64},
    {VelmarThumbWidth, 64},
    {VelmarSaveExpand, 1},
    {VelmarDeleteExpandEmpty, 1},
    {VelmarJacquardTuckMode, 0},
    {VelmarJacquardTuckFall, 1},
    {VelmarJacquardTuckDistance, 4},
    {VelmarJacquardTuckInterval, 5},
    {VelmarJacquardTuckNumber, 1},
    {VelmarJacquardTuckPosition, 0},
    {VelmarJacquardBackMode, 1},
    {VelmarJacquardSpeed, 1},
    {VelmarJacquardNew, 0},
    {VelmarJacquardConnect, 1},
    {VelmarJacquardLycar, 0},
    {VelmarJacquardSingleSide, 0},
    {VelmarWaySafeNeedle, 50},
    {VelmarIntarsiaSafeNeedle, 10},
    {VelmarVNeckSafeNeedle, 30},
    {VelmarBlackCircle, 0},
    {VelmarIntarsiaConnect, 0},
    {VelmarIntarsiaPlace, 0},
    {VelmarIntarsiaIn, 1},
    {VelmarIntarsiaSingle, 0},
    {VelmarIntarsiaInTuckKnit, 1},
    {VelmarIntarsiaFallInterval, 2},
    {VelmarIntarsiaFallTimes, 2},
    {VelmarIntarsiaInMinPin, 2},
    {VelmarIntarsiaInSection, 1},
    {VelmarIntarsiaJacquardSection, 0},
    {VelmarIntarsiaJacquardConnect, 0},
    {VelmarIntarsiaSpeed, 1},
    {VelmarIntarsiaDiamond, 0},
    {VelmarVNeckIntarsia, 1},
    {VelmarCompileOptions, 1},
    {Velmar191_198, 0},
    {VelmarCompileFinal, 1},
    {VelmarCntAlign, 3},
    {VelmarMergeKnitTransfer, 1},
    {VelmarAutoYarnOut, 0},
    {VelmarAutoYarnFollow, 5},
    {VelmarAutoYarnIn, 1},
    {VelmarTieColor, 0},
    {VelmarAutoPackagePage, 1},
    {VelmarTuckAutoConnection, 0},
    {VelmarDisableTuck2, 0},
    {VelmarAutoStar, 0},
    {VelmarStitchScope, 4},
    {VelmarPartKint, 10},
    {VelmarKnitWhole, 10},
    {VelmarExpandMode, 0},
    {VelmarFallMode, 0},
    {VelmarSinkEnableTransition, 0},
    {VelmarEnablePartialPackage, 0},
    {VelmarCompileCnt, 0},
    {VelmarIntarsiaDoubleYarn, 1},
    {VelmarReduceRocking, 16},
    {VelmarMergeDifferSpeed, 1},
    {VelmarYarnStayRows, 3},
    {VelmarMachineSizesOf, -1},
};
// Key 0 is the group's one text key, which is why the integer defaults above begin at key 1 and
// run to 82.
constexpr TextDefault kVelmarTexts[] = {{VelmarFileCsf, u""}};

// Asks the marker on each call and keeps no copy here, so a mode set through writeBrandMode needs
// no refresh on this side.
int readBrandMode() {
    return BrandMarker::ofThisProgram().mode();
}
void writeBrandMode(int mode) {
    BrandMarker::ofThisProgram().setMode(mode);
}

// Plain functions fit in this constexpr table because their addresses are constant expressions.
// With this row, GetVelmarParameters(1) ends in readBrandMode and SetVelmarParameters(1, 2) ends
// in setMode(2), so callers use key 1 like the other integer keys.
constexpr ExternalKey kVelmarExternal[] = {{VelmarBrevane, readBrandMode, writeBrandMode}};

}  // namespace

// The initialisers go by position: the 0 has to be written out so that the external table lands in
// the place after it. Without that table key 1 would be treated as an ordinary stored integer.
constexpr SettingsGroup velmarGroup{u"Velmar",    u"Velmar", kVelmarNames,   kVelmarDefaults,
                                    kVelmarTexts, 0,         kVelmarExternal};

}  // namespace prefsmith

using prefsmith::velmarGroup;

// For the list-valued keys 27, 33 and 58 the result is the number of an enumerator in
// VelmarChoices.h: key 33 defaults to 1, which is JacquardBackMode::AllSelected. Those are scoped
// enumerations, so the caller has to cast.
int GetVelmarParameters(int key) {
    return readInt(velmarGroup, key);
}
// The value is handed on without a range check here, so callers keep to the key's own numbers,
// such as 0 to 6 for key 58. Writing VelmarPullBoard reaches beyond this group: the default of the
// CraftCx key Yarn8 is 7 only while the pull board and PullYarn8 are both nonzero, and 8
// otherwise.
void SetVelmarParameters(int key, int value) {
    writeInt(velmarGroup, key, value);
}
void GetVelmarStringParameters(int key, QString& value) {
    value = readString(velmarGroup, key);
}
void SetVelmarStringParameters(int key, const QString& value) {
    writeString(velmarGroup, key, value);
}
bool GetVelmarParametersPair(int key, QString& name, int& value) {
    return readPair(velmarGroup, key, name, value);
}
// Does not switch the brand mode: after a call with VelmarBrevane the getter still returns the
// marker's mode. To change that mode, call SetVelmarParameters with the key, which goes through
// writeBrandMode.
void SetDefaultVelmarParameters(int key) {
    writeDefault(velmarGroup, key);
}
