#include "app/font_commands.h"

#include "app/main_window.h"
#include "app/status_gutter.h"
#include "app/wordwrap_notice.h"
#include "editor/undo_rich_edit.h"
#include "platform/ui_services.h"

namespace yb {

FontCommands::FontCommands(TF_MAIN& main) : m(main) {}

void FontCommands::followSize()
{
    m.setFontSizeNow(m.editor()->defaultFont().pointSize());
    m.statusGutter().forceFullRedraw();
    m.statusGutter().RichEdit1SelectionChange();
}

void FontCommands::MN_FONTClick()
{
    TUndouRichEd* ed = m.editor();
    m.FontDialogFont = ed->defaultFont();
    const std::optional<QFont> chosen = m.ui.chooseFont(&m, m.FontDialogFont, 8, 22);
    if (!chosen)
        return;
    const bool modified = ed->isModified();
    const unsigned mask = ed->eventMask();
    ed->setEventMask(0);
    // Face, size and style only: a colour chosen in the dialog never reaches
    // the text, and the text keeps its own colours.
    QFont font = ed->defaultFont();
    font.setFamily(chosen->family());
    font.setPointSize(std::clamp(chosen->pointSize(), 8, 22));
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    font.setUnderline(chosen->underline());
    font.setStrikeOut(chosen->strikeOut());
    // Documents opened later take this face and size.
    m.FontDialogFont = font;
    ed->beginUpdate();
    const int64_t p = ed->selStart();
    ed->setDefaultFont(font);
    ed->setModified(modified);
    ed->setSelStart(p);
    ed->endUpdate();
    ed->setEventMask(mask);
    followSize();
}

void FontCommands::UD_FSClick()
{
    TUndouRichEd* ed = m.editor();
    const int n = m.w.UD_FS->position();
    m.w.UD_FS->setToolTip(QStringLiteral("文字ｻｲｽﾞ ") + QString::number(n));
    const bool modified = ed->isModified();
    QFont font = ed->defaultFont();
    font.setPointSize(n);
    ed->setDefaultFont(font);
    ed->beginUpdate();
    const int64_t p = ed->selStart();
    // The size step turns all text black: hits and tag colours go.
    ed->clearTextColors();
    ed->setModified(modified);
    ed->setSelStart(p);
    ed->endUpdate();
    followSize();
}

void FontCommands::MN_WORDWRAPClick()
{
    const bool on = m.w.MN_WORDWRAP->isChecked();
    m.editor()->setWordWrap(on);
    // The rows moved without a scroll: the gutter follows them now.
    m.statusGutter().forceFullRedraw();
    m.statusGutter().RichEdit1SelectionChange();
    if (on) {
        TF_WORDWRAP notice(&m);
        m.ui.exec(&notice);
    }
}

} // namespace yb
