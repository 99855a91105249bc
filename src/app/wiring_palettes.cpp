// Wiring of the palette buttons of the tool bar and the pop-up sub-menu
// "ボタンの種類" to the character palettes.
#include "app/main_window.h"
#include "tools/palettes.h"

namespace yb {

void MainWindow::wirePalettes()
{
    Palettes& pal = *palettes_;
    // Each palette's tool bar button and pop-up item.
    const struct {
        QPushButton* button;
        QAction* item;
        PaletteKind kind;
    } palettes[] = {
        {w.faceMarksButton, w.faceMarksItem, PaletteKind::FaceMarks},
        {w.circledNumbersButton, w.circledNumbersItem, PaletteKind::CircledNumbers},
        {w.boxDrawingButton, w.boxDrawingItem, PaletteKind::BoxDrawing},
        {w.symbols1Button, w.symbols1Item, PaletteKind::Symbols1},
        {w.symbols2Button, w.symbols2Item, PaletteKind::Symbols2},
        {w.wordsButton, w.wordsItem, PaletteKind::Words},
        {w.registered1Button, w.registered1Item, PaletteKind::Registered1},
        {w.registered2Button, w.registered2Item, PaletteKind::Registered2},
    };
    for (const auto& p : palettes) {
        const PaletteKind kind = p.kind;
        connect(p.button, &QAbstractButton::clicked, this, [&pal, kind] { pal.showPalette(kind); });
        connect(p.item, &QAction::triggered, this, [&pal, kind] { pal.showPalette(kind); });
    }
}

} // namespace yb
