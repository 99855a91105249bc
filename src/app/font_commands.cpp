#include "app/font_commands.h"

#include "app/up_down.h"
#include "app/wordwrap_notice.h"
#include "common/document_state.h"
#include "common/settings.h"
#include "editor/edit_session.h"
#include "editor/gutter.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/status_services.h"

#include <QAction>

namespace yb {

FontCommands::FontCommands(EditorView* editor, GutterWidget* gutter, UpDown* sizeStep, QAction* wordWrap,
                           CommandUi& ui, DocumentState& document, StatusServices& status)
    : ed_(editor), gutter_(gutter), sizeStep_(sizeStep), wordWrap_(wordWrap), ui_(ui), doc_(document), status_(status)
{
}

void FontCommands::setFontSizeNow(int points)
{
    fontSizeNow = points;
    sizeStep_->setPosition(points);
    gutter_->setFontSize(points);
    // The editor's rows follow the gutter's row geometry so numbers and
    // lines line up.
    const RowGeometry rows = rowGeometry(points);
    ed_->setLinePitch(rows.height);
    ed_->setTextTopOffset(rows.offset);
}

void FontCommands::followSize()
{
    setFontSizeNow(ed_->defaultFont().pointSize());
    status_.forceFullRedraw();
    status_.followSelection();
}

void FontCommands::chooseFont()
{
    doc_.configuredFont = ed_->defaultFont();
    const std::optional<QFont> chosen = ui_.services().chooseFont(ui_.owner(), doc_.configuredFont, kMinFontSize, kMaxFontSize);
    if (!chosen)
        return;
    // Face, size and style only: a colour chosen in the dialog never reaches
    // the text, and the text keeps its own colours.
    QFont font = ed_->defaultFont();
    font.setFamily(chosen->family());
    font.setPointSize(std::clamp(chosen->pointSize(), kMinFontSize, kMaxFontSize));
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    font.setUnderline(chosen->underline());
    font.setStrikeOut(chosen->strikeOut());
    // Documents opened later take this face and size.
    doc_.configuredFont = font;
    {
        EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret);
        ed_->setDefaultFont(font);
    }
    followSize();
}

void FontCommands::stepFontSize()
{
    const int n = sizeStep_->position();
    sizeStep_->setToolTip(QStringLiteral("文字ｻｲｽﾞ ") + QString::number(n));
    QFont font = ed_->defaultFont();
    font.setPointSize(n);
    {
        EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret);
        ed_->setDefaultFont(font);
        // The size step turns all text black: hits and tag colours go.
        ed_->clearTextColors();
    }
    followSize();
}

void FontCommands::toggleWordWrap()
{
    const bool on = wordWrap_->isChecked();
    ed_->setWordWrap(on);
    // The rows moved without a scroll: the gutter follows them now.
    status_.forceFullRedraw();
    status_.followSelection();
    if (on) {
        WordWrapNotice notice(ui_.owner());
        ui_.services().exec(&notice);
    }
}

} // namespace yb
