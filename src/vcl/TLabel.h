// A text label that reports clicks.
#pragma once

#include "vcl/Events.h"

#include <QLabel>

namespace tavolim {

/// A text label; OnClick fires when a mouse click is released over it.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    TLabel(const QString &text, QWidget *parent);
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace tavolim
