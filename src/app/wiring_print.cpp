// Wiring of the printing buttons: the report print and preview buttons (told
// apart by their tags) and the print settings button. "印刷２" is in the
// menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "print/printing.h"

namespace yb {

void MainWindow::wirePrint()
{
    Printing& p = *printing_;
    auto byTag = [&p](QToolButton* button) { p.printOrPreview(button->property("tag").toInt()); };
    connect(w.printButton, &QToolButton::clicked, this, [=, this] { byTag(w.printButton); });
    connect(w.previewButton, &QToolButton::clicked, this, [=, this] { byTag(w.previewButton); });
    connect(w.printSettingsButton, &QPushButton::clicked, this, [&p] { p.editPrintSettings(); });
}

} // namespace yb
