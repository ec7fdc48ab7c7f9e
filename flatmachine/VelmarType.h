#pragma once

#include "compiler/records/BuoyancyLineArea.h"
#include "flatmachine/FlatMachineInfo.h"
#include "flatmachine/OwnedWindow.h"
#include "flatmachine/PatternSideData.h"
#include "flatmachine/VelmarContext.h"
#include "flatmachine/compile/ExpandConversion.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/import/PatImage.h"
#include "flatmachine/yarn/MachineYarns.h"
#include "machinebase/StitchbedType.h"

#include <QString>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QMenu;

namespace compile {
struct tagDataBufferInfo;
struct tagHcdBufferInfo;
struct tagMachineCompileInfo;
struct tagMachineCompileParameter;
struct tagWorkParamData;
}  // namespace compile

namespace velmar {

class CommandHost;
struct FuncLineMenu;
struct KnitRows;
class CUwdDlg;
class CCompressDlg;
class CSlideDrawDlg;
struct CntFileSetBytes;
class CActionView;
struct CntImportResult;
struct SetForm;
struct MarbrelCanvases;
class CompileOptions;
struct CompileState;
struct FuncLineState;
struct MachineWorkParams;
enum class CompileProgram;
class HcdConversionRunner;

// The yarn numbers of a pattern's user-micro cells and where they stand.
struct UserMicroCells {
    QImage bitmap;
    QPoint topLeft;
};

// The flat knitting machine: its identity, its description and work
// parameters from the machine database. Every object answers for its own
// machine; nothing of one object is kept where another could read it.
class CVelmarType : public stitchbed::CStitchbedType {
public:
    static constexpr int kYarnPositions = MachineYarns::kYarnPositions;
    static constexpr int kStitchColumns = 16;
    static constexpr int kWorkParamRows = 32;
    static constexpr std::size_t kYarnRecords = MachineYarns::kYarnRecords;
    static constexpr std::size_t kYarnRecordBytes = MachineYarns::kYarnRecordBytes;
    static constexpr int kBackIntarsiaSide = BackIntarsiaCells::kSide;
    using YarnRecord = MachineYarns::YarnRecord;
    using BackIntarsiaGrid = BackIntarsiaCells::Grid;

    CVelmarType(const QString& factoryName, const QString& machineName);
    ~CVelmarType() override;

    int GetMachineType() override;
    int GetMachineDetail() override;
    platform::ModuleHandle GetMachineHinstance() override;
    int GetFileNameLength() override;
    QString GetMachineName() override;
    QString GetFactoryName() override;
    bool OriginIsTop() override;
    bool HasFuncView() override;
    int GetFuncIndIndex() override;

    // The flat machine's part of a pattern document, then the machine-type
    // base's sections. Reading throws platform::ArchiveError on a document it
    // cannot take: a section out of place, a size outside its bounds or
    // beyond the bytes left, a function-line canvas of another width.
    void Serialize(platform::ArchiveWriter& archive, std::uint32_t version, const QString& mainView,
                   QObject* document) override;
    void Serialize(platform::ArchiveReader& archive, std::uint32_t version, const QString& mainView,
                   QObject* document) override;
    // The float-line areas, in the stream "FTA" of a document that has any;
    // a document without it has none.
    std::vector<platform::CompoundStream> GetDocumentStreams() override;
    void ReadDocumentStreams(const stitchbed::DocumentStreamSource& streams) override;

    // True when the page's window holds a loaded machine file.
    bool HasWorkPage(const QString& pageName) override;
    bool Shaping() override;
    stitchbed::ColorItemMap* GetColorItemDefMap(const QString& view) override;
    stitchbed::ColorBarList* GetColorBarList() override;
    stitchbed::ToolBarList* GetCustomToolBarList() override;
    // Runs the button's command as ExecMachineMenu does.
    void ExecCustomToolBar(std::uint32_t button, std::uint32_t reserved,
                           const QString& documentPath, QWidget* mainWindow,
                           QToolBar& toolBar) override;

    // The machine menu 700 and the tool bar of the icon size in use; the
    // expand-file switches carry their check marks.
    void GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                        std::uint32_t& bitmapId) override;
    std::vector<stitchbed::MachineMenuEntry> GetMenuDescription(std::uint32_t menuId) override;
    std::vector<stitchbed::MachineToolButton> GetToolBarDescription(
        std::uint32_t toolBarId, std::uint32_t bitmapId) override;
    // The command's caption: the whole string is its prompt.
    QString GetCommandString(std::uint32_t id) override;
    void UpdateMachineMenu(std::uint32_t id, QAction* action) override;
    // Tells the main window that a machine command starts, then runs the
    // command; the command's result, false for an id the machine does not
    // run.
    bool ExecMachineMenu(std::uint32_t id, QWidget* mainWindow, const QString& documentPath,
                         QToolBar& toolBar) override;
    // F4 runs the craft bill, Ctrl+F1 to Ctrl+F12 the machine command the
    // user bound to the key; false for any other key.
    bool ExecAccelKey(std::uint32_t modifier, std::uint32_t key, QWidget* mainWindow,
                      const QString& documentPath, QToolBar& toolBar) override;
    // The user-micro cells of the knit rows from the bottom up to the end
    // mark, with the yarn number of each as the user micros knit on the
    // front (or back); none without user micros or such cells.
    std::optional<UserMicroCells> BuildUserMicroColors(bool front);
    // Pastes those yarn numbers into the knit view; false without any.
    bool ExecuteUserMicroColor(QWidget* mainWindow, bool front);

    // The machine-type dialog; on OK `mainWindow`, when given, hears that the
    // document changed (true).
    bool ExecuteMachineType(QWidget* mainWindow);

    // Sets the module folder and the module name from the plug-in's file.
    void GetModulePath();
    // The thumbnail of the knit canvas's cells in use.
    QImage GetThumbImage(std::uint32_t& width, std::uint32_t& height) override;

    // Narrowing Split: asks the Narrowing Split dialog, then splits the rows
    // of the knit selection into `result`. True when the list is to be
    // applied (it may be empty after a refusal the user was told); false
    // when there is nothing to apply: no selection with knit cells, the
    // dialog cancelled or without colours, a canvas missing or unreadable,
    // or no room for the rows (told).
    bool ExecuteNarrowingSplit(CommandHost& host, std::list<stitchbed::BitmapInfoTag>& result);
    // Shape Setting: asks the Shape Setting dialog, then pastes the knit
    // selection's piece back with its edges marked. True when a mark was
    // written and pasted; false, pasting nothing, without a selection of
    // knit cells, on Cancel or when the knit canvas is missing or
    // unreadable.
    bool ExecuteShapeSetting(CommandHost& host);
    // Correct Jacquard View: with the jacquard view active, the gaps inside
    // its figures in the selection (or in its cells in use) closed and
    // pasted back, and "Success" said. False, with nothing pasted, in
    // another view, without jacquard cells there or a readable canvas.
    bool ExecuteCorrectJacquardView(CommandHost& host);
    // Fill Jacquard View: with the jacquard view active, asks where the
    // zigzag starts, then pastes back the selection (or the cells in use)
    // with its run ends widened in the palette's colour (each run's own
    // for none) and says "Success". False as Correct, and on Cancel.
    bool ExecuteFillJacquardView(CommandHost& host);
    // Partial separation: asks for the separation colours, then splits the
    // pieces of the knit selection one above the other or lets them fall
    // back into `result`. False when there is nothing to apply: Cancel, no
    // colours, no selection with knit cells, fewer than two regions or
    // interleaved ones, or a band that would grow above the canvas (told).
    bool ExecutePartSplit(CommandHost& host, std::list<stitchbed::BitmapInfoTag>& result);
    // Change To Background: the pattern canvases turned over onto the other
    // bed into `result`; false when there is nothing to apply (a canvas
    // missing or unreadable, no knit cells, no memory).
    bool ExecuteToBackground(std::list<stitchbed::BitmapInfoTag>& result);
    // 1x1 Conversion: the pattern canvases' columns doubled into `result`;
    // false when there is nothing to apply, also when the doubled pattern
    // would not fit the knit canvas (told).
    bool Execute1x1Conversion(std::list<stitchbed::BitmapInfoTag>& result);
    // Set Separately Transition: the function line's separately-transition
    // column raised to at least 1 up to the end mark, to paste from the top
    // row; null without an end mark or a readable knit and function line.
    std::unique_ptr<QImage> ExecuteSetTransition();
    // Auto Compress Empty: the empty rows below the end mark dropped, the
    // rebuilt area in `result`; false when no row is dropped or there is
    // nothing to read.
    bool ExecuteAutoEmpty(std::list<stitchbed::BitmapInfoTag>& result);
    // Yarn Configure: the yarn-setting pages in "Yarns Settings"; on OK they
    // replace the document's and the document is marked modified (true).
    bool ExecuteYarnConfigure(QWidget* mainWindow);
    // Color Scheme: the colour-scheme dialog over the knit canvas's colour
    // items, the scheme folder first given the shipped default scheme when it
    // lacks one. True only when the dialog was accepted, which it never is.
    bool ExecuteColorScheme(QWidget* mainWindow);
    // Back Intarsia: the grid in its editor, sized as the document's or,
    // without one, as the settings say (1 to 64 a side); the edited grid
    // becomes the document's however the editor closed, and the document is
    // marked modified.
    bool ExecuteBackIntarsia(CommandHost& host, QWidget* parent);
    // Buoyancy Line Yarn: the float-line areas in their dialog; they change
    // only when it is accepted.
    bool ExecuteBuoyancyLine(CommandHost& host, QWidget* parent);
    const std::vector<compile::tagBuoyancyLineArea>& BuoyancyAreas() const {
        return m_buoyancyAreas;
    }

    // Compress,Separate and Slide and Draw: the modeless dialog of this
    // machine, made on the first call with `mainWindow` as its parent and
    // the main window it talks to, shown again on later calls.
    bool ExecuteCompressSeparate(QWidget* mainWindow);
    bool ExecuteSlideDraw(QWidget* mainWindow);

    // Auto Copy Density: the function line pasted back with every row's
    // densities copied into the items that follow them.
    bool ExecuteCopyDensity(CommandHost& host);
    // Display Yarn Stop: the carriers' rest marks pasted into the knit rows
    // up to the end row and their directions into the function line; false,
    // pasting nothing, after a refused row (told) or without an end row.
    bool ExecuteDisplayYarnStop(CommandHost& host);
    // Yarn Split: the second carriers the Yarn Split dialog gives the
    // carriers of the function-line selection (or of the whole line), as a
    // bitmap one column wide to paste from `range`'s top row; null when
    // cancelled or without rows.
    std::unique_ptr<QImage> ExecuteYarnSplit(CommandHost& host, platform::Rect& range);
    // Yarn Fill Colors: the plan of the "Yarn Fill Colors" dialog written
    // into the carrier items of the function line from its start row up, as
    // one paste; false when cancelled, empty or too high for the canvas.
    bool ExecuteYarnFill(CommandHost& host);
    // Yarn -> Weave Mode: the carriers (15,1) of the function-line selection
    // (or of the whole line) that the dialog gives weave modes become those
    // modes in (14,1) to (14,3), pasted from the selection's top row; false
    // when cancelled or without rows.
    bool ExecuteYarn2WeaveMode(CommandHost& host);
    // Yarn Start Position: the carriers' start positions edited in the
    // "Yarn Position" dialog; on OK they are the machine's and the document
    // is marked modified (true).
    bool ExecuteYarnPosition(CommandHost& host);

    // The description page of a machine of this factory, placed at `rect`
    // of `parent`; the machine type owns it until its next page.
    QWidget* GetMachineInfo(int factoryId, const QString& machineName, platform::Rect rect,
                            QWidget* parent, QString& info) override;
    // Takes the width, needles per inch and head of a description page, kept
    // for the page's machine.
    void SetMachineInfo(QWidget* page) override;
    // Becomes the machine of that name, with what its description page says.
    void ChangeMachine(const QString& machineName, QWidget* infoPage);

    // Compiles the saved document into its machine files with the compile
    // program; false when the user cancelled, a check or a step failed (each
    // has told the user).
    bool ExecuteCompile(QWidget* mainWindow, const QString& documentPath);
    // The five compile option pages, after the Flat Machine page.
    std::vector<std::unique_ptr<prefsmith::PropertyPage>> GetOptionPages() override;
    // The compile options of the settings; fields 19, 20, 49 and the yarn
    // stops onwards stay as they are.
    void GetMachineCompileParameter(compile::tagMachineCompileParameter& record);
    void MCPSetYarnStop(compile::tagMachineCompileParameter& record);
    // Runs the compile program on the compile bitmap; with `pack` the
    // compiled file set is packed into an HCD file afterwards. True only
    // when the program compiled the pattern.
    bool CompileCnt(QWidget* mainWindow, const compile::tagMachineCompileParameter& record,
                    bool expand, bool pack);
    // Packs the compiled file set beside the compile bitmap into its HCD
    // file, with the row directions of the last compile.
    bool ChangeToHCD(const compile::tagMachineCompileParameter& record);
    // The document path that the compile bitmap path stands for.
    QString CompiledDocumentPath() const;
    // Packs the machine files of the pattern at `documentPath` into its HCD file.
    bool ExecuteChangeToHCD(const QString& documentPath);
    // Removes the "_EXP" side files of the document.
    void DeleteExpandFile(const QString& documentPath);
    // Writes the "_EXP" side files from the conversion's buffers.
    void SaveExpandFile(const QString& documentPath, compile::tagHcdBufferInfo& buffers);
    // One buffer as an 8-bit bitmap file; false when nothing was written.
    bool SaveExpandFile(const QString& filePath, const compile::tagDataBufferInfo& buffer);
    // The conversion stage that the compile and Expand Knit expand the
    // pattern with.
    void SetExpandConversion(ExpandConversion conversion);
    // Expand Knit: saves the document and has the conversion stage expand
    // the saved pattern; appends the expanded knit canvas, the intarsia and
    // jacquard canvases that the expansion fills or clears, and the function
    // lines to `bitmaps`. False when the save, the conversion or a canvas too
    // short for its expansion stops it (each has told the user) or when there
    // is nothing to expand.
    bool ExecuteExpandKnit(QWidget* mainWindow, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // Import CNT File: the file set (or the HCD file made from one) that the
    // user picks in "Import CNT File", decoded into new knit, intarsia,
    // jacquard and function-line bitmaps appended to `bitmaps`, each placed
    // at its canvas's data rectangle; the carriers' start sides become those
    // of the set. False, with both unchanged, when the user cancelled or the
    // set cannot be imported (the user is told why).
    bool ExecuteImportCnt(QWidget* parent, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The same for the files `base` + ".CNT", ".PAT", ".PRM" and ".YTX".
    bool DoImportCnt(const QString& base, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The same for the CNT, PAT, PRM and YTX parts of the HCD file `path`.
    bool DoImportHcd(const QString& path, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // Hands the machine file of an imported pattern `file` to the "View CNT"
    // page: the CNT file of the same base, or its HCD file when there is
    // only that. False when the machine has no such page window.
    bool ImportAction(const QString& file) override;
    // The import filter of the pattern document: bitmap file sets and DAT
    // files.
    QString GetImportFilter() override;
    // A ".DAT" file through the DAT import; a ".BMP" file with the members
    // of its file set (".INA", ".JQD", ".OPT" in any case, the older OPT
    // forms converted) appended to `bitmaps`, its ".YSY", ".UWD" and ".1X1"
    // members replacing the carrier settings, user micros and back intarsia.
    // False for any other file, and, told and with nothing changed, for a
    // set of which no bitmap loads.
    bool ImportFile(const QString& file, std::list<stitchbed::BitmapInfoTag>& bitmaps) override;
    // How an import of one form of file set went.
    enum class SetImport {
        OtherForm,  // the files are no set of that form; nothing changed
        Imported,   // the bitmaps are appended, the side files read
        Refused,    // a set of that form that cannot be imported (told)
    };
    // A Marbrel 6.05 file set under `base` (its OPT 140 columns wide): the
    // converted knit, intarsia, jacquard and function-line bitmaps appended
    // to `bitmaps`, its ".YSY" and ".UWD" replacing the carrier settings and
    // user micros.
    SetImport ImportMarbrel605(const QString& base, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The DAT file `path` as an 8-bit bitmap with the DAT palette; null for
    // a path not ending in ".DAT" or a file that cannot be read, and, after
    // saying "file format err.", for a file that is no DAT file we can read.
    std::unique_ptr<QImage> GetDatBitmap(const QString& path);
    static const QList<QRgb>& GetDatPalette();
    // The DAT file's picture on black; null when it cannot be read.
    QImage GetMainPatternBitmap(const QString& path) override;
    // The DAT import: the pattern the user picks in "Select pattern" as new
    // knit and function-line bitmaps appended to `bitmaps`; false when the
    // file cannot be read, the user cancels or the pattern does not fit.
    bool ImportDatFile(const QString& path, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The same for the pattern `selection` of the DAT bitmap `dat`. False,
    // `bitmaps` unchanged, when a canvas is missing, the pattern does not fit
    // (told) or its bottom or top row holds no needle.
    bool ImportDatFile(std::list<stitchbed::BitmapInfoTag>& bitmaps, const QImage& dat,
                       const platform::Rect& selection);
    // True when the pattern has at least `rows` rows; otherwise says "total
    // rows out of range".
    bool AssertRibbing(int rows);
    // The PAT file `path` into the PAT canvas, which takes its size; the
    // canvas stays as it was when the file cannot be read or has no line.
    void ImportPatFile(const QString& path);
    // The PAT file the PAT canvas was last loaded from.
    const QString& PatFileName() const { return m_strPatFile; }
    // An 8-bit indexed bitmap file with the machine's canvas palette; null
    // for any other file.
    std::unique_ptr<QImage> ImportBmpFile(const QString& path);
    // A double click on a row of the PAT, knit, intarsia or jacquard canvas
    // finds that row on the "View CNT" page.
    void OnLButtonDblClk(int canvasIndex, std::uint32_t flags, QPoint point) override;
    // Import User Micro: the lead block, every defined user micro and the
    // closing block as a knit and a function-line block above the knit
    // canvas's used area, appended to `bitmaps`, and two one-column bitmaps
    // from `startRow` down that move the pattern rows' item numbers from
    // function line 2 item 1 to function line 1 item 4. False, the
    // out-parameters untouched, when a canvas is missing or the block does
    // not fit (the user is told).
    bool ExecuteImportUWD(std::list<stitchbed::BitmapInfoTag>& bitmaps,
                          std::unique_ptr<QImage>& oldItemColumn,
                          std::unique_ptr<QImage>& newItemColumn, int& startRow);
    // User Micro: the user-micro editor over the main window, made on the
    // first call and kept until this object goes, given the user micros on
    // every call.
    bool ExecuteUserMicro(QWidget* mainWindow);
    // The colour picked in the main window's colour bar, for the user-micro
    // editor while there is one.
    void SetCurrentColor(std::uint8_t color) override;
    // The user-micro data zeroed at its length, or replaced by `data`.
    void ResizeUwd();
    void ResizeUwd(std::span<const std::uint8_t> data);
    // A one-column function-line bitmap of the yarn directions of the last
    // compile of `documentPath`, in whatever run it was made; null when there
    // is nothing to show.
    std::unique_ptr<QImage> ExecuteYarnDirection(const QString& documentPath);
    // The bitmap of the directions file `path` for the item `item` of the
    // function-line canvas, up to the pattern's end row.
    std::unique_ptr<QImage> YarnDirection(const QString& path,
                                          const stitchbed::CanvasInfoTag& canvas,
                                          funcline::ItemId item);
    // Keeps the document `path` and writes into `files`, under its name, the
    // files the compile program reads: the knit, intarsia, jacquard and
    // function-line canvases (.BMP, .INA, .JQD, .OPT), the needle row (.PXP),
    // the carrier settings (.YSY), the user micros (.UWD) and the back
    // intarsia (.1X1); the last two are deleted when there is no data. When
    // a file cannot be written, all of them are left out of the set (their
    // earlier copies go with the save), the user is told and the result is
    // false.
    using CStitchbedType::CompileCanvas;
    bool CompileCanvas(const QString& path, stitchbed::PatternFileSet& files) override;
    // Adds size.width() columns at the right (none to the function lines) and
    // size.height() rows at the top of every canvas but the PAT canvas; a
    // negative count removes them. A canvas that would become empty stays.
    bool StetchCanvas(const QString& view, QPoint point, QSize size) override;
    QSize StretchedSize(const stitchbed::CanvasInfoTag& canvas, QSize size) const override;
    // Saves the cells `rect` of the canvas at `canvasIndex` as a .BMP or a
    // .PAT file under a name the user chooses; success is told only once the
    // file is written.
    void CopyToFile(int canvasIndex, platform::Rect rect) override;
    // The gloves configuration file in the plug-in's folder.
    void GetGlovesConfigurationFile(QString& path) const;

    // Save PAT: the PAT canvas into a new .PAT file, or into the PAT part of
    // an existing .HCD file; false when nothing was written.
    bool ExecuteSavePatFile();
    // Writes the cells `rect` (corners in any order) of `canvas` as the PAT
    // file `path`, through a temporary file so that an earlier file stays
    // whole on failure. False, after telling the user, when the rectangle is
    // below 32 x 32, holds a colour above 15 or the file cannot be written.
    bool SavePatFile(const QString& path, const stitchbed::CanvasInfoTag* canvas,
                     platform::Rect rect);
    // The same picture as the PAT part of the existing HCD file `path`; the
    // other parts stay as they are.
    bool SaveHcdFile(const QString& path, const stitchbed::CanvasInfoTag* canvas,
                     platform::Rect rect);
    // The word that makes the sum of the little-endian 16-bit words of `data`
    // (an odd last byte aside) and itself 0.
    static std::uint16_t GetPatDataCRC(std::span<const std::uint8_t> data);

    void GetCurPtInfo(QPoint point, int canvasIndex, QString& text) override;
    // 1 or 2 when the row's yarn-direction function line says left or right.
    int GetYarnDirection(QPoint point, int canvasIndex) override;
    // The menu of the function lines of `typeName`; owned by this object
    // until the next call.
    QMenu* GetFuncLineMenu(const QString& view, const QString& typeName,
                           std::uint32_t baseId) override;
    int GetFuncOwnerId(const QString& typeName, int group, int entry, int& optionValue,
                       int& subOrder) override;
    int GetFuncLineCaption(const QString& typeName, int group, int entry, QString& caption,
                           int& minValue, int& maxValue) override;
    FuncLineMenu BuildFuncLineMenu(const QString& typeName, std::uint32_t base);

    // Copies the compiled machine files of the document (CNT, PAT, PRM and a
    // yarn file that holds anything) to the root of a removable disk; the
    // files there are replaced only once every copy is whole, and an earlier
    // yarn file goes when there is none. False after "please compile first",
    // a refused overwrite or a failed copy (the earlier files stay).
    bool DoSendMachineFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                           const QString& drivePath) override;
    // Copies the document with every side and machine file that exists; the
    // targets of files that do not exist are removed. False after a refused
    // overwrite, or when files could not be copied (each is named).
    bool DoSendAllFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                       const QString& drivePath) override;

    // Templates carry the intarsia, jacquard, region, yarn and stitch canvases
    // besides the picture, each in a column of its own; the canvases this
    // machine lacks are passed on all the same, and the base skips them.
    using CStitchbedType::GetBitmapViewFromTPF;
    using CStitchbedType::TemplateSaveView;
    using CStitchbedType::TemplateSelectView;
    bool TemplateSaveView(const platform::Rect& rect, platform::db::Recordset& row,
                          platform::ArchiveWriter* file) override;
    bool TemplateSelectView(const platform::db::Recordset& row,
                            std::list<stitchbed::BitmapInfoTag>& bitmaps, int width,
                            int height) override;
    // Picture files before version 0x204 carry no further canvas, those
    // before 0x205 no yarn canvas.
    bool GetBitmapViewFromTPF(int version, platform::ArchiveReader& archive,
                              std::list<stitchbed::BitmapInfoTag>& bitmaps, int width,
                              int height) override;
    // Rows of 106 cells go in as they are, rows of the older 119-cell layout
    // through the compiler's column map; any other width changes nothing.
    void TemplateSelectFunc(QImage* funcBitmap, std::span<const std::uint8_t> data,
                            std::uint32_t width) override;
    // The craft bill over `parent`: on OK its canvases are appended to
    // `bitmaps` and its yarn places become carriers 1 to 16's start sides
    // (true). A gloves machine's craft bill is not there yet: the user is told
    // so and nothing is made.
    bool TemplateStandard(std::list<stitchbed::BitmapInfoTag>& bitmaps, QWidget* parent) override;
    // Lays out the function lines of the database in `canvas`, `rows` high.
    void InitFuncLine(stitchbed::CanvasInfoTag* canvas, int rows, int margin);
    // The translated name of a value; `name` stays when there is none.
    void GetFuncOptionName(int typeId, const QString& funcName, int optionValue, QString& name);
    void GetFuncOptionName(int valueType, int optionValue, QString& name);
    int GetFuncSubNumber(int typeId, int optionValue);
    // The mask of a function line by name, or of a whole canvas.
    bool SetColorMask(std::uint8_t mask, const QString& viewType, const QString& funcName);

    // The action word of a colour index.
    static std::uint32_t GetActionType(std::uint8_t colour);
    // The display colour of a colour item; opaque black when there is none.
    QRgb GetColor(std::uint32_t colour);
    // The menu type of the function-line queries: 1 with a jacquard
    // attachment, else 2 for a gloves machine, else 0.
    int GetMenuTypeId() const;

    const tagFlatMachineInfo& FlatInfo() const { return m_flatInfo; }
    const compile::tagWorkParamData& WorkParams() const;
    compile::tagWorkParamData& WorkParams();
    // The first field of the build record of every HCD file written; an HCD
    // import of work parameters sets it.
    int BuildHcdFlag() const;
    void SetBuildHcdFlag(int flag);
    // Load... of the document's "Work Parameters" page; false when the
    // document shows no such page.
    bool ExecuteLoadWorkParameter();
    // The yarn stop table of the work parameters in its dialog over `parent`,
    // through the document's "Work Parameters" page when it shows one, so
    // that the page's copy, which the document saves, takes the edit and the
    // document is marked modified.
    void EditYarnStopTable(QWidget* parent);
    const std::array<std::uint8_t, kYarnPositions>& YarnPositions() const {
        return m_yarns.m_yarnPos;
    }
    std::array<YarnRecord, kYarnRecords>& YarnSettings() { return m_yarns.m_yarnSettings; }
    std::vector<std::uint8_t>& UserMicros() { return m_pattern.m_uwdData; }
    // The back-intarsia grid in use: rows and columns, each 0 to 64.
    void SetBackIntarsia(int rows, int columns, const BackIntarsiaGrid& grid);
    int BackIntarsiaRows() const { return m_pattern.m_nBackIntarsiaRows; }
    int BackIntarsiaCols() const { return m_pattern.m_nBackIntarsiaCols; }
    const BackIntarsiaGrid& BackIntarsia() const { return m_pattern.m_backIntarsia; }
    QSize CanvasSize() const { return {m_pattern.m_nCanvasWidth, m_pattern.m_nCanvasHeight}; }

    // Whether the machine can knit the pattern, checked from the first
    // knitted row up to the row that function line 20 marks; shows the
    // faults of the first row that fails. True as well when checking is off
    // or a canvas is missing; false, told, when a bitmap is unreadable.
    bool PreCheck();
    // The 1x1 conversion kind of the compile options: (1, 0) when the rows
    // below the one that function line 20 marks stitch on even or on odd
    // needles only, (0, 1) when they stitch on both; (0, 0) when the
    // conversion is off or a canvas is missing. False, told, when a bitmap
    // is unreadable.
    bool GetOneByOneConversion(int& conversion, int& newConversion);
    // Rebuilds the yarn-expand table from the yarns the rows use. False, with
    // the table as it was, when a canvas is missing or a bitmap unreadable.
    bool GetYarnExpand();
    compile::tagYarnExpand& YarnExpand() { return m_yarns.m_yarnExpand; }
    // True when no yarn colour above 8 is marked used.
    bool YarnExpandPlain() const { return m_yarns.m_bYarnExpandPlain; }

    // The machine row `machineId` of the database; false, with `info` at
    // its reset values and the settings' defaults, when there is none.
    bool GetFlatMachineInfo(int machineId, tagFlatMachineInfo& info);
    // The machine row of that factory and model name; its ID, none when
    // there is no such row.
    std::optional<int> GetFlatMachineInfo(int factoryId, const QString& machineName,
                                          tagFlatMachineInfo& info);

protected:
    void InitCanvasList() override;
    void FillFuncLine(stitchbed::CanvasInfoTag* canvas, bool clear) override;
    // A copied row keeps no yarn carrier columns.
    void DoCopyFuncLine(std::uint8_t* row, int width, int firstColumn) override;
    void InitMachineId(const QString& machineName) override;
    void InitMachineId() override;
    using CStitchbedType::TemplateExportView;
    using CStitchbedType::TemplateImportView;
    bool TemplateExportView(const platform::db::Recordset& row,
                            stitchbed::TemplateRecord& record) override;
    // Template files before version 0x404 carry no further canvas, those
    // before 0x405 no yarn canvas.
    bool TemplateImportView(int version, platform::ArchiveReader& archive,
                            stitchbed::TemplateRecord& record) override;

    // Asks in "Set Canvas Size".
    bool AskShapeSize(QSize& size) override;
    // With the Velmar setting CreateRibbing on, paints the start ribbing into
    // the fresh knit and function-line canvases of a new pattern. A ribbing
    // not narrower than the pattern paints nothing ("total cols out of
    // range"); a step that does not fit ends the fill, the rows painted
    // staying.
    void FillRibbing(stitchbed::CanvasInfoTag* knit, stitchbed::CanvasInfoTag* funcLine);

    void InitDatabase();
    void LoadYarnPos();
    void LoadWorkParam(int machineId);
    // The pattern's size in cells, which a document stores beside its
    // canvases, for a machine whose canvases were made without shaping.
    void SetCanvasSize(QSize cells) {
        m_pattern.m_nCanvasWidth = cells.width();
        m_pattern.m_nCanvasHeight = cells.height();
    }

private:
    // The window of the "View CNT" work page; null before the host made it.
    CActionView* CntViewPage();
    // Decodes a file set read into bitmaps of the canvases' data rectangles.
    bool DoImportCnt(const CntFileSetBytes& files, const QString& base,
                     std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // The bitmaps of the file set of the chosen bitmap `file`, then its side
    // files.
    bool ImportBmpFileSet(const QString& file, std::list<stitchbed::BitmapInfoTag>& bitmaps);
    // An OPT bitmap of the set in today's 106 (or 119) columns; null, after
    // "option bitmap err." for a width of no known form, when it cannot be.
    std::unique_ptr<QImage> TodaysOpt(std::unique_ptr<QImage> opt, const SetForm& form);
    void ReadSetSideFiles(const QString& base, const SetForm& form);
    // Says what of a Marbrel set found no place.
    static void TellMarbrelLosses(const MarbrelCanvases& canvases);
    void ReadMarbrelSideFiles(const QString& base);
    // Tells the user why an import failed; true for none.
    // `knitSize`: the knit canvas the set was decoded for.
    static bool SayImportFailure(const CntImportResult& result, const QString& base,
                                 QSize knitSize);
    // The function-line canvas and its rows that a yarn command works on:
    // the selection, or the whole data area without one; null without rows.
    const stitchbed::CanvasInfoTag* MarkedFuncLineRows(CommandHost& host, platform::Rect& range);
    // The jacquard canvas when it has cells within the selection of its
    // view, or without one within its data rectangle; `area` takes those
    // cells' bounds. Null otherwise.
    const QImage* JacquardRepairRange(CommandHost& host, platform::Rect& area);
    // The record of one compile: the settings, the 1x1 kind, the yarn stops
    // and the machine's lists; false when the knit canvases cannot be read.
    bool BuildCompileParameter(compile::tagMachineCompileParameter& record);
    // The same record with the 1x1 kinds (fields 19 and 20) given.
    void BuildCompileParameter(compile::tagMachineCompileParameter& record, int conversion,
                               int newConversion);
    compile::tagMachineCompileInfo MachineCompileInfo();
    // The program that compiles for this machine's arrangement of systems.
    CompileProgram MachineCompileProgram() const;
    // The full path of that program; empty, after telling the user, when it
    // is not installed beside the plug-in.
    QString InstalledCompileProgram() const;
    // Appends the expanded `buffer` of the canvas of `viewType`, as wide as
    // the canvas: not when either is missing, nor when `testContent` finds
    // only zeros in a buffer whose canvas is blank too. False, told, when the
    // canvas is lower than the buffer.
    bool ExpandBitmap(std::list<stitchbed::BitmapInfoTag>& bitmaps, const QString& viewType,
                      const compile::tagDataBufferInfo& buffer, bool testContent);
    template <typename Visit>
    void WalkFuncLineValues(const QString& typeName, Visit visit);
    std::uint8_t GetFuncLineValue(const stitchbed::CanvasInfoTag& canvas, int row,
                                  funcline::ItemId id) const;
    // The knit canvas and the function-line controls of its rows.
    KnitRows ReadKnitRows();
    // The one field list of the flat machine's part, for writing and reading.
    template <typename Io>
    void VisitFlatPart(Io& io, std::uint32_t version);

    // The checked PAT picture of `rect` of `canvas`; nothing, after telling
    // the user, when it cannot be made.
    std::optional<PatImage> CheckedPatImage(const stitchbed::CanvasInfoTag* canvas,
                                            platform::Rect rect);
    // The data rectangle of `canvas` with the canvas palette, for the compile.
    QImage CompileBitmap(const stitchbed::CanvasInfoTag& canvas);
    QImage BackIntarsiaBitmap();
    // Resizes one canvas by `cells`, keeping its bottom rows and left columns.
    void StretchCanvas(stitchbed::CanvasInfoTag& canvas, QSize cells);

    std::unique_ptr<platform::db::Connection> m_connection;
    std::unique_ptr<MachineWorkParams> m_workParams;
    MachineYarns m_yarns;
    PatternSideData m_pattern;
    tagFlatMachineInfo m_flatInfo;
    std::unique_ptr<CompileState> m_compile;
    QString m_strModuleName;
    std::unique_ptr<FuncLineState> m_funcLines;
    std::vector<compile::tagBuoyancyLineArea> m_buoyancyAreas;
    QString m_strPatFile;
    // Last, so that the windows go first, while the rest of the machine is
    // still whole.
    OwnedWindow<QWidget> m_pInfoDialog;
    OwnedWindow<CUwdDlg> m_pUwdDialog;
    OwnedWindow<CCompressDlg> m_pCompressDialog;
    OwnedWindow<CSlideDrawDlg> m_pSlideDrawDialog;
    // Made with the first conversion of several files.
    std::unique_ptr<HcdConversionRunner> m_hcdConversions;
    // The parts above, as the machine commands take them.
    VelmarContext m_context;
};

}  // namespace velmar
