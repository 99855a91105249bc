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

} // namespace sjis
