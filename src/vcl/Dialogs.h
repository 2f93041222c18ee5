// The two message boxes the program shows: the standard error box for an
// exception and the plain message dialog. Tests install a recorder in their
// place, since a real box waits for a click.
#pragma once

#include <QString>

namespace tavolim {

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    /// The standard error box for an exception, showing its message.
    virtual void showException(const QString &message) = 0;
    /// A plain message with one OK button, captioned with the application's title.
    virtual void showMessage(const QString &text) = 0;
};

/// The dialogs in use: Qt message boxes unless a test installed others.
Dialogs &dialogs();
/// Installs \a d (not owned); nullptr restores the Qt message boxes.
void setDialogs(Dialogs *d);

} // namespace tavolim
