// Records the message boxes the program would show, in order, instead of
// showing them (a real box waits for a click).
#pragma once

#include "vcl/Dialogs.h"

#include <QStringList>

namespace tavolim::test {

class RecordingDialogs final : public Dialogs
{
public:
    RecordingDialogs() { setDialogs(this); }
    ~RecordingDialogs() override { setDialogs(nullptr); }

    void showException(const QString &message) override { shown << "error: " + message; }
    void showMessage(const QString &text) override { shown << "message: " + text; }

    QStringList shown;
};

} // namespace tavolim::test
