/*
 * Classifies characters by Unicode ranges and walks a Shift JIS line by whole characters, using
 * the sjis helpers to decode and step. Word selection and word moves therefore stop where the
 * class changes.
 */
#include "editor/view_word_class.h"

#include "sjis/sjis.h"

namespace yb {

CharClass charClass(char16_t u)
{
    if (u == u' ' || u == u'\t' || u == 0x3000)
        return CharClass::Space;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_')
        return CharClass::AsciiWord;
    // CJK ideographs with their iteration and closing marks (々 〆 〇).
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF)
        || (u >= 0x3005 && u <= 0x3007))
        return CharClass::Kanji;
    if (u >= 0x3041 && u <= 0x309F)
        return CharClass::Hiragana;
    // Full-width katakana with the prolonged sound mark, and half-width katakana.
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return CharClass::Katakana;
    if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A)
        || u == 0xFF3F)
        return CharClass::FullWidthAlnum;
    return CharClass::Other;
}

CharClass charClassAt(std::string_view line, size_t pos)
{
    const auto b = static_cast<unsigned char>(line[pos]);
    // A two-byte character is decoded from its pair, anything else from its single byte.
    if (sjis::charLength(line, pos) == 2)
        return charClass(sjis::decodePair(b, static_cast<unsigned char>(line[pos + 1])));
    return charClass(sjis::decodeSingle(b));
}

std::pair<size_t, size_t> wordAt(std::string_view line, size_t pos)
{
    if (line.empty())
        return {0, 0};
    // A position at or past the end is moved onto the last character, giving the word before the
    // end.
    if (pos >= line.size())
        pos = sjis::prevChar(line, line.size());
    const CharClass k = charClassAt(line, pos);
    size_t first = pos;
    while (first > 0) {
        const size_t p = sjis::prevChar(line, first);
        if (charClassAt(line, p) != k)
            break;
        first = p;
    }
    // The end starts one character after pos, so the result spans at least that character.
    size_t last = sjis::nextChar(line, pos);
    while (last < line.size() && charClassAt(line, last) == k)
        last = sjis::nextChar(line, last);
    return {first, last};
}

size_t nextWordStart(std::string_view line, size_t pos)
{
    if (pos >= line.size())
        return line.size();
    const CharClass k = charClassAt(line, pos);
    if (k != CharClass::Space) {
        // Example: in "ab  cd" from 0, the run "ab" and the two spaces are passed, giving 4; from
        // a space, only the spaces are passed.
        while (pos < line.size() && charClassAt(line, pos) == k)
            pos = sjis::nextChar(line, pos);
    }
    while (pos < line.size() && charClassAt(line, pos) == CharClass::Space)
        pos = sjis::nextChar(line, pos);
    return pos;
}

size_t prevWordStart(std::string_view line, size_t pos)
{
    if (pos > line.size())
        pos = line.size();
    // Example: in "ab  cd" from 4, the spaces step back to 2 and the run "ab" back to 0; if only
    // spaces lie before pos, the result is 0.
    while (pos > 0 && charClassAt(line, sjis::prevChar(line, pos)) == CharClass::Space)
        pos = sjis::prevChar(line, pos);
    if (pos == 0)
        return 0;
    const CharClass k = charClassAt(line, sjis::prevChar(line, pos));
    while (pos > 0 && charClassAt(line, sjis::prevChar(line, pos)) == k)
        pos = sjis::prevChar(line, pos);
    return pos;
}

} // namespace yb
