// VersionDialog, the version dialog: 282 x 114 inside, fixed border, centred on
// the screen. It shows the version line ("バージョン番号　" + version + "　" +
// edition), the years line, the maker's web address addressLabel as a link (blue,
// underlined, hand cursor) and the default button okButton. Clicking the
// address opens the viewer window WebWindow over the dialog at that address,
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

class VersionDialog : public QDialog {
public:
    VersionDialog(QWidget* owner, const QString& version, const QString& edition, const QString& years);

    void openMakerAddress();

    QLabel* versionLabel = nullptr;
    QLabel* yearsLabel = nullptr;
    ClickLabel* addressLabel = nullptr;
    QPushButton* okButton = nullptr;

    // The maker's web page.
    static const char* const MakerAddress;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace yb::plugin
