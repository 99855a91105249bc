// A print run that failed: the printer or its output file could not be
// opened, or the engine reported an error. The message is for the user.
#pragma once

#include <QString>

class QPrinter;

#include <stdexcept>

namespace yb {

class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Why a print run on `printer` could not start: for output to a file the
// file's own error, for a printer its name.
QString printStartFailure(const QPrinter& printer);
// The engine ended the run with an error.
QString printEngineFailure(const QPrinter& printer);

} // namespace yb
