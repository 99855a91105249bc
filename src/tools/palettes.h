// The character palettes: showPalette builds the palette a control names
// and shows it in the palette strip, replacing whatever the strip
// held; a press on one of its buttons puts the button's text into the
// document (through the journalled replace, so it can be undone) or on the
// clipboard. The list files are read afresh each time a palette is built.
#pragma once

#include "tools/palette_button.h"
#include "tools/palette_contents.h"

#include <string>

namespace yb {

class EditorView;
class PageScroller;
class PaletteBar;
class CommandUi;
struct AppPaths;

class Palettes {
public:
    Palettes(EditorView* editor, PageScroller* strip, const AppPaths& paths, const CommandUi& ui);

    // A value outside the enum leaves an empty bar. A list file that cannot be read is reported and leaves the empty
    // bar too.
    void showPalette(PaletteKind kind);

    // The palette now in the strip, or nullptr.
    PaletteBar* bar() const;

    void buttonPressed(PalettePress action, const std::string& text);

private:
    void fillFromList(PaletteBar* bar, PaletteKind kind);

    EditorView* ed_;
    PageScroller* strip_;
    const AppPaths& paths_;
    const CommandUi& ui_;
};

} // namespace yb
