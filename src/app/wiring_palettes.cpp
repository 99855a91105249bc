// Wiring of the palette buttons of the tool bar and the pop-up sub-menu
// "ボタンの種類" to the character palettes; each carries its palette's tag.
#include "app/main_window.h"
#include "tools/palettes.h"

namespace yb {

void TF_MAIN::wirePalettes()
{
    Palettes& pal = *palettes_;
    for (QPushButton* b : {w.BTN_KAO, w.BTN_SUUJI, w.BTN_KEISEN, w.BTN_KIGO1, w.BTN_KIGO2, w.BTN_TANGO, w.BTN_TOU1,
                           w.BTN_TOU2})
        connect(b, &QAbstractButton::clicked, this, [&pal, b] { pal.ACT_TOOL_BARExecute(b->property("tag").toInt()); });
    for (QAction* a : {w.N30, w.N1, w.N18, w.N25, w.POP_KIGO2, w.N27, w.N28, w.N29})
        connect(a, &QAction::triggered, this, [&pal, a] { pal.ACT_TOOL_BARExecute(a->property("tag").toInt()); });
}

} // namespace yb
