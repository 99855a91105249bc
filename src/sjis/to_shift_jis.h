// Text in another encoding (UTF-8, UTF-16, EUC-JP) converted to Shift-JIS
// (code page 932) through ICU, exactly or not at all: a character Shift-JIS
// cannot hold, or bytes that are not valid in the source encoding, stop the
// conversion and say which and where; nothing ever becomes "?". Plain C++.
//
// A byte-order mark at the start is dropped; line ends stay as they are.
// Characters other Japanese tables give for a JIS code where code page 932
// has a look-alike of its own (the wave dash, the minus sign, ...) take
// code page 932's code, as typed text does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sjis {

enum class SourceEncoding { Utf8, Utf16Le, Utf16Be, EucJp };

class ToShiftJis {
public:
    struct Failure {
        // The character Shift-JIS cannot hold; 0 when the source bytes
        // themselves were not valid in their encoding.
        char32_t character = 0;
        // 1-based line of the text where it stood (lines end at CR LF, CR or LF).
        int64_t line = 0;
    };

    explicit ToShiftJis(SourceEncoding from);
    ~ToShiftJis();
    ToShiftJis(const ToShiftJis&) = delete;
    ToShiftJis& operator=(const ToShiftJis&) = delete;

    // Converts the next piece of the source text (pieces may split a
    // character anywhere); `last` with the final piece, which may be empty.
    // False once the conversion stopped: see failure().
    bool feed(std::string_view piece, bool last);

    // The Shift-JIS bytes so far (all of them after the last piece).
    std::string& output() { return output_; }
    const Failure& failure() const { return failure_; }

private:
    bool encode(const char16_t* begin, const char16_t* end, bool last);
    void countLines(const char16_t* begin, const char16_t* end);

    struct Converters;
    std::unique_ptr<Converters> conv_;
    std::string output_;
    Failure failure_;
    bool failed_ = false;
    bool atStart_ = true;
    int64_t linesBefore_ = 0; // line ends in the text encoded so far
    bool lastWasCr_ = false;
};

// The whole conversion of `bytes` at once, for short texts.
bool toShiftJis(std::string_view bytes, SourceEncoding from, std::string& out, ToShiftJis::Failure* failure = nullptr);

} // namespace sjis
