// The application object: catches exceptions that escape an event handler,
// hands them to the application's exception handler, and goes on.
#pragma once

#include <QApplication>

namespace tavolim {

class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tavolim
