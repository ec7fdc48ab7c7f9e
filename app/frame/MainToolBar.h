#pragma once

#include <QToolBar>

class QWidgetAction;

#include <cstdint>
#include <functional>
#include <map>
#include <span>

namespace tarvex {

class MachineCommandMap;

// A tool bar of the frame. One bound to the machine command map (the machine
// tool bar) takes a plug-in's command ids and shows the frame commands they
// are mapped to; an unbound one (the standard tool bar) takes frame ids.
class MainToolBar : public QToolBar {
    Q_OBJECT

public:
    using ActionOf = std::function<QAction*(std::uint32_t frameCommand)>;

    explicit MainToolBar(const QString& objectName, QWidget* parent = nullptr);

    void bindCommandMap(MachineCommandMap* map) { m_pCommandMap = map; }
    // Replaces the buttons by `ids` in order, 0 for a separator. An id without
    // a frame command (a full map, or no action) leaves its button out.
    void SetButtons(std::span<const std::uint16_t> ids, const ActionOf& actionOf);
    // Shows `button` where the plain button of `action` is; nothing when the
    // bar has no such button. The bar keeps `button` while it lives, so it
    // may replace the plain button again after SetButtons.
    void ReplaceButton(QAction& action, QWidget& button);

private:
    MachineCommandMap* m_pCommandMap = nullptr;
    // The action that shows each replacing button.
    std::map<QWidget*, QWidgetAction*> m_buttonActions;
};

}  // namespace tarvex
