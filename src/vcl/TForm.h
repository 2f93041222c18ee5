// A top-level window with an OnDestroy event that fires while the window and
// all its child controls still exist, before Qt tears the children down.
#pragma once

#include "vcl/Events.h"

#include <QWidget>

namespace tavolim {

class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    TNotifyEvent OnDestroy;
};

} // namespace tavolim
