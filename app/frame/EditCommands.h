#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QWidget;

namespace tarvex {

class CPicView;

// The commands of the drawing objects selected in the active pattern view:
// deletion, alignment, same and whole sizes, stacking order, and Properties, which
// opens the current tool's options; the cell range's Select commands (all,
// the cells in use, the selected colours); the copy-colour modes, checked by the
// document's mode; Cut, Copy and Paste; and the view's colour panels. Each is enabled while the
// view allows it and does nothing without a view.
class EditCommands : public QObject {
    Q_OBJECT

public:
    struct Host {
        // The frame's action of `id`.
        std::function<QAction*(std::uint32_t id)> action;
        std::function<CPicView*()> activeView;
    };

    static constexpr std::uint32_t kEditProperties = 32914;

    // The commands' keys work anywhere in `window`, which owns them.
    EditCommands(Host host, QWidget& window);

    // Enables the commands as the active view allows.
    void refresh();

private:
    Host m_host;
};

}  // namespace tarvex
