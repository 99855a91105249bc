// Shift-JIS (code page 932) decoded straight to UTF-8, for long texts held
// in pieces (the clipboard's copy of a document). Plain C++, no Qt.
#pragma once

namespace sjis {

// The UTF-8 form of what sjis::Decoder (sjis.h) gives, in one pass of
// table look-ups 64 bytes at a time (see convert.cpp), with blocks of ASCII
// copied as they are. The tables come from the decoder's, so the mapping
// stays ICU's.
class Utf8Decoder {
public:
    // Decodes as much of [src, srcEnd) as fits into [dst, dstEnd), advancing
    // both; `last` with the final piece ends the text. Writes nothing at or
    // past dstEnd (so outputs side by side can be filled at once); three
    // bytes per input byte always suffice. Returns false when the output
    // filled up before the input was used up.
    bool decode(const char*& src, const char* srcEnd, char*& dst, char* dstEnd, bool last);
    // Whether a lead byte that ended the last piece waits for the next.
    bool holdsLead() const { return pendingLead_; }

private:
    bool pendingLead_ = false;
    unsigned char lead_ = 0;
};

} // namespace sjis
