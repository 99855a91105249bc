// ICU converter handles for the sjis module's own use.
#pragma once

#include <unicode/ucnv.h>

#include <memory>

namespace sjis {

struct IcuConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using IcuConverterPtr = std::unique_ptr<UConverter, IcuConverterCloser>;

// Opens the named converter; throws std::runtime_error when ICU lacks it.
IcuConverterPtr openIcuConverter(const char* name);

// What windows-31j gives for the three control codes ICU rotates, put back
// to the byte code page 932 has (see convert.cpp).
char redoControlRotation(char b);

// The code page 932 look-alike of a character other Japanese tables give
// for the same JIS code (wave dash, minus sign, ...); others as they are.
char16_t foldJisVariant(char16_t c);

} // namespace sjis
