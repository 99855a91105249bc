#include "plugins/htmlview/web_window.h"

#include "plugins/htmlview/page_address.h"
#include "plugins/htmlview/web_browser.h"
#include "plugins/support/library_text.h"
#include "plugins/support/window_placement.h"

#include <QVBoxLayout>

namespace yb::plugin {

TF_WEB::TF_WEB(QWidget* owner) : QDialog(owner)
{
    setObjectName(text("TF_WEB"));
    setWindowTitle(text("Hotaruソフト"));
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint) & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    WebBrowser1 = new WebBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    resize(OuterSize);
}

void TF_WEB::showPage(const QString& page)
{
    WebBrowser1->navigate(pageUrl(page));
}

void TF_WEB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    fitOuterSize(this, OuterSize);
    centreOnScreen(this, parentWidget());
    WebBrowser1->setFocus();
}

} // namespace yb::plugin
