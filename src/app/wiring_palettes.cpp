// Wiring of the palette buttons of the tool bar and the pop-up sub-menu
// "ボタンの種類" to the character palettes; each carries its palette's tag.
#include "app/main_window.h"
#include "tools/palettes.h"

namespace yb {

void MainWindow::wirePalettes()
{
    Palettes& pal = *palettes_;
    for (QPushButton* b : {w.faceMarksButton, w.circledNumbersButton, w.boxDrawingButton, w.symbols1Button, w.symbols2Button, w.wordsButton, w.registered1Button,
                           w.registered2Button})
        connect(b, &QAbstractButton::clicked, this, [&pal, b] { pal.showPalette(b->property("tag").toInt()); });
    for (QAction* a : {w.registered1Item, w.registered2Item, w.wordsItem, w.symbols1Item, w.symbols2Item, w.boxDrawingItem, w.circledNumbersItem, w.faceMarksItem})
        connect(a, &QAction::triggered, this, [&pal, a] { pal.showPalette(a->property("tag").toInt()); });
}

} // namespace yb
