// Wiring of the printing commands: the report print and preview buttons
// (told apart by their tags), the print settings button and "印刷２".
#include "app/main_window.h"
#include "platform/command_ui.h"
#include "print/printing.h"

#include <QFileInfo>

namespace yb {

void TF_MAIN::wirePrint()
{
    Printing& p = *printing_;
    auto byTag = [&p](QToolButton* button) { p.TOOL_PRTVIEWClick(button->property("tag").toInt()); };
    connect(w.TOOL_PRINT, &QToolButton::clicked, this, [=, this] { byTag(w.TOOL_PRINT); });
    connect(w.TOOL_PRTVIEW, &QToolButton::clicked, this, [=, this] { byTag(w.TOOL_PRTVIEW); });
    connect(w.BTN_PRN_SET, &QPushButton::clicked, this, [&p] { p.BTN_PRN_SETClick(); });
    connect(w.MN_PRINT, &QAction::triggered, this, [&p] { p.MN_PRINTClick(); });
}

// The manual page "yamabk_etc1.html". The HTML viewer library's caller side
// is not in the program yet; until it is, the page beside the program is
// handed to the desktop.
std::function<void(QWidget*)> TF_MAIN::printSettingsManual()
{
    return [this](QWidget* owner) {
        const QString page = paths_.file(QStringLiteral("yamabk_etc1.html"));
        QString error;
        if (!QFileInfo::exists(page))
            error = page + QStringLiteral(" が見つかりません");
        else if (commandUi_->services().openExternally(page, &error))
            return;
        commandUi_->services().error(owner, commandUi_->AppTitle, error);
    };
}

} // namespace yb
