// See TForm.h.
#include "vcl/TForm.h"

#include "vcl/ExceptionHook.h"

namespace tavolim {

TForm::TForm(QWidget *parent) : QWidget(parent) {}

TForm::~TForm()
{
    // Children are deleted by ~QWidget, after this body: they still exist here.
    if (OnDestroy)
        runHandler(this, [this] { OnDestroy(this); });
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (OnShow)
        runHandler(this, [this] { OnShow(this); });
}

} // namespace tavolim
