// The benchmarks' baseline: a Qt Widgets window of Tavolim's size with one
// OpenGL panel made the same way (a native OpenGL QWindow in a window
// container, an OpenGL 2.1 compatibility context made current once), cleared
// to grey. No pictures, no fonts, no logic. With --draw it also draws one
// filled triangle with a 2-px black outline, the kind of primitives a figure
// is made of, to tell what drawing anything costs in the OpenGL driver.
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
    bool draw = false;

protected:
    void exposeEvent(QExposeEvent *) override
    {
        if (!isExposed() || !context)
            return;
        glClearColor(0.8f, 0.8f, 0.8f, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (draw) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 300, 0, 300, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(0.3f, 0.6f, 0.4f);
            glBegin(GL_POLYGON);
            glVertex2i(40, 40);
            glVertex2i(260, 40);
            glVertex2i(150, 260);
            glEnd();
            glLineWidth(2);
            glColor3f(0, 0, 0);
            glBegin(GL_LINE_LOOP);
            glVertex2i(40, 40);
            glVertex2i(260, 40);
            glVertex2i(150, 260);
            glEnd();
        }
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
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(32);
    format.setStencilBufferSize(0);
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
    glWindow->draw = QCoreApplication::arguments().contains(QStringLiteral("--draw"));

    window.show();
    return app.exec();
}
