// See CaretRest.h.
#include "vcl/CaretRest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>

namespace tavolim {

CaretRest::CaretRest(QLineEdit *edit) : QObject(edit), m_edit(edit)
{
    m_countdown.setSingleShot(true);
    m_countdown.setInterval(RestAfterMs);
    connect(&m_countdown, &QTimer::timeout, this, &CaretRest::rest);
    connect(edit, &QLineEdit::textChanged, this, &CaretRest::wake);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &CaretRest::wake);
    connect(edit, &QLineEdit::selectionChanged, this, &CaretRest::wake);
    edit->installEventFilter(this);
}

CaretRest::~CaretRest()
{
    giveBackFlashTime();
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
            wake();
            break;
        case QEvent::FocusOut:
            m_countdown.stop();
            giveBackFlashTime();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    // Qt blinks only at a flash time of 2 ms or more.
    if (m_resting || !m_edit->hasFocus() || hints->cursorFlashTime() < 2)
        return;
    m_flashTime = hints->cursorFlashTime();
    m_resting = true;
    hints->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    giveBackFlashTime();
    if (m_edit->hasFocus())
        m_countdown.start();
}

void CaretRest::giveBackFlashTime()
{
    if (!m_resting || !qGuiApp)
        return;
    m_resting = false;
    QStyleHints *hints = QGuiApplication::styleHints();
    // -1 hands the choice back to the desktop's theme, which then follows
    // the desktop's later changes; a flash time set by the program itself
    // is put back as it was.
    hints->setCursorFlashTime(-1);
    if (hints->cursorFlashTime() != m_flashTime)
        hints->setCursorFlashTime(m_flashTime);
}

} // namespace tavolim
