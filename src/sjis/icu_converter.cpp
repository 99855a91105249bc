/*
 * Opens the named ICU converter into a handle that closes it, throwing with ICU's error name if
 * opening fails.
 */
#include "sjis/icu_converter.h"

#include <stdexcept>
#include <string>

namespace sjis {

IcuConverterPtr openIcuConverter(const char* name)
{
    UErrorCode err = U_ZERO_ERROR;
    IcuConverterPtr conv(ucnv_open(name, &err));
    if (U_FAILURE(err) || !conv)
        throw std::runtime_error(std::string("ICU has no converter \"") + name + "\": " + u_errorName(err));
    return conv;
}

} // namespace sjis
