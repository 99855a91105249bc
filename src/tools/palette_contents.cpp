#include "tools/palette_contents.h"

#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

struct CodeRange {
    PaletteKind kind;
    unsigned char lead;
    unsigned char firstTrail;
    unsigned char lastTrail;
};

// Trail bytes run upwards without a gap; symbols 1 stop just before 0x7F and
// symbols 2 start just after it, so no button holds that code.
constexpr CodeRange kCodeRanges[] = {
    {PaletteKind::CircledNumbers, 0x87, 0x40, 0x53},
    {PaletteKind::BoxDrawing, 0x84, 0x9F, 0xBE},
    {PaletteKind::Symbols1, 0x81, 0x52, 0x7E},
    {PaletteKind::Symbols2, 0x81, 0x80, 0xAB},
};

struct ListPalette {
    PaletteKind kind;
    const char* file;
    size_t maxLines;
    int rowBreakAfter;
};

constexpr ListPalette kListPalettes[] = {
    {PaletteKind::FaceMarks, "ymbkkao.txt", 20, 10},
    {PaletteKind::Words, "ymbktang.txt", 24, 12},
    {PaletteKind::Registered1, "ymbktomo1.txt", 50, 25},
    {PaletteKind::Registered2, "ymbktomo2.txt", 50, 25},
};

const CodeRange* codeRange(PaletteKind kind)
{
    for (const CodeRange& r : kCodeRanges)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

const ListPalette* listSpec(PaletteKind kind)
{
    for (const ListPalette& p : kListPalettes)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

// A list file may come from anywhere (an import takes any file whole): a
// broken byte must never reach the document, where a lone lead byte would
// join the character after it.
PaletteItem unusableItem()
{
    PaletteItem item;
    item.hint = sjis::fromUtf8("文字として読めない行です");
    item.usable = false;
    return item;
}

PaletteItem itemFromLine(PaletteKind kind, const std::string& line)
{
    switch (kind) {
    case PaletteKind::Words:
        return {wordCaption(line), line, line};
    case PaletteKind::Registered1:
    case PaletteKind::Registered2: {
        std::string head = line.substr(0, 2);
        // A single-byte character followed by a double-byte one: its lead
        // byte alone would join whatever follows the insertion.
        if (head.size() == 2 && sjis::isLeadByte(head, 1))
            head.pop_back();
        return {head, head, {}};
    }
    default:
        return {line, line, {}};
    }
}

} // namespace

bool isCodePalette(PaletteKind kind) { return codeRange(kind) != nullptr; }

std::string paletteListFile(PaletteKind kind)
{
    const ListPalette* p = listSpec(kind);
    return p ? p->file : std::string();
}

int paletteFontPoints(PaletteKind kind) { return kind == PaletteKind::Words ? PaletteWordPoints : PaletteDefaultPoints; }

int paletteRowBreakAfter(PaletteKind kind)
{
    const ListPalette* p = listSpec(kind);
    return p ? p->rowBreakAfter : 0;
}

PaletteContents codePalette(PaletteKind kind)
{
    PaletteContents c;
    c.fontPoints = paletteFontPoints(kind);
    const CodeRange* r = codeRange(kind);
    if (!r)
        return c;
    for (int trail = r->firstTrail; trail <= r->lastTrail; ++trail) {
        const std::string ch{static_cast<char>(r->lead), static_cast<char>(trail)};
        c.items.push_back({ch, ch, {}});
    }
    return c;
}

PaletteContents listPalette(PaletteKind kind, const StringList& lines)
{
    PaletteContents c;
    c.fontPoints = paletteFontPoints(kind);
    const ListPalette* p = listSpec(kind);
    if (!p)
        return c;
    c.rowBreakAfter = p->rowBreakAfter;
    const size_t n = std::min(lines.size(), p->maxLines);
    for (size_t i = 0; i < n; ++i) {
        const PaletteItem item = itemFromLine(kind, lines[i]);
        c.items.push_back(isWholeCharacters(item.text) ? item : unusableItem());
    }
    return c;
}

bool isWholeCharacters(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = sjis::charLength(text, i);
        // Bytes below 0x80 are characters of their own (NUL decodes to 0).
        const bool known = len == 2 ? sjis::decodePair(b, static_cast<unsigned char>(text[i + 1])) != 0
                                    : b < 0x80 || sjis::decodeSingle(b) != 0;
        if (!known)
            return false;
        i += len;
    }
    return true;
}

std::string wordCaption(const std::string& word)
{
    const size_t cut = PaletteWordCaptionBytes;
    if (word.size() <= cut)
        return word;
    std::string head = word.substr(0, cut);
    // Half a character would show as a broken glyph; the hint and the text
    // keep the whole word.
    if (sjis::isLeadByte(head, cut - 1))
        head.pop_back();
    return head;
}

} // namespace yb
