// See ExceptionHook.h.
#include "vcl/ExceptionHook.h"

#include "vcl/Dialogs.h"

#include <cstdio>

namespace tavolim {

namespace {
// Keeps one handler for the whole process and passes exceptions to it, or to the error box while
// the slot is empty; what either of them throws ends as a line on stderr.
ExceptionHandler &installedHandler()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static ExceptionHandler handler;
    return handler;
}
} // namespace

void setApplicationExceptionHandler(ExceptionHandler handler)
{
    // An empty function brings the error box back.
    installedHandler() = std::move(handler);
}

bool hasApplicationExceptionHandler()
{
    return static_cast<bool>(installedHandler());
}

void handleApplicationException(QObject *sender, const std::exception &e)
{
    try {
        if (installedHandler())
            installedHandler()(sender, e);
        else
            dialogs().showException(QString::fromUtf8(e.what()));
    } catch (const std::exception &inner) {
        // A handler that fails itself must not take the event loop down.
        std::fprintf(stderr, "tavolim: exception in the exception handler: %s\n", inner.what());
    } catch (...) {
        std::fprintf(stderr, "tavolim: unknown exception in the exception handler\n");
    }
}

} // namespace tavolim
