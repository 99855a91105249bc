// Wiring of the printing commands: the report print and preview buttons,
// the print settings button and "印刷２".
#include "app/main_window.h"
#include "print/printing.h"

namespace yb {

void MainWindow::wirePrint()
{
    Printing& p = *printing_;
    connect(w.printButton, &QToolButton::clicked, this, [&p] { p.printOrPreview(ReportOutput::Printer); });
    connect(w.previewButton, &QToolButton::clicked, this, [&p] { p.printOrPreview(ReportOutput::Preview); });
    connect(w.printSettingsButton, &QPushButton::clicked, this, [&p] { p.editPrintSettings(); });
    connect(w.printItem, &QAction::triggered, this, [&p] { p.plainPrint(); });
}

} // namespace yb
