#include "flatmachine/controls/HcdConversionRunner.h"

#include "flatmachine/controls/ProgressHcdDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace velmar {
namespace {

constexpr int kWholeFile = 100;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// While alive, makes the dialog window-modal and keeps user input away from
// every window that is not modal; requests to close such a window or to quit
// are held, and carried out when it goes.
class HeldRequests final : public QObject {
public:
    explicit HeldRequests(CProgressHcdDlg& dialog) : m_dialog(&dialog) {
        ShowWithModality(Qt::WindowModal);
        dialog.SetRunning(true);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldRequests() override {
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_dialog) {
            m_dialog->SetRunning(false);
            ShowWithModality(Qt::NonModal);
        }
        // Queued, so that a close that ends the runner's owner comes after
        // the run has returned.
        for (const QPointer<QWidget>& window : m_closes) {
            if (window) {
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            }
        }
        if (m_quit) {
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        }
    }
    HeldRequests(const HeldRequests&) = delete;
    HeldRequests& operator=(const HeldRequests&) = delete;

    bool AnyHeld() const { return m_quit || !m_closes.empty(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Quit) {
            m_quit = true;
            return true;
        }
        if (event->type() == QEvent::Close) {
            // A close reaches the platform window first, then its widget,
            // which is where it is held.
            auto* window = qobject_cast<QWidget*>(receiver);
            if (window == nullptr || !IsHeldWindow(*window)) {
                return false;
            }
            m_closes.emplace_back(window);
            event->ignore();
            return true;
        }
        return IsUserInput(event->type()) && !IsModal(receiver);
    }

private:
    // Modality changes only while the window is hidden.
    void ShowWithModality(Qt::WindowModality modality) {
        m_dialog->hide();
        m_dialog->setWindowModality(modality);
        m_dialog->show();
    }
    static bool IsHeldWindow(const QWidget& window) {
        const Qt::WindowType type = window.windowType();
        return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip && !window.isModal();
    }
    // The dialog, modal while it runs, and any modal box that a conversion
    // opens on the way (a converter's message), which keeps the other windows
    // from input itself, take their input and closes.
    static bool IsModal(const QObject* receiver) {
        if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
            return widget->window()->isModal();
        }
        const auto* window = qobject_cast<const QWindow*>(receiver);
        return window != nullptr && window->modality() != Qt::NonModal;
    }

    QPointer<CProgressHcdDlg> m_dialog;
    std::vector<QPointer<QWidget>> m_closes;
    bool m_quit = false;
};

}  // namespace

HcdConversionRunner::HcdConversionRunner(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

HcdConversionRunner::~HcdConversionRunner() {
    if (m_dialog) {
        m_dialog->deleteLater();
    }
}

CProgressHcdDlg* HcdConversionRunner::Dialog() const {
    CProgressHcdDlg* dialog = m_dialog.data();
    if (dialog == nullptr || dialog->IsClosing()) {
        return nullptr;
    }
    return dialog;
}

CProgressHcdDlg& HcdConversionRunner::ShownDialog() {
    CProgressHcdDlg* dialog = Dialog();
    if (dialog == nullptr) {
        dialog = new CProgressHcdDlg(m_mainWindow);
        m_dialog = dialog;
    }
    dialog->ClearLogSelection();
    return *dialog;
}

int HcdConversionRunner::Run(const QStringList& files, const ConvertFile& convert) {
    CProgressHcdDlg& dialog = ShownDialog();
    int converted = 0;
    {
        const HeldRequests held(dialog);
        for (const QString& file : files) {
            dialog.SetFileName(file);
            dialog.SetRange(kWholeFile);
            const bool ok = convert(file, dialog.Callback());
            dialog.AddResult(file, ok);
            ++converted;
            if (held.AnyHeld()) {
                break;
            }
        }
        dialog.SetPos(kWholeFile);
    }
    return converted;
}

}  // namespace velmar
