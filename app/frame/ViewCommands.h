#pragma once

#include "app/views/ViewCommandLogic.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QWidget;

namespace tarvex {

class CPicView;

// The pattern view's commands in the main window: the view switches with
// their checks, the zoom and move keys, the count and style digits, Go To,
// the colour picker, the middle line and copies of the cell range, import
// and export of pictures, and the
// function keys that go to the machine type. Each acts on the active pattern
// view and does nothing without one.
class ViewCommands : public QObject {
    Q_OBJECT

public:
    struct Host {
        // The frame's action of `id` (its menus show it), made when the frame
        // has none.
        std::function<QAction*(std::uint32_t id)> action;
        std::function<CPicView*()> activeView;
        // The pen and brush follow the settings.
        std::function<void()> changePenBrush;
        // The machine type's own use of a function key: the modifier (0 or
        // 17 for Ctrl) and the key (112 for F1 to 123 for F12).
        std::function<void(std::uint32_t modifier, std::uint32_t key)> accelKey;
        std::function<void(int step)> stepColor;
    };

    ViewCommands(Host host, QWidget& window, CountKeyEntry::Clock clock = {});

    // The checks follow the settings; Show Function View is greyed for a
    // view whose document has no function lines.
    void refresh();

    // The ids of the commands it carries out.
    static constexpr std::uint32_t kShowGrid = 32872;
    static constexpr std::uint32_t kShowToolTip = 32895;
    static constexpr std::uint32_t kShowSimulateOrganize = 32896;
    static constexpr std::uint32_t kShowMiddleLine = 34102;
    static constexpr std::uint32_t kShowSymmetry = 34125;
    static constexpr std::uint32_t kShowMirrorView = 34094;
    static constexpr std::uint32_t kShowFuncView = 34098;
    static constexpr std::uint32_t kGoTo = 34123;
    static constexpr std::uint32_t kColorPicker = 32907;
    static constexpr std::uint32_t kResetMiddleLine = 34105;
    static constexpr std::uint32_t kCopyToFile = 32916;
    static constexpr std::uint32_t kCopyToClipboard = 32917;
    static constexpr std::uint32_t kColorFind = 34091;
    static constexpr std::uint32_t kModuleReplace = 34188;
    static constexpr std::uint32_t kImport = 32877;
    static constexpr std::uint32_t kExport = 32891;
    // "File" of the Template popup: a picture file pasted.
    static constexpr std::uint32_t kTemplateFile = 32911;
    static constexpr std::uint32_t kFirstCountKey = 40400;
    static constexpr std::uint32_t kFirstStyleKey = 40500;

private:
    using ViewMember = void (CPicView::*)();
    // `id` runs `member` on the active view on any of `keys`.
    QAction* addViewCommand(std::uint32_t id, ViewMember member, const QList<QKeySequence>& keys);
    QAction* addCommand(std::uint32_t id, const QList<QKeySequence>& keys,
                        std::function<void()> run);

    Host m_host;
    QWidget& m_window;
    CountKeyEntry m_counts;
};

}  // namespace tarvex
