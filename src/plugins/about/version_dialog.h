// TF_VER, the version dialog: 282 x 114 inside, fixed border, centred on
// the screen. It shows the version line ("バージョン番号　" + version + "　" +
// edition), the years line, the maker's web address LBL_URL as a link (blue,
// underlined, hand cursor) and the default button OKBtn. Clicking the
// address opens the viewer window TF_WEB over the dialog at that address,
// modally; closing it returns to the dialog.
#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>

class QPushButton;

namespace yb::plugin {

// A label that runs a function when it is clicked, or when Enter or Space
// is pressed while it has the focus (Tab reaches it; it shows the focus
// with a frame).
class ClickLabel : public QLabel {
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class TF_VER : public QDialog {
public:
    TF_VER(QWidget* owner, const QString& version, const QString& edition, const QString& years);

    void LBL_URLClick();

    QLabel* LBL_VERSION = nullptr;
    QLabel* LBL_YEARS = nullptr;
    ClickLabel* LBL_URL = nullptr;
    QPushButton* OKBtn = nullptr;

    // The maker's web page.
    static const char* const MakerAddress;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace yb::plugin
