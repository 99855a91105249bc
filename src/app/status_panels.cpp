#include "app/status_panels.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace yb {

namespace {

// Widths of panels 0 to 3; panel 4 takes the rest.
constexpr int kWidths[StatusPanels::PanelCount - 1] = {60, 41, 41, 110};
constexpr Qt::Alignment kAlign[StatusPanels::PanelCount] = {
    Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft,
};
constexpr int kTopGap = 2;    // the bar's top edge above the panel frames
constexpr int kPanelGap = 2;  // between neighbouring panels
constexpr int kTextMargin = 3;

} // namespace

int StatusPanels::panelLeft(int panel) const
{
    int x = 0;
    for (int i = 0; i < panel; ++i)
        x += panelWidth(i);
    return x;
}

// A panel keeps its width while its text fits inside the frame and grows to
// fit a longer text, margins included, so a figure is never cut (the caret's
// line and column can run to millions).
int StatusPanels::fittedWidth(int panel) const
{
    const int text = fontMetrics().horizontalAdvance(texts_[panel]);
    if (text + kPanelGap + 2 <= kWidths[panel])
        return kWidths[panel];
    return text + 2 * kTextMargin + kPanelGap;
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(BarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    texts_[2] = QStringLiteral("挿入≫");
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= PanelCount || texts_[panel] == text)
        return;
    const QRect before = panelRect(panel);
    texts_[panel] = text;
    const QRect after = panelRect(panel);
    // A panel that changed its width moves the panels after it.
    if (after.width() != before.width()) {
        updateGeometry();
        update();
    } else {
        update(after);
    }
}

QString StatusPanels::panelText(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return {};
    return texts_[panel];
}

int StatusPanels::panelWidth(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return 0;
    if (panel < PanelCount - 1)
        return fittedWidth(panel);
    return qMax(0, width() - panelLeft(panel));
}

Qt::Alignment StatusPanels::panelAlignment(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return Qt::AlignLeft;
    return kAlign[panel];
}

QRect StatusPanels::panelRect(int panel) const
{
    if (panel < 0 || panel >= PanelCount)
        return {};
    const int w = panelWidth(panel);
    // The last panel runs to the bar's right edge; the others leave a gap.
    const int drawn = panel < PanelCount - 1 ? w - kPanelGap : w;
    return QRect(panelLeft(panel), kTopGap, qMax(0, drawn), height() - kTopGap);
}

QSize StatusPanels::sizeHint() const { return QSize(panelLeft(PanelCount - 1) + 50, BarHeight); }

QSize StatusPanels::minimumSizeHint() const { return QSize(0, BarHeight); }

void StatusPanels::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < PanelCount; ++i) {
        const QRect r = panelRect(i);
        if (r.width() <= 0)
            continue;
        qDrawShadePanel(&p, r, palette(), /*sunken=*/true, 1);
        // A text that fits the frame but not its margins (a six-digit line
        // in the design width) is drawn in the whole frame, so that it is
        // never cut at the side its alignment pushes it to.
        const QRect frameInside = r.adjusted(1, 1, -1, -1);
        QRect inner = r.adjusted(kTextMargin, 1, -kTextMargin, -1);
        if (fontMetrics().horizontalAdvance(texts_[i]) > inner.width())
            inner = frameInside;
        if (texts_[i].isEmpty() || inner.width() <= 0)
            continue;
        p.save();
        p.setClipRect(frameInside);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, int(kAlign[i] | Qt::AlignVCenter | Qt::TextSingleLine), texts_[i]);
        p.restore();
    }
}

} // namespace yb
