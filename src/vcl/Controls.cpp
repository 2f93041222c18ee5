// See Controls.h.
#include "vcl/Controls.h"

#include "vcl/ExceptionHook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace tavolim {

// Passes Qt's clicks on to the handlers the program assigns. Clicks that Qt delivers reach OnClick
// through runHandler, so an exception stops there, while Click() calls OnClick directly and lets
// an exception go on to its caller. An unset handler is skipped.
TButton::TButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            runHandler(this, [this] { OnClick(this); });
    });
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Emits clicked, so Enter reaches OnClick by the same route as the mouse.
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TSpeedButton::TSpeedButton(const QString &caption, QWidget *parent) : TButton(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the panel before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        runHandler(this, [this] { OnClick(this); });
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(1);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void TMemo::Add(const QString &line)
{
    if (document()->isEmpty())
        setPlainText(line);
    else
        appendPlainText(line);
    if (OnWritten)
        OnWritten(line);
}

void TMemo::Replace(const QString &text)
{
    Clear();
    Add(text);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is answered with no
    // lines; "a\nb" gives two.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

} // namespace tavolim

namespace tavolim {
void DisableControl(QWidget *control)
{
    // In an inactive window hasFocus() is false, yet the window remembers its focus widget and
    // would give it the focus again. Clearing comes before setEnabled(false), because Qt moves the
    // focus on from a control disabled while it has it.
    if (control->hasFocus() || control->window()->focusWidget() == control)
        control->clearFocus();
    control->setEnabled(false);
}
} // namespace tavolim
