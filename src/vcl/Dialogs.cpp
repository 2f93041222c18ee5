// See Dialogs.h.
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace tavolim {

namespace {

// Shows each message in a modal Qt box and returns once the box is closed. dialogs() chooses anew
// at each call between the installed object and the static Qt one.
class QtDialogs final : public Dialogs
{
public:
    void showException(const QString &message) override
    {
        QMessageBox box(QMessageBox::Critical, title(), message, QMessageBox::Ok);
        box.exec();
    }
    void showMessage(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok);
        box.exec();
    }

private:
    static QString title()
    {
        const QString name = QApplication::applicationDisplayName();
        return name.isEmpty() ? QStringLiteral("Tavolim") : name;
    }
};

QtDialogs g_qtDialogs;
Dialogs *g_dialogs = nullptr;

} // namespace

Dialogs &dialogs()
{
    return g_dialogs ? *g_dialogs : g_qtDialogs;
}

void setDialogs(Dialogs *d)
{
    // Only the pointer is kept, so the object must live until another is installed.
    g_dialogs = d;
}

} // namespace tavolim
