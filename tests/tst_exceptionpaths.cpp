// Exceptions thrown by the program's code wherever Qt calls in (resize,
// paint, show and expose events, the form's destruction) reach the
// application's exception handler right there. The plain QApplication used
// here catches nothing: an exception that unwound through Qt would come out of
// the test's own call, and one that left a destructor would end the process.
#include "OGLPanel.h"
#include "RecordingDialogs.h"
#include "vcl/ExceptionHook.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

using namespace tavolim;
using namespace tavolim::test;

namespace {

// The panel's native OpenGL window.
QWindow *glWindow()
{
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->surfaceType() == QSurface::OpenGLSurface && w->parent() && w->isExposed())
            return w;
    return nullptr;
}

} // namespace

class TestExceptionPaths : public QObject
{
    Q_OBJECT

private slots:
    void init() { setApplicationExceptionHandler({}); }
    void cleanup() { setApplicationExceptionHandler({}); }

    void reachTheHandlerWhereQtCallsIn_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("resize: OpenGL error after the viewport")
            << "resize"
            << "error: Error in Smaller\rinvalid value";
        QTest::newRow("paint") << "paint"
                               << "error: paint failed";
        QTest::newRow("show") << "show"
                              << "error: show failed";
        QTest::newRow("expose of the OpenGL window") << "expose"
                                                     << "error: paint failed";
        QTest::newRow("the form's destruction") << "destroy"
                                                << "error: release failed";
    }
    void reachTheHandlerWhereQtCallsIn()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        RecordingDialogs boxes;
        QPointer<TForm> form = new TForm;
        form->resize(200, 200);
        auto *panel = new TOGLPanel(form);
        panel->setGeometry(10, 10, 100, 100);
        form->winId();
        panel->Loaded(); // installs the panel's handler, which shows the boxes
        QVERIFY(hasApplicationExceptionHandler());
        if (entry == "show")
            form->OnShow = [](QObject *) { throw std::runtime_error("show failed"); };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        const auto failPaint = [] { throw std::runtime_error("paint failed"); };
        if (entry == "resize") {
            glViewport(0, 0, -1, -1); // leaves an OpenGL error pending
            panel->resize(120, 120);
        } else if (entry == "paint") {
            panel->OnOGLPaint = failPaint;
            QPaintEvent paint(panel->rect());
            QApplication::sendEvent(panel, &paint);
        } else if (entry == "expose") {
            panel->OnOGLPaint = failPaint;
            QWindow *gl = glWindow();
            QVERIFY(gl);
            QExposeEvent expose(QRegion(QRect(QPoint(), gl->size())));
            QApplication::sendEvent(gl, &expose);
        } else if (entry == "destroy") {
            panel->BeforeDestroy = [](QObject *) { throw std::runtime_error("release failed"); };
            delete form;
            QVERIFY(!form);
        }

        QCOMPARE(boxes.shown, QStringList{shown});
        QCoreApplication::processEvents(); // the loop goes on
        if (form)
            QVERIFY(form->isVisible());
        delete form;
    }
};

QTEST_MAIN(TestExceptionPaths)
#include "tst_exceptionpaths.moc"
