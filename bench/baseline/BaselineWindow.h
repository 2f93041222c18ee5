// The benchmarks' baseline window: Tavolim's size, with one OpenGL panel made
// as Tavolim makes it (a native OpenGL QWindow in a window container, an
// OpenGL 2.1 compatibility context made current once), cleared to grey on
// every expose and, if asked, with one outlined triangle drawn on it.
#pragma once

#include <GL/gl.h>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace bench {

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
        if (draw)
            drawTriangle();
        glFlush();
    }

private:
    // The kind of primitives a figure is made of: a fill and a 2-px outline.
    static void drawTriangle()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 300, 0, 300, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum mode : {GLenum(GL_POLYGON), GLenum(GL_LINE_LOOP)}) {
            if (mode == GL_POLYGON)
                glColor3f(0.3f, 0.6f, 0.4f);
            else
                glColor3f(0, 0, 0);
            glLineWidth(2);
            glBegin(mode);
            glVertex2i(40, 40);
            glVertex2i(260, 40);
            glVertex2i(150, 260);
            glEnd();
        }
    }
};

struct BaselineWindow
{
    QWidget window;
    GlWindow *glWindow = nullptr;
    QOpenGLContext context;

    /// Builds the window (not shown); false when OpenGL cannot be had.
    bool build(bool draw)
    {
        window.setWindowTitle(QStringLiteral("Baseline"));
        window.move(192, 114);
        window.resize(681, 338);
        auto *panel = new QWidget(&window);
        panel->setGeometry(8, 16, 300, 300);
        glWindow = new GlWindow;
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
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(glWindow))
            return false;
        glWindow->context = &context;
        glWindow->draw = draw;
        return true;
    }
};

} // namespace bench
