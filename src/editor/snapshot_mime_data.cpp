#include "editor/snapshot_mime_data.h"

#include "sjis/parallel_decoder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <span>
#include <string_view>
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

namespace {

// Bytes decoded per batch: each batch is measured and then decoded while it
// is still in the processor's cache (chosen by measurement).
constexpr size_t kBatchBytes = size_t(8) << 20;

// The snapshot's bytes in batches for sjis::ParallelDecoder. Blocks of an
// opened file are read here, on the thread that owns them, and their bytes
// are held only while the file's cache keeps them: reading one block may
// drop another read before. So a batch is checked after it is gathered, and
// when a block of it was dropped meanwhile, batches get smaller and it is
// gathered again.
class SnapshotBatches {
public:
    explicit SnapshotBatches(const TextSnapshot& bytes) : snapshot_(bytes) {}

    // The next batch's runs; empty after the last.
    std::span<const std::string_view> next()
    {
        runs_.clear();
        if (!snapshot_.isShared()) {
            const std::string_view own = snapshot_.ownBytes();
            if (ownAt_ < own.size()) {
                runs_.push_back(own.substr(ownAt_, kBatchBytes));
                ownAt_ += runs_.back().size();
            }
            return runs_;
        }
        const std::vector<TextSnapshot::Piece>& pieces = snapshot_.pieces();
        for (;;) {
            size_t taken = 0, i = pieceAt_;
            for (; i < pieces.size() && (taken == 0 || taken + pieces[i].length <= limit_); ++i) {
                runs_.push_back(pieces[i].view());
                taken += runs_.back().size();
            }
            if (stillHeld(pieceAt_)) {
                pieceAt_ = i;
                return runs_;
            }
            limit_ = std::max<size_t>(limit_ / 2, 1);
            runs_.clear();
        }
    }

private:
    // Whether the runs gathered from piece `first` on still show their
    // blocks' bytes.
    bool stillHeld(size_t first) const
    {
        const std::vector<TextSnapshot::Piece>& pieces = snapshot_.pieces();
        for (size_t k = 0; k < runs_.size(); ++k) {
            const TextSnapshot::Piece& p = pieces[first + k];
            if (p.block->data == nullptr || p.block->data + p.offset != runs_[k].data())
                return false;
        }
        return true;
    }

    const TextSnapshot& snapshot_;
    std::vector<std::string_view> runs_;
    size_t ownAt_ = 0;
    size_t pieceAt_ = 0;
    size_t limit_ = kBatchBytes;
};

// Decodes the snapshot into `out` (a QString or QByteArray), which grows as
// the batches need, by moving pages rather than bytes for a large one; what
// is never written is never made resident.
template <class Unit, class Text>
void decodeSnapshot(const TextSnapshot& bytes, Text& out)
{
    qsizetype used = 0;
    const auto makeRoom = [&](size_t room) {
        const qsizetype needed = used + static_cast<qsizetype>(room);
        if (out.size() < needed)
            out.resize(std::max<qsizetype>(needed, out.size() + out.size() / 4));
        return reinterpret_cast<Unit*>(out.data()) + used;
    };
    sjis::ParallelDecoder<Unit> decoder;
    SnapshotBatches batches(bytes);
    for (std::span<const std::string_view> runs = batches.next(); !runs.empty(); runs = batches.next()) {
        Unit* dst = makeRoom(decoder.plan(runs));
        used += static_cast<qsizetype>(decoder.decode(dst));
    }
    used += static_cast<qsizetype>(decoder.finish(makeRoom(3)));
    out.truncate(used);
}

} // namespace

QString SnapshotMimeData::toText(const TextSnapshot& bytes)
{
    // A byte never gives more than one code unit, so the bytes' number bounds
    // the result.
    QString out(static_cast<qsizetype>(bytes.size()) + 3, Qt::Uninitialized);
    decodeSnapshot<char16_t>(bytes, out);
    return out;
}

QByteArray SnapshotMimeData::toUtf8(const TextSnapshot& bytes)
{
    QByteArray out;
    out.resize(static_cast<qsizetype>(bytes.size() + bytes.size() / 2 + 64));
    decodeSnapshot<char>(bytes, out);
    return out;
}

} // namespace yb
