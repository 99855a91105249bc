/*
 * Builds the viewer dialog, with a browser filling its client area edge to edge, and hands pages
 * to that browser as addresses made by pageUrl. On the first showing only, it fits the outer frame
 * to OuterSize and centres the window on its owner's screen.
 */
#include "plugins/htmlview/web_window.h"

#include "plugins/htmlview/page_address.h"
#include "plugins/htmlview/web_browser.h"
#include "plugins/support/library_text.h"
#include "plugins/support/window_placement.h"

#include <QVBoxLayout>

namespace yb::plugin {

WebWindow::WebWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(text("TF_WEB"));
    setWindowTitle(text("Hotaruソフト"));
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint) & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    browser = new WebBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    // This is the client size until the frame is known; fitOuterSize then takes the frame's extra
    // off it.
    resize(OuterSize);
}

void WebWindow::showPage(const QString& page)
{
    browser->navigate(pageUrl(page));
}

void WebWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later showings keep whatever place and size the window has by then.
    if (placed_)
        return;
    placed_ = true;
    fitOuterSize(this, OuterSize);
    centreOnScreen(this, parentWidget());
    browser->setFocus();
}

} // namespace yb::plugin
