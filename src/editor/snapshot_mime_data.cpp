#include "editor/snapshot_mime_data.h"

#include "sjis/sjis.h"
#include "sjis/utf8_decoder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace yb {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// The data this program put on the clipboard last; cleared when the
// clipboard deletes it (another program's copy, or ours replacing it).
QPointer<SnapshotMimeData>& lastPut()
{
    static QPointer<SnapshotMimeData> p;
    return p;
}

} // namespace

SnapshotMimeData::SnapshotMimeData(TextSnapshot bytes) : bytes_(std::move(bytes)) {}

void SnapshotMimeData::putOnClipboard(TextSnapshot bytes)
{
    auto* data = new SnapshotMimeData(std::move(bytes));
    lastPut() = data;
    QGuiApplication::clipboard()->setMimeData(data);
}

const TextSnapshot* SnapshotMimeData::ownClipboardBytes()
{
    const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
    const SnapshotMimeData* ours = lastPut().data();
    if (!ours || onClipboard != ours || !onClipboard->hasFormat(QLatin1String(kPrivateFormat)))
        return nullptr;
    return &ours->bytes_;
}

SnapshotMimeData* SnapshotMimeData::forDrag(TextSnapshot bytes, const DragOrigin& origin)
{
    auto* data = new SnapshotMimeData(std::move(bytes));
    data->origin_ = origin;
    return data;
}

const SnapshotMimeData* SnapshotMimeData::ours(const QMimeData* data)
{
    const auto* own = qobject_cast<const SnapshotMimeData*>(data);
    return own && own->hasFormat(QLatin1String(kPrivateFormat)) ? own : nullptr;
}

QStringList SnapshotMimeData::formats() const
{
    return {kPlainText, QLatin1String(kPrivateFormat)};
}

QVariant SnapshotMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != kPlainText)
        return {};
    // The platform asks for bytes (UTF-8 on X11), programs for a string.
    if (type.id() == QMetaType::QByteArray)
        return toUtf8(bytes_);
    return toText(bytes_);
}

QString SnapshotMimeData::toText(const TextSnapshot& bytes)
{
    // One pass: a byte never gives more than one code unit, so the bytes'
    // number bounds the result; pages of it never written are never used.
    QString out(static_cast<qsizetype>(bytes.size()) + 1, Qt::Uninitialized);
    char16_t* base = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = base;
    sjis::Decoder decoder;
    const auto feed = [&](std::string_view run, bool last) {
        const char* src = run.data();
        while (!decoder.decode(src, run.data() + run.size(), dst, base + out.size(), last)) {
            // More than the bound; not expected, but never cut the text short.
            const qsizetype used = dst - base;
            out.resize(out.size() + out.size() / 8 + 64);
            base = reinterpret_cast<char16_t*>(out.data());
            dst = base + used;
        }
    };
    bytes.forEachRun([&](std::string_view run) { feed(run, false); });
    feed({}, true);
    out.truncate(dst - base);
    return out;
}

QByteArray SnapshotMimeData::toUtf8(const TextSnapshot& bytes)
{
    // One pass straight from the tables, into room that grows as it fills
    // (by moving pages, not bytes, for a large one); what was never written
    // is never made resident.
    QByteArray out;
    out.resize(static_cast<qsizetype>(bytes.size() + bytes.size() / 2 + 64));
    qsizetype used = 0;
    sjis::Utf8Decoder decoder;
    const auto feed = [&](std::string_view run, bool last) {
        const char* src = run.data();
        for (;;) {
            char* dst = out.data() + used;
            const bool done = decoder.decode(src, run.data() + run.size(), dst, out.data() + out.size(), last);
            used = dst - out.data();
            if (done)
                return;
            out.resize(out.size() + std::max<qsizetype>(out.size() / 4, 4096));
        }
    };
    bytes.forEachRun([&](std::string_view run) { feed(run, false); });
    feed({}, true);
    out.truncate(used);
    return out;
}

} // namespace yb
