#pragma once

#include <QObject>

#include <functional>

namespace tarvex {

// Calls `settled` after every released mouse button or key, once the
// release has been handled: the edits that a release ends are complete by
// then, so that commands can follow what the views allow.
class AfterInput : public QObject {
    Q_OBJECT

public:
    explicit AfterInput(std::function<void()> settled, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_settled;
};

}  // namespace tarvex
