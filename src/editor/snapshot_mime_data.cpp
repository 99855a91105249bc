#include "editor/snapshot_mime_data.h"

#include "sjis/sjis.h"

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

sjis::DecodedLength measure(const TextSnapshot& bytes)
{
    sjis::DecodedLength n;
    bytes.forEachRun([&](std::string_view run) { n.add(run); });
    return n;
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
    QString out(static_cast<qsizetype>(measure(bytes).utf16()), Qt::Uninitialized);
    char16_t* base = reinterpret_cast<char16_t*>(out.data());
    char16_t* dst = base;
    sjis::Decoder decoder;
    const auto feed = [&](std::string_view run, bool last) {
        const char* src = run.data();
        while (!decoder.decode(src, run.data() + run.size(), dst, base + out.size(), last)) {
            // More than measured; not expected, but never cut the text short.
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
    QByteArray out(static_cast<qsizetype>(measure(bytes).utf8()), Qt::Uninitialized);
    qsizetype used = 0;
    sjis::Decoder decoder;
    std::vector<char16_t> units;
    const auto feed = [&](std::string_view run, bool last) {
        units.resize(std::max<size_t>(units.size(), run.size() + 16));
        const char* src = run.data();
        bool done = false;
        while (!done) {
            char16_t* dst = units.data();
            done = decoder.decode(src, run.data() + run.size(), dst, units.data() + units.size(), last);
            const auto n = static_cast<qsizetype>(dst - units.data());
            if (out.size() - used < 3 * n) // more than measured; not expected
                out.resize(used + 3 * n + out.size() / 8);
            used = sjis::writeUtf8({units.data(), static_cast<size_t>(n)}, out.data() + used) - out.data();
        }
    };
    bytes.forEachRun([&](std::string_view run) { feed(run, false); });
    feed({}, true);
    out.truncate(used);
    return out;
}

} // namespace yb
