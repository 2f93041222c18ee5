// See TForm.h.
#include "vcl/TForm.h"

namespace tavolim {

TForm::TForm(QWidget *parent) : QWidget(parent) {}

TForm::~TForm()
{
    // Children are deleted by ~QWidget, after this body: they still exist here.
    if (OnDestroy)
        OnDestroy(this);
}

} // namespace tavolim
