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

// The panels from left to right; the value is the panel's place in the bar.
enum class StatusPanel {
    Modified = 0,         // "変更中" while the text has unsaved changes
    SelectionLength = 1,  // characters selected
    TypingMode = 2,       // "挿入≫" or "上書"
    CaretPosition = 3,    // "行: … 桁: …"
    Message = 4,          // command messages; takes the rest of the bar
};

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 5;
    static constexpr int BarHeight = 21;

    explicit StatusPanels(QWidget* parent = nullptr);

    // A value outside the enum is ignored (set) or gives "" (read).
    void setPanelText(StatusPanel panel, const QString& text);
    QString panelText(StatusPanel panel) const;

    // The layout is addressed by place in the bar (0 is the leftmost) so
    // that it can be walked panel by panel. Width of a panel as laid out: panels 0 to 3 have fixed widths and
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
