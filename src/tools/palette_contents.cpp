#include "tools/palette_contents.h"

#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

struct CodeRange {
    int tag;
    unsigned char lead;
    unsigned char firstTrail;
    unsigned char lastTrail;
};

// Trail bytes run upwards without a gap; symbols 1 stop just before 0x7F and
// symbols 2 start just after it, so no button holds that code.
constexpr CodeRange kCodeRanges[] = {
    {1, 0x87, 0x40, 0x53},   // circled numbers
    {2, 0x84, 0x9F, 0xBE},   // box drawing
    {3, 0x81, 0x52, 0x7E},   // symbols 1
    {4, 0x81, 0x80, 0xAB},   // symbols 2
};

struct ListPalette {
    int tag;
    const char* file;
    size_t maxLines;
    int rowBreakAfter;
};

constexpr ListPalette kListPalettes[] = {
    {6, "ymbkkao.txt", 20, 10},    // face marks
    {7, "ymbktang.txt", 24, 12},   // registered words
    {8, "ymbktomo1.txt", 50, 25},  // registered characters 1
    {9, "ymbktomo2.txt", 50, 25},  // registered characters 2
};

const CodeRange* codeRange(int tag)
{
    for (const CodeRange& r : kCodeRanges)
        if (r.tag == tag)
            return &r;
    return nullptr;
}

const ListPalette* listSpec(int tag)
{
    for (const ListPalette& p : kListPalettes)
        if (p.tag == tag)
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

PaletteItem itemFromLine(int tag, const std::string& line)
{
    switch (tag) {
    case 7:
        return {wordCaption(line), line, line};
    case 8:
    case 9: {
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

bool isCodePalette(int tag) { return codeRange(tag) != nullptr; }

std::string paletteListFile(int tag)
{
    const ListPalette* p = listSpec(tag);
    return p ? p->file : std::string();
}

int paletteFontPoints(int tag) { return tag == 7 ? PaletteWordPoints : PaletteDefaultPoints; }

int paletteRowBreakAfter(int tag)
{
    const ListPalette* p = listSpec(tag);
    return p ? p->rowBreakAfter : 0;
}

PaletteContents codePalette(int tag)
{
    PaletteContents c;
    c.fontPoints = paletteFontPoints(tag);
    const CodeRange* r = codeRange(tag);
    if (!r)
        return c;
    for (int trail = r->firstTrail; trail <= r->lastTrail; ++trail) {
        const std::string ch{static_cast<char>(r->lead), static_cast<char>(trail)};
        c.items.push_back({ch, ch, {}});
    }
    return c;
}

PaletteContents listPalette(int tag, const StringList& lines)
{
    PaletteContents c;
    c.fontPoints = paletteFontPoints(tag);
    const ListPalette* p = listSpec(tag);
    if (!p)
        return c;
    c.rowBreakAfter = p->rowBreakAfter;
    const size_t n = std::min(lines.size(), p->maxLines);
    for (size_t i = 0; i < n; ++i) {
        const PaletteItem item = itemFromLine(tag, lines[i]);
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
