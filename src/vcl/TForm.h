// A top-level window with an OnShow event, and an OnDestroy event that fires
// while the window and all its child controls still exist, before Qt tears
// the children down. An exception thrown by either handler goes to the
// application's exception handler where it is thrown: it never unwinds
// through Qt's event handling, nor out of the destructor.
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

    /// Fires every time the window is shown (also when it is restored).
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tavolim
