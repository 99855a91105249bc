// Wiring of the printing buttons: the report print and preview buttons and
// the print settings button. "印刷２" is in the menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "print/printing.h"

namespace yb {

void MainWindow::wirePrint()
{
    Printing& p = *printing_;
    connect(w.printButton, &QToolButton::clicked, this, [&p] { p.printOrPreview(ReportOutput::Printer); });
    connect(w.previewButton, &QToolButton::clicked, this, [&p] { p.printOrPreview(ReportOutput::Preview); });
    connect(w.printSettingsButton, &QPushButton::clicked, this, [&p] { p.editPrintSettings(); });
}

} // namespace yb
