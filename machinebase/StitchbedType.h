#pragma once

#include "machinebase/MachineRecords.h"
#include "platform/geometry/Rect.h"
#include "platform/plugin/ModuleHandle.h"
#include "platform/support/Export.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
struct QMetaObject;

namespace platform::db {
class Connection;
}

namespace stitchbed {

class CBaseActionView;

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
    virtual CanvasList* GetCanvasList();
    // The colour items by index; an empty map first receives the five
    // default items. `view` is not used.
    virtual ColorItemMap* GetColorItemDefMap(const QString& view);
    virtual const QMetaObject* GetActionViewClass();
    virtual AttachViewFunc GetAttachViewFunc(const QString& view);
    // Keeps `compileName` for sending the compiled files later.
    virtual bool CompileCanvas(const QString& compileName);
    virtual bool CompileAction(const QString& path, CBaseActionView* view);
    virtual QString GetImportFilter();
    virtual bool ImportFile(const QString& file, std::list<BitmapInfoTag>& bitmaps);
    virtual bool ImportAction(const QString& file);
    virtual bool StetchCanvas(const QString& view, QPoint point, QSize size);
    virtual QWidget* GetActionColorBar(const QString& view, QWidget* parent, platform::Rect rect);
    virtual void GetCurPtInfo(QPoint point, int canvasIndex, QString& text);
    virtual QMenu* GetFuncLineMenu(const QString& view, const QString& typeName,
                                   std::uint32_t baseId);
    virtual int GetFuncOwnerId(const QString& typeName, int group, int entry, int& optionValue,
                               int& subOrder);
    virtual int GetFuncLineCaption(const QString& typeName, int group, int entry, QString& caption,
                                   int& minValue, int& maxValue);
    virtual void GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                                std::uint32_t& bitmapId);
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
    virtual void OnLButtonDblClk(int canvasIndex, std::uint32_t flags, QPoint point);
    virtual void SetCurrentColor(std::uint8_t color);
    virtual int GetYarnDirection(QPoint point, int canvasIndex);
    virtual bool DoSendMachineFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                                   const QString& drivePath);
    virtual bool DoSendAllFilesToRemovableDisk(QWidget* parent, const QString& documentPath,
                                               const QString& drivePath);

    WorkPageList& GetWorkPageList() { return m_workPages; }
    int GetFactoryId() const { return m_nFactoryId; }
    int GetMachineId() const { return m_nMachineId; }
    // The folder of the machine library, ending in '/'.
    const QString& GetDllPath() const { return m_strDllPath; }

protected:
    // Rebuilds the function-line canvas.
    virtual void FillFuncLine(CanvasInfoTag* canvas, bool clear);
    // Creates the machine's canvases.
    virtual void InitCanvasList();
    virtual void InitMachineId(const QString& machineName);
    virtual void InitMachineId();
    // Called for each function-line row that a row insertion copies.
    virtual void DoCopyFuncLine(std::uint8_t* row, int width, int firstColumn);

    WorkPageList m_workPages;
    int m_nFactoryId = -1;
    int m_nMachineId = -1;
    ToolBarList m_toolBars;
    ColorBarList m_colorBars;
    CanvasList m_canvases;
    ColorItemMap m_colorItems;
    // The derived type's table, not owned.
    const ResourceIdEntry* m_pResourceIds = nullptr;
    std::uint32_t m_nResourceIds = 0;
    // Opened, kept and closed by the derived type; the base only uses it.
    platform::db::Connection* m_pConnection = nullptr;
    QString m_strCompileName;
    QString m_strDllPath;
    QString m_strReserved;
};

}  // namespace stitchbed
