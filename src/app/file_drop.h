// Files dropped on the main window (from a file manager): the widgets it
// watches take a drag that names local files, whatever text it also
// carries, and hand the files' paths on once the drop is over, so that a
// question asked then does not hold up the program the files came from.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;

namespace yb {

class FileDrop : public QObject {
public:
    // opened: the dropped files' paths, in the order the drag names them.
    FileDrop(std::function<void(const QStringList&)> opened, QObject* parent);

    // Takes file drags on `target` (which is set to accept drops).
    void watch(QWidget* target);

    // The local files a drag names; empty when it names none.
    static QStringList localFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> opened_;
};

} // namespace yb
