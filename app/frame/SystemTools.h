#pragma once

#include "app/dialogs/CalculatorWnd.h"
#include "app/help/HelpHost.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>

namespace tarvex {

// The system tools of the standard tool bar: the calculator, an image
// editor, the folder of the active pattern and the machine kind's page of
// the update server.
class SystemTools : public QObject {
    Q_OBJECT

public:
    SystemTools(const HelpHost& host, QObject* parent = nullptr);

    // Shows the calculator window, brought to the front when it is open.
    void OnCalculator();
    // Starts the first image editor of kImageEditors on the search path;
    // without one, says which to install.
    void OnPaint();
    // Opens the folder of the active pattern, or the program folder.
    void OnExplorer();
    // Opens the machine kind's page of the update server; nothing without a
    // machine or without an update server.
    void OnBrowser();

    static constexpr std::uint32_t kCalculator = 34095;
    static constexpr std::uint32_t kPaint = 34096;
    static constexpr std::uint32_t kExplorer = 34101;
    static constexpr std::uint32_t kBrowser = 34185;
    static constexpr std::array<QStringView, 4> kImageEditors{u"pinta", u"kolourpaint", u"gimp",
                                                              u"krita"};

    CCalculatorWnd* calculatorWindow() const { return m_calculator; }

private:
    const HelpHost& m_host;
    QPointer<CCalculatorWnd> m_calculator;
};

}  // namespace tarvex
