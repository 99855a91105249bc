// Wiring of the palette buttons of the tool bar to the character palettes.
// The pop-up sub-menu "ボタンの種類" shows the same palettes from its rows in
// the menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "tools/palettes.h"

namespace yb {

void MainWindow::wirePalettes()
{
    Palettes& pal = *palettes_;
    const struct {
        QPushButton* button;
        PaletteKind kind;
    } palettes[] = {
        {w.faceMarksButton, PaletteKind::FaceMarks},
        {w.circledNumbersButton, PaletteKind::CircledNumbers},
        {w.boxDrawingButton, PaletteKind::BoxDrawing},
        {w.symbols1Button, PaletteKind::Symbols1},
        {w.symbols2Button, PaletteKind::Symbols2},
        {w.wordsButton, PaletteKind::Words},
        {w.registered1Button, PaletteKind::Registered1},
        {w.registered2Button, PaletteKind::Registered2},
    };
    for (const auto& p : palettes) {
        const PaletteKind kind = p.kind;
        connect(p.button, &QAbstractButton::clicked, this, [&pal, kind] { pal.showPalette(kind); });
    }
}

} // namespace yb
