// See TApplication.h.
#include "vcl/TApplication.h"

#include "vcl/ExceptionHook.h"

#include <stdexcept>

namespace tavolim {

// Wraps Qt's delivery of each event in a try block, so that an exception from a receiver is
// reported with that receiver as sender.
TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleApplicationException(receiver, e);
    } catch (...) {
        handleApplicationException(receiver, std::runtime_error("Unknown exception"));
    }
    // Reached only after an exception, when Qt's own result is lost.
    return false;
}

} // namespace tavolim
