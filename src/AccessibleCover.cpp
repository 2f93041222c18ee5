// See AccessibleCover.h.
#include "AccessibleCover.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace tavolim {

namespace {

// Puts a filter in front of Qt's accessibility updates: focus events for widgets beneath the
// current cover are dropped, and everything else goes on to the handler found at installation or,
// without one, to Qt's own delivery.
QPointer<QWidget> s_cover;
QAccessible::UpdateHandler s_next = nullptr;

void passOn(QAccessibleEvent *event)
{
    if (s_next) {
        s_next(event);
        return;
    }
    // With no handler installed, Qt hands the event to the platform's bridge.
    QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    // The filter is uninstalled for this call, which would otherwise come back through filterFocus
    // and recurse without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

void filterFocus(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus && FocusHiddenByCover(event->object()))
        return;
    passOn(event);
}

} // namespace

bool FocusHiddenByCover(const QObject *object)
{
    if (!s_cover || !s_cover->isVisible() || !object || !object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->window() == s_cover->window() && widget != s_cover->window() &&
           widget != s_cover && !s_cover->isAncestorOf(widget);
}

void HideFocusUnder(QWidget *cover)
{
    static bool installed = false;
    s_cover = cover;
    // Installing twice would save filterFocus as its own s_next, and passOn would then call it for
    // ever.
    if (!installed) {
        installed = true;
        s_next = QAccessible::installUpdateHandler(filterFocus);
    }
}

} // namespace tavolim
