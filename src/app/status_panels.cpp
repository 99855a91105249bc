/*
 * Lays out a status bar of five text panels, paints it and shows it to screen readers. Each panel
 * has a design width that grows to fit a longer text, and each panel's left edge is the sum of the
 * widths before it, so a change to one text can move every panel after it. setPanelText therefore
 * compares the panel's rectangle before and after the change, then repaints either the whole bar
 * or that panel alone. An accessibility factory, installed on the first construction, gives each
 * bar a StatusBar interface whose per-panel children are made on demand and read text and geometry
 * back from the bar.
 */
#include "app/status_panels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <qdrawutil.h>

namespace yb {

namespace {

// Widths of panels 0 to 3; panel 4 takes the rest.
constexpr int kWidths[StatusPanels::PanelCount - 1] = {60, 41, 41, 110};
// Alignment of each panel's text by its place in the bar; vertical centring is added when the text
// is drawn.
constexpr Qt::Alignment kAlign[StatusPanels::PanelCount] = {
    Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft,
};
constexpr int kTopGap = 2;    // the bar's top edge above the panel frames
constexpr int kPanelGap = 2;  // between neighbouring panels
// Space between a panel's frame and its text, on the left and on the right.
constexpr int kTextMargin = 3;

// What each panel shows, for screen readers.
constexpr const char16_t* kPanelDescriptions[StatusPanels::PanelCount] = {
    u"変更の有無", u"選択文字数", u"入力モード", u"カーソル位置", u"メッセージ",
};

// One panel as screen readers see it: static text named by the panel's text.
class PanelAccessible : public QAccessibleInterface {
public:
    PanelAccessible(StatusPanels* bar, int panel) : bar_(bar), panel_(panel) {}

    // The QPointer turns null when the bar is destroyed; from then on every method gives an empty
    // answer.
    bool isValid() const override { return bar_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!bar_)
            return {};
        if (t == QAccessible::Name)
            return bar_->panelText(static_cast<StatusPanel>(panel_)).trimmed();
        if (t == QAccessible::Description)
            return QString::fromUtf16(kPanelDescriptions[panel_]);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!bar_)
            return {};
        const QRect r = bar_->panelRect(panel_);
        // panelRect is in the bar's coordinates and screen readers expect screen coordinates, so
        // the top-left corner is mapped and the size is kept.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A panel counts as invisible when its bar is hidden or has been destroyed.
        s.invisible = !bar_ || !bar_->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    QPointer<StatusPanels> bar_;
    int panel_;
};

class StatusPanelsAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelsAccessible(StatusPanels* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~StatusPanelsAccessible() override
    {
        // Panel interfaces registered by child() are unregistered together with the bar's
        // interface; slots still 0 were never asked for and are skipped.
        for (const QAccessible::Id id : panels_) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return StatusPanels::PanelCount; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= StatusPanels::PanelCount)
            return nullptr;
        // Made and registered on first request, so later calls and indexOfChild find the same
        // interface for a panel.
        QAccessible::Id& id = panels_[static_cast<size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new PanelAccessible(static_cast<StatusPanels*>(widget()), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < StatusPanels::PanelCount; ++i) {
            if (panels_[static_cast<size_t>(i)] && QAccessible::accessibleInterface(panels_[static_cast<size_t>(i)]) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto* bar = static_cast<StatusPanels*>(widget());
        // Screen readers pass global coordinates; the point is mapped into the bar and tested
        // against each panel, so the gaps between panels match no panel.
        const QPoint local = bar->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < StatusPanels::PanelCount; ++i) {
            if (bar->panelRect(i).contains(local))
                return child(i);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // A name for the bar when the widget was given none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("ステータスバー");
        return QAccessibleWidget::text(t);
    }

private:
    // Mutable because the const child() fills this cache; 0 marks a panel that is not yet
    // registered.
    mutable std::array<QAccessible::Id, StatusPanels::PanelCount> panels_{};
};

// Returns null for any other object, so Qt can try its other factories.
QAccessibleInterface* statusPanelsFactory(const QString&, QObject* object)
{
    if (auto* bar = qobject_cast<StatusPanels*>(object))
        return new StatusPanelsAccessible(bar);
    return nullptr;
}

} // namespace

int StatusPanels::panelLeft(int panel) const
{
    int x = 0;
    // Sum of the widths before the panel: at design widths panel 2 starts at 60 + 41 = 101.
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
    // The design width stays while the text, the gap and 2 pixels of frame fit inside it; in panel
    // 3 (110) any text up to 106 pixels wide keeps 110.
    if (text + kPanelGap + 2 <= kWidths[panel])
        return kWidths[panel];
    // Otherwise the width is the text plus both margins plus the gap: a 120-pixel text in panel 3
    // gives 120 + 6 + 2 = 128.
    return text + 2 * kTextMargin + kPanelGap;
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(BarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The typing-mode panel gets its text here, so the bar does not start blank.
    texts_[size_t(StatusPanel::TypingMode)] = QStringLiteral("挿入≫");
    // A function-local static runs its initialiser once per program, so the factory is installed
    // on the first construction only, however many bars are made.
    static const bool accessible = [] {
        QAccessible::installFactory(statusPanelsFactory);
        return true;
    }();
    (void)accessible;
}

void StatusPanels::setPanelText(StatusPanel which, const QString& text)
{
    const int panel = static_cast<int>(which);
    // Panels out of range and unchanged texts return early, so there is no repaint and no
    // screen-reader event.
    if (panel < 0 || panel >= PanelCount || texts_[panel] == text)
        return;
    const QRect before = panelRect(panel);
    texts_[panel] = text;
    const QRect after = panelRect(panel);
    if (QAccessible::isActive()) {
        if (QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(this)) {
            // child() makes the panel's interface if none exists yet, so the event always names a
            // registered panel.
            QAccessibleEvent renamed(bar->child(panel), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    // A panel that changed its width moves the panels after it.
    if (after.width() != before.width()) {
        // updateGeometry makes the layout ask for the new sizeHint, and the full update repaints
        // every panel that moved.
        updateGeometry();
        update();
    } else {
        // The width is the same, so only this panel's area is repainted.
        update(after);
    }
}

QString StatusPanels::panelText(StatusPanel which) const
{
    const int panel = static_cast<int>(which);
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
    // At design widths a 400-pixel bar gives the last panel 400 - 252 = 148, and 0 once the other
    // panels fill the bar.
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
    // The frame starts below the top gap and reaches the bottom edge; a negative width becomes 0,
    // and paintEvent skips panels of width 0.
    return QRect(panelLeft(panel), kTopGap, qMax(0, drawn), height() - kTopGap);
}

// Asks for the four fixed panels plus 50 pixels for messages, which is 252 + 50 = 302 at design
// widths.
QSize StatusPanels::sizeHint() const { return QSize(panelLeft(PanelCount - 1) + 50, BarHeight); }

// No minimum width: the message panel shrinks to 0, and the fixed panels are clipped at the bar's
// edge.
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
        // An empty text, or no room inside the frame, leaves only the frame drawn.
        if (texts_[i].isEmpty() || inner.width() <= 0)
            continue;
        p.save();
        // Clipping to the inside of the frame keeps a text that is still too wide from painting
        // over the frame or the next panel.
        p.setClipRect(frameInside);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, int(kAlign[i] | Qt::AlignVCenter | Qt::TextSingleLine), texts_[i]);
        p.restore();
    }
}

} // namespace yb
