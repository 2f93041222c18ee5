// See TLabel.h.
#include "vcl/TLabel.h"

#include "vcl/ExceptionHook.h"

#include <QMouseEvent>

namespace tavolim {

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    // A label with a click handler takes its clicks; its parent must not see
    // them a second time.
    if (OnClick)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!OnClick) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        runHandler(this, [this] { OnClick(this); });
}

} // namespace tavolim
