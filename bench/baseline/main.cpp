// The benchmarks' baseline: a Qt Widgets window of Tavolim's size with one
// OpenGL panel made the same way (a native OpenGL QWindow in a window
// container, an OpenGL 2.1 compatibility context made current once), cleared
// to grey. No pictures, no fonts, no logic.
#include <GL/gl.h>
#include <QApplication>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

class GlWindow : public QWindow
{
public:
    QOpenGLContext *context = nullptr;

protected:
    void exposeEvent(QExposeEvent *) override
    {
        if (!isExposed() || !context)
            return;
        glClearColor(0.8f, 0.8f, 0.8f, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.move(192, 114);
    window.resize(681, 338);

    auto *panel = new QWidget(&window);
    panel->setGeometry(8, 16, 300, 300);
    auto *glWindow = new GlWindow;
    glWindow->setSurfaceType(QSurface::OpenGLSurface);
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(32);
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    glWindow->setFormat(format);
    QWidget *container = QWidget::createWindowContainer(glWindow, panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);
    container->setGeometry(panel->rect());
    glWindow->resize(panel->size());
    container->winId();
    glWindow->create();

    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(glWindow))
        return 1;
    glWindow->context = &context;

    window.show();
    return app.exec();
}
