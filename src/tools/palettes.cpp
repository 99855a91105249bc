/*
 * Builds a new PaletteBar on each showPalette, hands it to the strip in place of the previous
 * child, and fills it from a code range or from the palette's list file. A press on a button
 * reaches buttonPressed through the bar's signal. bar() reads the strip's current child back.
 */
#include "tools/palettes.h"

#include "common/app_paths.h"
#include "common/list_file.h"
#include "common/qt_sjis.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "tools/palette_bar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace yb {

Palettes::Palettes(EditorView* editor, PageScroller* strip, const AppPaths& paths, const CommandUi& ui)
    : ed_(editor), strip_(strip), paths_(paths), ui_(ui)
{
}

// This is nullptr when the strip holds no child or holds one that is not a PaletteBar.
PaletteBar* Palettes::bar() const { return qobject_cast<PaletteBar*>(strip_->stripChild()); }

void Palettes::showPalette(PaletteKind kind)
{
    strip_->removeStripChild();
    auto* bar = new PaletteBar;
    bar->setObjectName(QStringLiteral("PaletteBar"));
    // The bar is the connection's context, so the connection goes when the bar is destroyed.
    QObject::connect(bar, &PaletteBar::pressedFor, bar,
                     [this](PalettePress action, const std::string& text) { buttonPressed(action, text); });
    // The bar goes into the strip before it is filled, so a list that cannot be read still leaves
    // the empty bar shown.
    strip_->setStripChild(bar);

    if (isCodePalette(kind)) {
        const PaletteContents c = codePalette(kind);
        bar->addButtons(c.items);
    } else if (!paletteListFile(kind).empty()) {
        bool read = false;
        ui_.guarded([&] {
            fillFromList(bar, kind);
            // read is set only when fillFromList returns. Otherwise showPalette returns before
            // giving the editor its focus.
            read = true;
        });
        if (!read)
            return;
    }
    ed_->setFocus();
}

void Palettes::fillFromList(PaletteBar* bar, PaletteKind kind)
{
    bar->setPointSize(paletteFontPoints(kind));
    bar->setRowBreakAfter(paletteRowBreakAfter(kind));
    const QString file = paths_.file(QString::fromStdString(paletteListFile(kind)));
    const PaletteContents c = listPalette(kind, loadList(toFsPath(file)));
    bar->addButtons(c.items);
}

void Palettes::buttonPressed(PalettePress action, const std::string& text)
{
    if (action == PalettePress::Copy) {
        QGuiApplication::clipboard()->setText(toQString(text));
        return;
    }
    // The text replaces the editor's selection.
    ed_->setSelText(text);
}

} // namespace yb
