#include "plugins/support/sjis_args.h"

#include "common/qt_sjis.h"

#include <exception>
#include <thread>

namespace yb::plugin {

namespace {

// Runs fn on a thread that ends before this returns, taking its per-thread
// converters with it; an exception comes back to the caller.
template <typename Fn>
auto onOwnThread(Fn fn) -> decltype(fn())
{
    std::optional<decltype(fn())> result;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            result.emplace(fn());
        } catch (...) {
            error = std::current_exception();
        }
    });
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace

QString argumentText(const char* sjis)
{
    return sjis ? decodeSjis(sjis) : QString();
}

QString decodeSjis(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    return onOwnThread([bytes] { return toQString(bytes); });
}

std::optional<std::string> exactSjis(const QString& text)
{
    return onOwnThread([&text]() -> std::optional<std::string> {
        std::string bytes = toSjis(text);
        if (bytes.find('\0') != std::string::npos || toQString(bytes) != text)
            return std::nullopt;
        return bytes;
    });
}

} // namespace yb::plugin
