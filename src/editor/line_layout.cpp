#include "editor/line_layout.h"

#include "sjis/sjis.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace yb {

namespace {

// Code units that draw as something a reader can see. The rest (no table
// entry, control characters, the private-use stand-ins the converter gives
// to unassigned single bytes, lone surrogates) get a placeholder box.
bool isShowable(char16_t u)
{
    if (u == u'\t')
        return true;
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return false;
    if (u >= 0xF8F0 && u <= 0xF8F3)
        return false;
    if (u >= 0xD800 && u <= 0xDFFF)
        return false;
    return true;
}

constexpr qreal kNoWrapWidth = 1e6;

} // namespace

QFont placeholderFontFor(const QFont& font)
{
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(std::max(5.0, font.pointSizeF() * 0.7));
    else if (font.pixelSize() > 0)
        f.setPixelSize(std::max(6, font.pixelSize() * 7 / 10));
    return f;
}

ShownChar shownCharAt(std::string_view line, size_t i)
{
    const auto b = static_cast<unsigned char>(line[i]);
    const size_t len = (sjis::isLeadValue(b) && i + 1 < line.size()) ? 2 : 1;
    const char16_t u = len == 2 ? sjis::decodePair(b, static_cast<unsigned char>(line[i + 1]))
                                : (b == '\t' ? u'\t' : sjis::decodeSingle(b));
    return {len, (u != 0 && isShowable(u)) ? u : char16_t(0)};
}

qreal tabScaleFor(const QFont& font, QPaintDevice* device)
{
    if (!device)
        return 1;
    QTextLayout probe(QStringLiteral("\t"), QFont(font, device));
    QTextOption option;
    option.setTabStopDistance(64);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(kNoWrapWidth);
    probe.endLayout();
    return line.cursorToX(1) / 64;
}

qreal tabStopFor(const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF fm(font, device);
    qreal cell = fm.horizontalAdvance(QChar(0x3000)) / 2;
    if (cell < fm.horizontalAdvance(QLatin1Char(' ')))
        cell = fm.averageCharWidth();
    return 8 * cell;
}

namespace {

// Random 64-bit values for the rolling ("gear") hash, one per byte value.
constexpr std::array<uint64_t, 256> makeGear()
{
    std::array<uint64_t, 256> gear{};
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& g : gear) {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        g = z ^ (z >> 31);
    }
    return gear;
}
constexpr std::array<uint64_t, 256> kGear = makeGear();

} // namespace

PartScanner::PartScanner(size_t lineSize, size_t at, std::string_view before)
    : size_(lineSize), start_(at), pos_(at)
{
    // The hash forgets a byte after 64 shifts, so these bytes rebuild it.
    if (before.size() > kHashWindow)
        before.remove_prefix(before.size() - kHashWindow);
    for (const char c : before)
        hash_ = (hash_ << 1) + kGear[static_cast<unsigned char>(c)];
}

void PartScanner::scan(std::string_view bytes, std::vector<size_t>& cuts)
{
    const size_t end = std::min(size_, pos_ + bytes.size());
    const char* const base = bytes.data() - pos_; // base[pos] is the line's byte at pos
    while (pos_ < end) {
        // Step by characters from the line's start, so every cut is a
        // character boundary. A lead byte takes the next byte unless it ends
        // the line; one whose partner is not in `bytes` waits for the next call.
        const auto b = static_cast<unsigned char>(base[pos_]);
        const size_t len = (sjis::isLeadValue(b) && pos_ + 1 < size_) ? 2 : 1;
        if (pos_ + len > end)
            break;
        if (pos_ + len - start_ > kPartMaxBytes) { // no cut came: the last boundary that fits
            cuts.push_back(pos_);
            start_ = pos_;
        }
        for (size_t k = 0; k < len; ++k)
            hash_ = (hash_ << 1) + kGear[static_cast<unsigned char>(base[pos_ + k])];
        pos_ += len;
        if (pos_ - start_ >= kPartMinBytes && (hash_ >> 53) == 0 && pos_ < size_) {
            cuts.push_back(pos_);
            start_ = pos_;
        }
    }
}

std::vector<size_t> splitIntoParts(std::string_view line)
{
    std::vector<size_t> cuts{0};
    if (line.size() > kPartMaxBytes) {
        PartScanner scanner(line.size());
        scanner.scan(line, cuts);
    }
    cuts.push_back(line.size());
    return cuts;
}

namespace {

// Stops at k * tabStop - origin (in the layout's x) for a text that starts
// at `origin` on its row's grid. Each character passes at most one stop (a
// stop is eight half-width cells), so one per character is enough.
QList<QTextOption::Tab> shiftedTabs(qreal origin, qreal tabStop, qreal scale, int characters)
{
    QList<QTextOption::Tab> tabs;
    const int stops = characters + 2;
    tabs.reserve(stops);
    for (int k = static_cast<int>(std::floor(origin / tabStop)) + 1, i = 0; i < stops; ++k, ++i)
        tabs.append(QTextOption::Tab((k * tabStop - origin) / scale, QTextOption::LeftTab));
    return tabs;
}

} // namespace

LineLayout::LineLayout(std::string_view bytes, const LineStyle& style, int preeditAt,
                       const QString& preedit, qreal tabOrigin)
{
    const size_t n = bytes.size();
    u16OfByte_.resize(n + 1);
    byteOfU16_.reserve(n + 1);
    text_.reserve(static_cast<qsizetype>(n) + preedit.size());

    auto putPreedit = [&](size_t at) {
        if (static_cast<int>(at) != preeditAt || preedit.isEmpty())
            return;
        preedit_.from = static_cast<int>(text_.size());
        text_ += preedit;
        preedit_.to = static_cast<int>(text_.size());
        byteOfU16_.insert(byteOfU16_.end(), preedit.size(), static_cast<int>(at));
    };

    static const char hex[] = "0123456789ABCDEF";
    size_t i = 0;
    while (i < n) {
        putPreedit(i);
        const auto [len, u] = shownCharAt(bytes, i);
        const int start = static_cast<int>(text_.size());
        if (u != 0) {
            text_ += QChar(u);
        } else {
            text_ += QChar(kPlaceholderPad);
            for (size_t k = 0; k < len; ++k) {
                const auto c = static_cast<unsigned char>(bytes[i + k]);
                text_ += QLatin1Char(hex[c >> 4]);
                text_ += QLatin1Char(hex[c & 15]);
            }
            text_ += QChar(kPlaceholderPad);
            placeholders_.push_back({start, static_cast<int>(text_.size())});
        }
        for (size_t k = 0; k < len; ++k)
            u16OfByte_[i + k] = start;
        byteOfU16_.insert(byteOfU16_.end(), text_.size() - start, static_cast<int>(i));
        i += len;
    }
    putPreedit(n);
    u16OfByte_[n] = static_cast<int>(text_.size());
    byteOfU16_.push_back(static_cast<int>(n));

    // Sized for the device: points become that device's pixels.
    font_ = style.device ? QFont(style.font, style.device) : style.font;
    pitch_ = style.pitch;
    tabStop_ = style.tabStop;
    tabScale_ = style.tabScale;
    tabOrigin_ = tabOrigin;
    wrapped_ = style.wrapWidth > 0;
    layout_.setText(text_);
    layout_.setFont(font_);
    QTextOption option;
    option.setWrapMode(style.wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                           : QTextOption::NoWrap);
    option.setTabStopDistance(style.tabStop / style.tabScale);
    if (tabOrigin != 0 && text_.contains(QLatin1Char('\t')))
        option.setTabs(shiftedTabs(tabOrigin, tabStop_, tabScale_, static_cast<int>(text_.size())));
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    if (!placeholders_.empty()) {
        // A grey tag drawn by the layout itself: boxes drawn afterwards would
        // need a position look-up per box, which costs time in proportion to
        // the row's length.
        QTextCharFormat fmt;
        fmt.setFont(placeholderFontFor(font_));
        fmt.setForeground(QColor(64, 64, 64));
        fmt.setBackground(QColor(214, 214, 214));
        // Tags side by side (a run of NUL bytes) share one range: the
        // layout resolves the font of every range apart, which is slow.
        QList<QTextLayout::FormatRange> formats;
        for (const Span& s : placeholders_) {
            if (!formats.isEmpty() && formats.back().start + formats.back().length == s.from)
                formats.back().length = s.to - formats.back().start;
            else
                formats.append({s.from, s.to - s.from, fmt});
        }
        layout_.setFormats(formats);
    }
    layout_.setCacheEnabled(true);

    layout_.beginLayout();
    int row = 0;
    for (;;) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(style.wrapWidth > 0 ? style.wrapWidth : kNoWrapWidth);
        // Every row has the same pitch and baseline, whatever fallback fonts
        // the row needed, so rows line up with a gutter drawn at that pitch.
        line.setPosition(QPointF(0, row * style.pitch + style.baseline - line.ascent()));
        width_ = std::max(width_, line.naturalTextWidth());
        ++row;
    }
    layout_.endLayout();
    rows_ = std::max(row, 1);
}

int LineLayout::byteOf(int u16) const
{
    u16 = std::clamp(u16, 0, static_cast<int>(text_.size()));
    // The last placeholder starting before u16, if u16 lies inside it.
    auto it = std::upper_bound(placeholders_.begin(), placeholders_.end(), u16,
                               [](int u, const Span& s) { return u < s.from; });
    if (it != placeholders_.begin()) {
        const Span& s = *(it - 1);
        if (u16 > s.from && u16 < s.to)
            return byteOfU16_[(u16 - s.from) <= (s.to - u16) ? s.from : s.to];
    }
    return byteOfU16_[u16];
}

void LineLayout::draw(QPainter* p, QPointF pos, const QList<QTextLayout::FormatRange>& ranges, qreal left,
                      qreal right) const
{
    // Qt draws every glyph of a row, shown or not; a row of a very long line
    // holds thousands.
    constexpr int kSliceFrom = 1024; // UTF-16 units
    const int size = static_cast<int>(text_.size());
    if (wrapped_ || size < kSliceFrom || preedit_.from >= 0 || rows_ != 1) {
        layout_.draw(p, pos, ranges);
        return;
    }
    if (left != slice_.left || right != slice_.right) {
        slice_ = {left, right, 0, 0, nullptr};
        const QTextLine row = layout_.lineAt(0);
        // A margin for glyphs reaching past their cells; whole characters
        // only (a placeholder box is one).
        const qreal margin = 2 * tabStop_;
        auto charStart = [&](int u) { return u >= size ? size : u16OfByte_[byteOfU16_[std::max(0, u)]]; };
        const int a = charStart(row.xToCursor(left - margin, QTextLine::CursorBetweenCharacters));
        const int b = charStart(row.xToCursor(right + margin, QTextLine::CursorBetweenCharacters) + 8);
        if (a > 0 || b < size) {
            slice_.from = a;
            slice_.x = row.cursorToX(a);
            slice_.layout = std::make_shared<QTextLayout>(text_.mid(a, b - a), font_);
            QTextLayout& slice = *slice_.layout;
            QTextOption option = layout_.textOption();
            // Tab stops stay where the whole row has them.
            option.setTabs(shiftedTabs(tabOrigin_ + slice_.x, tabStop_, tabScale_, b - a));
            slice.setTextOption(option);
            QList<QTextLayout::FormatRange> formats;
            for (const auto& r : layout_.formats()) {
                const int s = std::max(r.start, a);
                const int e = std::min(r.start + r.length, b);
                if (s < e)
                    formats.append({s - a, e - s, r.format});
            }
            slice.setFormats(formats);
            slice.setCacheEnabled(true);
            slice.beginLayout();
            QTextLine line = slice.createLine();
            line.setLineWidth(kNoWrapWidth);
            // On the row's baseline.
            line.setPosition(QPointF(0, row.y() + row.ascent() - line.ascent()));
            slice.endLayout();
        }
    }
    if (!slice_.layout) {
        layout_.draw(p, pos, ranges);
        return;
    }
    const int a = slice_.from;
    const int b = a + static_cast<int>(slice_.layout->text().size());
    QList<QTextLayout::FormatRange> shifted;
    for (const auto& r : ranges) {
        const int s = std::max(r.start, a);
        const int e = std::min(r.start + r.length, b);
        if (s < e)
            shifted.append({s - a, e - s, r.format});
    }
    // Qt draws format backgrounds a pixel differently with and without
    // ranges; keep to the way the whole row takes, with an empty range in
    // the margin out of view.
    if (shifted.isEmpty() && !ranges.isEmpty())
        shifted.append({b - a - 1, 1, QTextCharFormat()});
    slice_.layout->draw(p, pos + QPointF(slice_.x, 0), shifted);
}

void LineLayout::drawRows(QPainter* p, QPointF pos, const QList<QTextLayout::FormatRange>& ranges, int first,
                          int last, qreal width) const
{
    // Rows around them are clipped off, not skipped: QTextLayout draws whole.
    p->save();
    p->setClipRect(QRectF(pos.x(), pos.y(), width, (last - first + 1) * pitch_), Qt::IntersectClip);
    draw(p, pos - QPointF(0, first * pitch_), ranges, 0, width);
    p->restore();
}

qreal LineLayout::endX() const
{
    const QTextLine last = layout_.lineAt(rows_ - 1);
    return last.cursorToX(static_cast<int>(text_.size()));
}

int LineLayout::rowOf(int u16, bool atRowEnd) const
{
    const QTextLine line = layout_.lineForTextPosition(u16);
    if (!line.isValid())
        return rows_ - 1;
    const int r = line.lineNumber();
    if (atRowEnd && r > 0 && u16 == line.textStart())
        return r - 1;
    return r;
}

} // namespace yb
