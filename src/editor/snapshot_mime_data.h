// The clipboard's data for a copy out of the editor: a snapshot of the
// copied bytes (see text_snapshot.h), converted to text only when a program
// asks for it, and then in batches, each decoded in one pass on a few
// threads at once (to UTF-8 straight from tables built from the converter,
// with blocks of ASCII copied as they are; see sjis/parallel_decoder.h).
// Copying a huge selection therefore costs no more than taking the snapshot,
// the clipboard keeps no converted copy between requests, and a request
// needs no memory beyond the converted text. Qt asks for the data on the
// thread that paints, and waits for it, so the window is still until the
// conversion ends; the transfer to the other program comes in steps after.
//
// Our own copy is recognised by the object's identity (the one this program
// put on the clipboard last, still there) and a private format; pasting it
// takes the snapshot's bytes without a round trip through Unicode.
#pragma once

#include "core/text_snapshot.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstdint>

namespace yb {

class SnapshotMimeData : public QMimeData {
    Q_OBJECT
public:
    // Marks our own data; other programs get nothing for it.
    static constexpr const char* kPrivateFormat = "application/x-yamabuki-sjis-snapshot";

    // Hands the clipboard a snapshot (the clipboard owns the data from then on).
    static void putOnClipboard(TextSnapshot bytes);
    // The snapshot on the clipboard if it is still the one this program put
    // there last; null when the clipboard holds anything else.
    static const TextSnapshot* ownClipboardBytes();

    // The snapshot's text as code page 932 decodes it (see sjis::toUnicode).
    static QString toText(const TextSnapshot& bytes);
    static QByteArray toUtf8(const TextSnapshot& bytes);

    // Data for a drag of `bytes` out of the view `source`, where they are
    // [from, to) of the text at `revision`.
    struct DragOrigin {
        const QObject* source = nullptr;
        int64_t from = 0;
        int64_t to = 0;
        uint64_t revision = 0;
    };
    static SnapshotMimeData* forDrag(TextSnapshot bytes, const DragOrigin& origin);
    // The snapshot of data this program made (a drag of ours, the clipboard
    // copy), or null for anyone else's data.
    static const SnapshotMimeData* ours(const QMimeData* data);
    const TextSnapshot& bytes() const { return bytes_; }
    const DragOrigin& origin() const { return origin_; }

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    explicit SnapshotMimeData(TextSnapshot bytes);

    TextSnapshot bytes_;
    DragOrigin origin_;
};

} // namespace yb
