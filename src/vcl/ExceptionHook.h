// The application's single slot for a handler of exceptions that escape an
// event handler into the event loop. TApplication::notify routes them here.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

class QObject;

namespace tavolim {

using ExceptionHandler = std::function<void(QObject *sender, const std::exception &e)>;

/// Replaces the installed handler; the previous one is neither kept nor called.
void setApplicationExceptionHandler(ExceptionHandler handler);
bool hasApplicationExceptionHandler();

/// Passes an escaped exception to the installed handler, or shows it in the
/// standard error box when none is installed. Never throws.
void handleApplicationException(QObject *sender, const std::exception &e);

/// Runs one of the program's handlers where Qt calls it, and hands an
/// exception it throws to the application's handler right there, so that it
/// never unwinds through Qt's own event handling (which would skip Qt's
/// clean-ups and leak).
template<class Handler>
void runHandler(QObject *sender, Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        handleApplicationException(sender, e);
    } catch (...) {
        handleApplicationException(sender, std::runtime_error("Unknown exception"));
    }
}

} // namespace tavolim
