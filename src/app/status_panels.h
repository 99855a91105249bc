// statusPanels: the main window's status bar of five panels, placed directly
// under the tool bar. Panels: 0 modified marker, 1 selection length, 2 typing
// mode, 3 line and column, 4 command messages (takes the rest of the bar).
// Screen readers find it as a status bar whose five children are its
// panels, each named by its text and described by what it shows.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

namespace yb {

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 5;
    static constexpr int BarHeight = 21;

    explicit StatusPanels(QWidget* parent = nullptr);

    // Out-of-range panel numbers are ignored (set) or give "" (read).
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

    // Width of a panel as laid out: panels 0 to 3 have fixed widths and
    // grow to fit a text that is wider; the last panel takes what is left
    // of the bar (at least 0).
    int panelWidth(int panel) const;
    Qt::Alignment panelAlignment(int panel) const;
    // The panel's area in the bar's coordinates (frame included).
    QRect panelRect(int panel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int panelLeft(int panel) const;
    int fittedWidth(int panel) const;

    std::array<QString, PanelCount> texts_;
};

} // namespace yb
