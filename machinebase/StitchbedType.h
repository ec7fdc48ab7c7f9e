#pragma once

#include "machinebase/DocumentStreams.h"
#include "machinebase/MachineRecords.h"
#include "machinebase/SplitParam.h"
#include "machinebase/rowcol/RowColPrimitives.h"
#include "machinebase/templates/TemplateRecords.h"
#include "platform/plugin/ModuleHandle.h"
#include "platform/storage/CompoundStream.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class QAction;
class QMenu;
class QObject;
class QToolBar;
class QWidget;
struct QMetaObject;

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace prefsmith {
class PropertyPage;
}

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

namespace stitchbed {

class CBaseActionView;
class PatternFileSet;
struct TemplateRecord;

using WorkPageList = std::list<tagPageParam>;
using ToolBarList = std::list<std::unique_ptr<ToolBarInfoTag>>;
using ColorBarList = std::list<std::unique_ptr<ColorBarInfoTag>>;
using CanvasList = std::list<std::unique_ptr<CanvasInfoTag>>;
using ColorItemMap = std::map<std::uint8_t, std::unique_ptr<ColorItemDefineTag>>;

// Draws an attached canvas from a page bitmap into the composite bitmap.
using AttachViewFunc = bool (*)(QImage* page, QImage* composite, platform::Rect data);

// Two resource ids of one name, for the two icon sizes.
struct ResourceIdEntry {
    std::uint32_t nId1 = 0;
    std::uint32_t nId2 = 0;
    QString strName;
};

// One entry of a machine menu: a command (its id), a separator (id 0 and no
// entries) or a pull-down (its entries). Captions are base texts.
struct MachineMenuEntry {
    std::uint32_t id = 0;
    QString caption;
    bool checkable = false;
    std::vector<MachineMenuEntry> entries;

    bool isPullDown() const { return !entries.empty(); }
};

// One button of a machine tool bar; id 0 is a separator. Without an icon
// the button shows its caption, a base text.
struct MachineToolButton {
    std::uint32_t id = 0;
    QString caption;
    QIcon icon;
    bool checkable = false;
};

// A canvas list that the machine sections cannot store so that it reads back:
// an empty entry, or a canvas whose bitmap, size, data rectangle or
// function-line count disagree. Nothing has been written.
class VEK_EXPORT CanvasSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The version gates of the machine sections of a pattern document.
constexpr bool hasPaletteSection(std::uint32_t version) {
    return version >= 514;
}
constexpr bool hasSectionTags(std::uint32_t version) {
    return version >= 264;
}
constexpr bool hasPackedBitmaps(std::uint32_t version) {
    return version >= 518;
}

// The machine type: everything that depends on the knitting machine a
// pattern is made for. A machine plug-in derives from it; the editor reaches
// the object only through these virtual operations, whose order the editor
// and the plug-ins are built against.
class VEK_EXPORT CStitchbedType {
public:
    CStitchbedType();
    virtual ~CStitchbedType();
    CStitchbedType(const CStitchbedType&) = delete;
    CStitchbedType& operator=(const CStitchbedType&) = delete;

    virtual bool HasWorkPage(const QString& page);
    virtual int GetMachineType();
    virtual int GetMachineDetail();
    // The base answers its own library.
    virtual platform::ModuleHandle GetMachineHinstance();
    // The longest pattern file name (without extension) that a save accepts.
    virtual int GetFileNameLength();
    virtual QString GetMachineName();
    virtual QString GetFactoryName();
    // Appends the model names of the machine's factory from the machine
    // database, in row order; rows without a name are skipped.
    virtual void GetMachineNames(QStringList& names);
    // The machine information page for `machineName`, created in `parent` at
    // `rect` and owned by the machine type; `info` receives the machine's note.
    virtual QWidget* GetMachineInfo(int factoryId, const QString& machineName, platform::Rect rect,
                                    QWidget* parent, QString& info);
    virtual void SetMachineInfo(QWidget* page);
    virtual ToolBarList* GetCustomToolBarList();
    virtual void ExecCustomToolBar(std::uint32_t button, std::uint32_t reserved,
                                   const QString& documentPath, QWidget* mainWindow,
                                   QToolBar& toolBar);
    virtual ColorBarList* GetColorBarList();
    // Asks for the size of a new pattern and appends a blank knit canvas and a
    // blank yarn canvas of that size. False, with nothing appended, when the
    // user cancelled or the canvases cannot be made at that size.
    virtual bool Shaping();
    virtual CanvasList* GetCanvasList();
    // The palette of every canvas bitmap, built on the first call from the
    // colour items and kept unchanged afterwards. `view` is not used.
    virtual const CanvasPalette* GetCanvasPalette(const QString& view);
    // The colour items by index; an empty map first receives the five
    // default items. `view` is not used.
    virtual ColorItemMap* GetColorItemDefMap(const QString& view);
    virtual const QMetaObject* GetActionViewClass();
    // The machine sections of a pattern document at `version`: the palette
    // and every canvas. Writing throws CanvasSaveError before writing
    // anything when a canvas cannot be stored. Reading throws
    // platform::ArchiveError on a document it cannot read; canvases the
    // document lacks take the size of `mainView`'s canvas. `document` is not
    // used by the base.
    virtual void Serialize(platform::ArchiveWriter& archive, std::uint32_t version,
                           const QString& mainView, QObject* document);
    virtual void Serialize(platform::ArchiveReader& archive, std::uint32_t version,
                           const QString& mainView, QObject* document);
    // The machine type's data that the machine sections have no place for,
    // as streams of the document's compound file beside "Contents": written
    // at every save, and read back right after the machine sections, the
    // stream of each name from `streams`. Reading throws
    // platform::ArchiveError on a stream it cannot read. The base has none.
    virtual std::vector<platform::CompoundStream> GetDocumentStreams();
    virtual void ReadDocumentStreams(const DocumentStreamSource& streams);
    virtual AttachViewFunc GetAttachViewFunc(const QString& view);
    // Writes the compile input files of the document at `path` into `files`,
    // the set its save replaces as one; the base writes none and keeps `path`
    // for sending the compiled files later. False, after telling the user,
    // when an input could not be written.
    virtual bool CompileCanvas(const QString& path, PatternFileSet& files);
    // The same with a set of its own, replaced at once.
    bool CompileCanvas(const QString& path);
    virtual bool CompileAction(const QString& path, CBaseActionView* view);
    virtual QString GetImportFilter();
    virtual bool ImportFile(const QString& file, std::list<BitmapInfoTag>& bitmaps);
    virtual bool ImportAction(const QString& file);
    virtual bool StetchCanvas(const QString& view, QPoint point, QSize size);
    // The size `canvas` takes when StetchCanvas adds `size`; the base
    // stretches nothing.
    virtual QSize StretchedSize(const CanvasInfoTag& canvas, QSize size) const;
    // The most bytes the canvases' cells take in a document once
    // StetchCanvas has added `size`, with every cell drawn; a canvas counts
    // by its size, also before its bitmap is made.
    qint64 StoredCellBytesAtMost(QSize size) const;
    // Why the canvases may not be made or grow by `size`: a canvas would hold
    // more cells, or a document of the canvases drawn in full more bytes,
    // than opening it reads; the answer names the size. Nothing when they
    // may.
    std::optional<QString> CanvasSizeRefusal(QSize size) const;
    virtual QWidget* GetActionColorBar(const QString& view, QWidget* parent, platform::Rect rect);
    virtual void GetCurPtInfo(QPoint point, int canvasIndex, QString& text);
    // The shown name of the n-th function line (0-based), counting only micro
    // function lines when `microOnly`; `name` is kept when there is none, and
    // emptied when the machine has no function-line canvas.
    virtual void GetFuncLineName(int n, QString& name, bool microOnly);
    virtual QMenu* GetFuncLineMenu(const QString& view, const QString& typeName,
                                   std::uint32_t baseId);
    virtual int GetFuncOwnerId(const QString& typeName, int group, int entry, int& optionValue,
                               int& subOrder);
    virtual int GetFuncLineCaption(const QString& typeName, int group, int entry, QString& caption,
                                   int& minValue, int& maxValue);
    virtual void GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                                std::uint32_t& bitmapId);
    // The menu and the tool bar that GetMachineMenu names, with the plug-in's
    // command ids; empty for an id the machine does not know. A tool bar
    // asked for with bitmap 0 has no icons.
    virtual std::vector<MachineMenuEntry> GetMenuDescription(std::uint32_t menuId);
    virtual std::vector<MachineToolButton> GetToolBarDescription(std::uint32_t toolBarId,
                                                                 std::uint32_t bitmapId);
    // The machine's string of a command: "prompt\ntip" or one line, as a base
    // text; empty when it has none.
    virtual QString GetCommandString(std::uint32_t id);
    virtual void ModifyToolBar(QToolBar& toolBar);
    virtual bool ExecMachineMenu(std::uint32_t id, QWidget* mainWindow, const QString& documentPath,
                                 QToolBar& toolBar);
    virtual void UpdateMachineMenu(std::uint32_t id, QAction* action);
    virtual bool ExecMachineMenuComboBox(std::uint32_t id, QWidget* mainWindow,
                                         const QString& documentPath, QToolBar& toolBar);
    virtual const QMetaObject* GetActionPageClass();
    // True when row 0 of the canvases is their top row.
    virtual bool OriginIsTop();
    virtual bool HasFuncView();
    virtual bool ExecAccelKey(std::uint32_t modifier, std::uint32_t key, QWidget* mainWindow,
                              const QString& documentPath, QToolBar& toolBar);
    // The main pattern of a file in one of the machine's own formats; a null
    // image when the machine cannot read the file.
    virtual QImage GetMainPatternBitmap(const QString& path);
    virtual QImage GetThumbImage(std::uint32_t& width, std::uint32_t& height);
    virtual int GetFuncIndIndex();
    virtual void ModifyMachineMenu(QMenu& menu);
    // Inserts or deletes rows or columns through `rect` as `split` says, in
    // step in every canvas as high (rows) or as wide (columns) as `size`. Each
    // changed canvas adds one result: a new bitmap of its edited region and
    // where that region goes. An insert that would push pattern cells of any
    // canvas past its edge changes nothing and tells the user. In colour mode
    // `split.positions` receives the rows or columns that hold a listed colour.
    virtual void ModifyRowCol(const platform::Rect& rect, SplitParamTag& split, const QSize& size,
                              std::list<BitmapPlaceTag>& results);
    // Inserts or deletes `count` rows or columns at `point` the same way; the
    // inserted cells are blank with `blank`, else copies of the row or column
    // at `point`.
    virtual void ModifyRowCol(const QPoint& point, bool insert, bool rows, bool blank, int count,
                              const QSize& size, std::list<BitmapPlaceTag>& results);
    // Saves the cells `rect` of `canvas` as a new library template, or only
    // into the template picture file the user names; false when the user
    // cancelled or nothing was stored.
    virtual bool TemplateSave(const platform::Rect& rect, const CanvasInfoTag* canvas);
    // Stores the cells `rect` of the canvas of `viewType` in `column` of the
    // new template row `row`, and into `file` when a picture file is written.
    virtual bool TemplateSaveView(const platform::Rect& rect, platform::db::Recordset& row,
                                  platform::ArchiveWriter* file, const QString& viewType,
                                  const QString& column);
    // Stores the machine's further canvases of a template being saved, one
    // call of the full overload each; the base has none.
    virtual bool TemplateSaveView(const platform::Rect& rect, platform::db::Recordset& row,
                                  platform::ArchiveWriter* file);
    // Appends the bitmaps of the library template `id`: the picture, the
    // function lines and the machine's further canvases. With `count` the use
    // is counted and a base unit is tiled to a size the user chooses; false
    // when there is no such template or the user cancelled the size or it
    // could not be tiled. The appended bitmaps stay in `bitmaps` whatever the
    // result.
    virtual bool TemplateSelect(std::uint32_t id, std::list<BitmapInfoTag>& bitmaps, bool count);
    // Lets the user choose a template in the Template sheet, from the library
    // or from a template picture file, and appends its bitmaps counted (see
    // above); false when the sheet was cancelled, nothing was chosen or the
    // choice could not be read.
    virtual bool TemplateSelect(std::list<BitmapInfoTag>& bitmaps);
    // Appends the canvas of `viewType` that the template row `row` holds in
    // `column`; false when the machine, the table or the row has none.
    virtual bool TemplateSelectView(const platform::db::Recordset& row,
                                    std::list<BitmapInfoTag>& bitmaps, int width, int height,
                                    const QString& viewType, const QString& column);
    // Appends the machine's further canvases of a selected template, one call
    // of the full overload each; the base has none.
    virtual bool TemplateSelectView(const platform::db::Recordset& row,
                                    std::list<BitmapInfoTag>& bitmaps, int width, int height);
    // Fills a function-line bitmap from stored function-line rows of `width`
    // bytes each; a machine whose layout changed converts older rows here.
    // The base does nothing.
    virtual void TemplateSelectFunc(QImage* funcBitmap, std::span<const std::uint8_t> data,
                                    std::uint32_t width);
    // Deletes the template `id` from the library (true also when there is
    // none) and rewrites the default template file.
    virtual bool TemplateDelete(std::uint32_t id);
    // The machine's own generator of standard pieces; the base has none.
    virtual bool TemplateStandard(std::list<BitmapInfoTag>& bitmaps, QWidget* parent);
    // Writes the user templates of `type` (-1: every type), only those in
    // `ids` when given, to a template file the user chooses.
    virtual bool TemplateExport(int type, const std::vector<std::int64_t>* ids);
    // Reads a template file the user chooses into the library, first removing
    // every user template with `replace`. A file that cannot be read whole
    // changes nothing.
    virtual bool TemplateImport(bool replace);
    // Asks for the name, type and options of a template to be saved, showing
    // `preview`; false, with `data` unchanged, when the user cancelled or no
    // template type exists (the user is told so).
    virtual bool InputTemplateName(const QImage* preview, tagTemplateSaveData& data);
    // Appends the templates of `type`: with `all` every one in ID order, else
    // the short list of at most 17, pinned ones first, then the most used.
    virtual bool GetTemplateName(long type, std::list<tagTemplateInfo>& templates, bool all);
    // Appends every template type in ID order, names translated.
    virtual bool GetTemplateType(std::list<tagTemplateType>& types);
    // Reads `height` rows of `width` cells from a picture file into `bitmap`,
    // which has that size, and gives it the palette of `viewType`.
    virtual bool GetBitmapFromTPF(platform::ArchiveReader& archive, QImage* bitmap, int width,
                                  int height, const QString& viewType);
    // Appends the bitmaps of the template picture file `path`, tiling a base
    // unit to a size the user chooses when `resize` is set. False when the
    // file cannot be read by this machine type or the user cancelled.
    virtual bool GetBitmapFromTPF(const QString& path, std::list<BitmapInfoTag>& bitmaps,
                                  bool resize);
    // Reads one further canvas from a picture file and appends it under
    // `viewType`; a canvas the machine lacks is read past and left out.
    virtual bool GetBitmapViewFromTPF(platform::ArchiveReader& archive,
                                      std::list<BitmapInfoTag>& bitmaps, int width, int height,
                                      const QString& viewType, const QString& column);
    // Reads the machine's further canvases of a picture file of `version`,
    // one call of the full overload each; the base reads none.
    virtual bool GetBitmapViewFromTPF(int version, platform::ArchiveReader& archive,
                                      std::list<BitmapInfoTag>& bitmaps, int width, int height);
    // Saves the cells `rc` of the canvas at list index `canvas` as an 8-bit
    // .BMP file with the canvas palette, under a name the user chooses, and
    // puts the file in the recent picture files.
    virtual void CopyToFile(int canvas, platform::Rect rc);
    virtual void OnLButtonDblClk(int canvasIndex, std::uint32_t flags, QPoint point);
    // Appends the colour of each function-line group, in line order.
    virtual void GetFuncLineColor(std::list<std::uint32_t>& colours);
    virtual void SetCurrentColor(std::uint8_t color);
    virtual int GetYarnDirection(QPoint point, int canvasIndex);
    // Sends the machine files of the pattern `file` (a .VEK document; else
    // the last compiled name) to a folder the user chooses; false after
    // "please save first" or a cancelled choice.
    virtual bool DoSendMachineFilesToCustom(QWidget* parent, const QString& file);
    virtual bool DoSendMachineFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                                   const QString& drivePath);
    // The same for the pattern and its machine files.
    virtual bool DoSendAllFilesToCustom(QWidget* parent, const QString& file);
    virtual bool DoSendAllFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                               const QString& drivePath);
    // Asks for a destination folder and hands it, ending in '/', to
    // DoSendAllFilesToRemovableDisk (`all`) or DoSendMachineFilesToRemovableDisk.
    // False when the user cancelled; true, sending nothing, when the folder is
    // the one `file` lies in.
    virtual bool DoSendFilesTo(QWidget* parent, const QString& file, bool all);
    // The machine's own pages of the options sheet, shown after the general
    // ones; the sheet owns them and closes before the machine goes. The base
    // has none.
    virtual std::vector<std::unique_ptr<prefsmith::PropertyPage>> GetOptionPages();

    WorkPageList& GetWorkPageList() { return m_workPages; }
    int GetFactoryId() const { return m_nFactoryId; }
    int GetMachineId() const { return m_nMachineId; }
    // The folder of the machine library, ending in '/'.
    const QString& GetDllPath() const { return m_strDllPath; }
    // Turns a page name into its work name; a work name or an unknown name
    // stays as it is.
    void GetWorkName(QString& name) const;
    // The canvas at `index` in list order; `canvas` is left alone when there
    // is none.
    bool GetCanvasInfo(CanvasInfoTag*& canvas, int index);
    // The first canvas of `viewType`, or nullptr.
    bool GetCanvasInfo(CanvasInfoTag*& canvas, const QString& viewType);
    // Puts `canvas` in the place of the first canvas of `viewType` and hands
    // back the record that is not in the list: the replaced one, or `canvas`
    // itself when no canvas has that view type.
    std::unique_ptr<CanvasInfoTag> UpdateCanvasInfo(std::unique_ptr<CanvasInfoTag> canvas,
                                                    const QString& viewType);
    // The number of micro function lines of `canvas`; 0 for nullptr.
    static int GetFuncMicroCount(const CanvasInfoTag* canvas);

protected:
    // Rebuilds the function-line canvas.
    virtual void FillFuncLine(CanvasInfoTag* canvas, bool clear);
    // Creates the machine's canvases.
    virtual void InitCanvasList();
    virtual void InitMachineId(const QString& machineName);
    virtual void InitMachineId();
    // Called for each function-line row that a row insertion copies.
    virtual void DoCopyFuncLine(std::uint8_t* row, int width, int firstColumn);
    // Adds the canvas that the library row `row` holds in `column` to the
    // exported `record`, as absent when the table or the row has none.
    bool TemplateExportView(const platform::db::Recordset& row, TemplateRecord& record,
                            const QString& viewType, const QString& column);
    // Reads one further canvas of a file record into `record`, for `column`.
    bool TemplateImportView(platform::ArchiveReader& archive, TemplateRecord& record,
                            const QString& viewType, const QString& column);
    // Adds the machine's further canvases of the library row `row` to the
    // exported `record`; the base has none.
    virtual bool TemplateExportView(const platform::db::Recordset& row, TemplateRecord& record);
    // Reads the machine's further canvases of one file record of `version`
    // into `record`; the base reads nothing.
    virtual bool TemplateImportView(int version, platform::ArchiveReader& archive,
                                    TemplateRecord& record);
    // The size of a new pattern, asked in the shaping dialog; false when the
    // user cancelled.
    virtual bool AskShapeSize(QSize& size);

    // Looks the factory up in the machine database by its local or English
    // name and keeps the first match's ID; false, with the ID unchanged, when
    // there is none or the database cannot be read.
    bool InitFactoryId(const QString& name);

    // The name of the default template file of this machine type.
    void GetDefaultTplFile(QString& name);
    // Writes the user templates as `TemplateExport(type, ids)` selects them
    // to `path`, or to `archive`.
    bool TemplateExport(const QString& path, int type, const std::vector<std::int64_t>* ids);
    bool TemplateExport(platform::ArchiveWriter& archive, int type,
                        const std::vector<std::int64_t>* ids);
    // Reads a whole template file from `archive` and only then changes the
    // library, in one step: nothing changes when the file cannot be read.
    bool TemplateImport(platform::ArchiveReader& archive, bool replace);
    // Rewrites the default template file with every user template.
    bool TemplateExportDefault();

    enum class TemplateTypesRead {
        Found,        // at least one type was appended
        NoneDefined,  // the library has no template type
        Failed,       // the database failed; its message has been shown
    };
    // The reading behind `GetTemplateType`, telling an empty library from a
    // failed read.
    TemplateTypesRead ReadTemplateTypes(std::list<tagTemplateType>& types);

    enum class BaseUnitResize { Confirmed, Cancelled, Failed };
    // Asks for the new size of a base unit of `width` x `height` and replaces
    // every bitmap of `bitmaps` with the unit repeated to that size (the
    // function lines keep their width), from the left and from the origin's
    // row. A failed entry and those after it keep their bitmaps.
    BaseUnitResize ResizeBaseUnit(std::list<BitmapInfoTag>& bitmaps, int width, int height);

    // The point edit of one canvas; false when it changes nothing.
    bool ModifyCanvasRowCol(const QPoint& point, bool insert, bool rows, bool blank, int count,
                            CanvasInfoTag* canvas, BitmapPlaceTag& place);
    // The split edit of one canvas; false when it changes nothing.
    bool ModifyCanvasRowCol(const platform::Rect& rect, const SplitParamTag& split,
                            CanvasInfoTag* canvas, BitmapPlaceTag& place);
    // Trims `rc`, clipped to the canvas bitmap, to the cells that hold data:
    // for rows across and on the side away from the origin, for columns in
    // height and on the right. False, with `rc` unchanged, when none does.
    bool GetValidRect(const CanvasInfoTag* canvas, bool rows, platform::Rect& rc);
    // In colour mode, fills `split.positions` with the rows (inserting rows) or
    // columns of `rect` that hold a listed colour on the canvas of
    // `split.viewType`; false when there are none or no such canvas.
    bool GetSplitParamInsertRows(const platform::Rect& rect, SplitParamTag& split);
    // The rows or columns that a split insert through `rect` adds in all.
    static int GetInsertNum(const platform::Rect& rect, const SplitParamTag& split);
    // In colour mode, moves `pos` just past the next colour row or column of
    // `region`; false when there is none left.
    bool GetRowColOffset(int& pos, const SplitParamTag& split, int& index,
                         const platform::Rect& region);

    // The steps of the row and column edits, on a copy's cells.
    static void InsertBmpRows(const rowcol::CellPlane& data, int pos, int x0, int x1, int n);
    static void FillBlankRows(const rowcol::CellPlane& data, const rowcol::ConstCellPlane& clip,
                              int pos, int x0, int x1, int n, rowcol::FillMode mode);
    // Inserts n whole rows at pos; with `blank` they become 0, or, when the
    // drawing setting "CopyFuncLine" is on, copies of the row at pos handed
    // to DoCopyFuncLine.
    void InsertFuncRows(const rowcol::CellPlane& data, int pos, int n, bool blank, int firstColumn);
    static void DeleteRows(const rowcol::CellPlane& data, int pos, int x0, int x1, int n);
    static void InsertCols(const rowcol::CellPlane& data, int x, int y0, int y1, int n);
    static void InsertCols(const rowcol::CellPlane& data, int x, int n, bool blank);
    static void FillBlankCols(const rowcol::CellPlane& data, const rowcol::ConstCellPlane& clip,
                              int x, int y0, int y1, int n, rowcol::FillMode mode);
    static void DeleteCols(const rowcol::CellPlane& data, int x, int y0, int y1, int n);

    // An 8-bit bitmap's cells: raw rows before packed bitmaps, else row runs
    // (on the function-line canvas, cells above 200 do not end a run). Nothing
    // for a missing or empty bitmap; a bitmap of another format throws
    // platform::ArchiveError.
    static void SerializeBitmap(platform::ArchiveWriter& archive, std::uint32_t version,
                                const QImage* bitmap, bool funcLine);
    // Reads the cells into `bitmap`, which has the stored size; cells that no
    // run covers keep their value.
    static void SerializeBitmap(platform::ArchiveReader& archive, std::uint32_t version,
                                QImage* bitmap);
    static void SerializeShorts(platform::ArchiveWriter& archive,
                                std::span<const std::int16_t> values);
    // Fills as many values as were stored, up to the span's size, and drops
    // the surplus.
    static void SerializeShorts(platform::ArchiveReader& archive, std::span<std::int16_t> values);

    // The list position of the first canvas of `viewType`, or -1.
    int GetViewIndex(const QString& viewType) const;
    QImage* GetCanvasBitmap(const QString& viewType);
    // One of the two resource ids of `name` (case-sensitive); 0 when unknown.
    std::uint32_t GetResourceId(const QString& name, bool first) const;
    // Saves the cells `rc` (corners in any order) of `canvas` as an 8-bit .BMP
    // file with the canvas palette and puts it in the recent picture files.
    // False when the canvas lacks the cells, or, after telling the user, when
    // the file cannot be written.
    bool SaveCellsAsBmp(const CanvasInfoTag& canvas, platform::Rect rc, const QString& path);
    // True when every pixel of the canvas bitmap inside `rect` lies in
    // lo..hi; false without a readable 8-bit bitmap.
    static bool CheckColorItem(const CanvasInfoTag* canvas, platform::Rect rect, std::uint8_t lo,
                               std::uint8_t hi);

    // A thumbnail of the cells in use within the data rectangle of the first
    // canvas of `viewType`; a null image when there is no such canvas or no
    // cell is in use.
    QImage GetThumbImage(const QString& viewType, std::uint32_t& width, std::uint32_t& height);
    // `bitmap` scaled to fit 180 x 240 (a smaller one keeps its size), with
    // `width` and `height` set to the bitmap's own size; a null image, outputs
    // unchanged, for a null bitmap.
    static QImage GetBitmapThumbImage(const QImage& bitmap, std::uint32_t& width,
                                      std::uint32_t& height);

    WorkPageList m_workPages;
    int m_nFactoryId = -1;
    int m_nMachineId = -1;
    ToolBarList m_toolBars;
    ColorBarList m_colorBars;
    CanvasList m_canvases;
    ColorItemMap m_colorItems;
    std::unique_ptr<CanvasPalette> m_pPalette;
    // The derived type's table, not owned.
    const ResourceIdEntry* m_pResourceIds = nullptr;
    std::uint32_t m_nResourceIds = 0;
    // Opened, kept and closed by the derived type; the base only uses it.
    platform::db::Connection* m_pConnection = nullptr;
    QString m_strCompileName;
    QString m_strDllPath;
    QString m_strReserved;

private:
    // Appends the function lines of a template `height` rows high, made from
    // stored rows of `width` cells by TemplateSelectFunc, as wide as
    // `funcCanvas`; false, appending nothing, when the bitmap cannot be made.
    bool appendTemplateFuncLines(const CanvasInfoTag& funcCanvas, int height,
                                 std::span<const std::uint8_t> data, std::uint32_t width,
                                 std::list<BitmapInfoTag>& bitmaps);
    // The new bitmap of one canvas's `region` after the point edit.
    bool applyPointEdit(const CanvasInfoTag& canvas, const platform::Rect& region, bool insert,
                        bool rows, bool blank, int count, BitmapPlaceTag& place);
    // The new bitmap of one canvas's `region` after the split edit's `steps`.
    bool applySplitEdit(const CanvasInfoTag& canvas, const platform::Rect& region,
                        const SplitParamTag& split, std::span<const rowcol::LineStep> steps,
                        BitmapPlaceTag& place);
    // Rows pos to pos + n - 1, just inserted into the function-line canvas:
    // blank, or copies of the row at pos passed to DoCopyFuncLine.
    void fillInsertedFuncRows(const rowcol::CellPlane& data, int pos, int n, int firstColumn,
                              bool copyFuncLine);
};

}  // namespace stitchbed
