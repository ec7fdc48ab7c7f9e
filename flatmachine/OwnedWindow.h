#pragma once

#include <QPointer>

namespace velmar {

// A window that the machine type makes once and keeps for later calls. It
// is deleted with its holder, or when the holder takes another, unless it
// went before (with its parent, or on closing).
template <typename Window>
class OwnedWindow {
public:
    OwnedWindow() = default;
    ~OwnedWindow() { reset(); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    // Deletes the window held, then holds `window`.
    OwnedWindow& operator=(Window* window) {
        reset();
        m_window = window;
        return *this;
    }
    // Deletes the window held; the holder is null after.
    void reset() { delete m_window.data(); }

    bool isNull() const { return m_window.isNull(); }
    Window* operator->() const { return m_window.data(); }
    Window& operator*() const { return *m_window; }

private:
    QPointer<Window> m_window;
};

}  // namespace velmar
