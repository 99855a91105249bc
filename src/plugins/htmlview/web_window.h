// WebWindow, the viewer window: resizable, 770 x 570 outside, centred on the
// screen, captioned "Hotaruソフト" until the caller gives its own caption,
// holding the browser control browser over its whole client area. It is
// run modally and destroyed by whoever made it.
#pragma once

#include <QDialog>

namespace yb::plugin {

class WebBrowser;

class WebWindow : public QDialog {
public:
    explicit WebWindow(QWidget* owner);

    // Shows the page: a file path or a web address.
    void showPage(const QString& page);

    WebBrowser* browser = nullptr;

    static constexpr QSize OuterSize{770, 570};

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace yb::plugin
