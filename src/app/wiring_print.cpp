// Wiring of the printing commands: the report print and preview buttons
// (told apart by their tags), the print settings button and "印刷２".
#include "app/main_window.h"
#include "print/printing.h"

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

} // namespace yb
