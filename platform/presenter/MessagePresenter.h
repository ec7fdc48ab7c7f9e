#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Every message box of the suite is handed to one presenter. A running editor
// installs one that shows a real box; programs without a screen and tests
// install one that records the box and answers as scripted, so that nothing
// ever waits on a modal window.

enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBox {
    QString text;
    QString caption;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::Information;
};

class VEK_EXPORT MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual BoxAnswer present(const MessageBox& box) = 0;
};

// Shows `box` through the installed presenter.
VEK_EXPORT BoxAnswer presentMessage(const MessageBox& box);

// Installs `presenter` for the whole process and returns the one it replaces.
// With none installed, boxes go to standard error and get the cautious answer
// (Cancel or No where the box offers it, else Ok).
VEK_EXPORT std::unique_ptr<MessagePresenter> installMessagePresenter(
    std::unique_ptr<MessagePresenter> presenter);

// The presenter of tests and screenless programs: keeps every box and answers
// each from a script, falling back to the cautious answer when the script runs out.
class VEK_EXPORT RecordingPresenter : public MessagePresenter {
public:
    BoxAnswer present(const MessageBox& box) override;

    void scriptAnswer(BoxAnswer answer) { m_script.push_back(answer); }
    const std::vector<MessageBox>& boxes() const { return m_boxes; }
    void clear();

private:
    std::vector<MessageBox> m_boxes;
    std::vector<BoxAnswer> m_script;
    std::size_t m_nextAnswer = 0;
};

// The answer given when nobody is there to choose.
VEK_EXPORT BoxAnswer cautiousAnswer(BoxButtons buttons);

}  // namespace platform
