// The application's single slot for a handler of exceptions that escape an
// event handler into the event loop. TApplication::notify routes them here.
#pragma once

#include <exception>
#include <functional>

class QObject;

namespace tavolim {

using ExceptionHandler = std::function<void(QObject *sender, const std::exception &e)>;

/// Replaces the installed handler; the previous one is neither kept nor called.
void setApplicationExceptionHandler(ExceptionHandler handler);
bool hasApplicationExceptionHandler();

/// Passes an escaped exception to the installed handler, or shows it in the
/// standard error box when none is installed. Never throws.
void handleApplicationException(QObject *sender, const std::exception &e);

} // namespace tavolim
