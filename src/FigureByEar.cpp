// See FigureByEar.h.
#include "FigureByEar.h"

#include "Announcer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tavolim {

FigureByEar::FigureByEar(QWidget *window, QWidget *box, Announcer *announcer)
    : QObject(window), m_window(window), m_box(box), m_announcer(announcer)
{
    box->installEventFilter(this);
    window->installEventFilter(this);
}

bool FigureByEar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key the window gets while a control has the focus came up from that
    // control, which let it go; only the box's own count, and the window's
    // while nothing has the focus.
    if (watched != m_box && !(watched == m_window && !QApplication::focusWidget()))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() != Qt::NoModifier)
        return false; // the keypad's arrows belong to the screen reader
    std::string words;
    if (key->key() == Qt::Key_Down)
        words = m_walk.forward();
    else if (key->key() == Qt::Key_Up)
        words = m_walk.back();
    else
        return false;
    m_announcer->announce(QString::fromStdString(words));
    return false;
}

} // namespace tavolim
