// See QtOglPlatform.h.
#include "platform/QtOglPlatform.h"

#include "platform/OffscreenGlView.h"
#include "vcl/ExceptionHook.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QExposeEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace tavolim {

namespace {

// The panel's native OpenGL window; tells the panel when it must be redrawn.
class GlSurfaceWindow final : public QWindow
{
public:
    GlSurfaceWindow() { setSurfaceType(QSurface::OpenGLSurface); }

    std::function<void()> onExpose;
    QPointer<QOpenGLContext> context;
    QPointer<QWidget> host; // the container it fills

protected:
    void showEvent(QShowEvent *) override
    {
        // Shown after the panel was hidden, the container may have placed
        // this window at its own place in the top-level window before it took
        // a native window of its own, which holds this one: in it, this
        // window lies at its origin.
        if (host && parent() && host->windowHandle() == parent())
            setGeometry(QRect(QPoint(0, 0), host->size()));
    }

    void exposeEvent(QExposeEvent *) override
    {
        if (!isExposed() || !onExpose)
            return;
        // With several panels (tests make several windows) the context kept
        // current may belong to another one.
        if (context && QOpenGLContext::currentContext() != context)
            context->makeCurrent(this);
        runHandler(this, onExpose);
    }
};

// Lives as long as the panel, so that a handle kept after the release stays
// harmless to look at.
struct Device : QObject
{
    QPointer<QWidget> container;
    GlSurfaceWindow *window = nullptr; // a native window of the panel's own...
    OffscreenGlView *view = nullptr;   // ...or, where it cannot have one, a picture
    QSurfaceFormat chosen;
    int chosenFormat = 0;
};

Device *device(DeviceHandle dc)
{
    return static_cast<Device *>(dc);
}

QSurfaceFormat formatFor(const PixelFormatDescriptor &pfd)
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    // Never 3.2 or above: that silently gives a core context without glBegin.
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    if (pfd.colorBits > 0) {
        const int perChannel = pfd.colorBits >= 24 ? 8 : pfd.colorBits / 3;
        f.setRedBufferSize(perChannel);
        f.setGreenBufferSize(perChannel);
        f.setBlueBufferSize(perChannel);
    }
    f.setDepthBufferSize(pfd.depthBits);
    f.setStencilBufferSize(pfd.stencilBits);
    f.setSwapBehavior((pfd.flags & pfd::DoubleBuffer) ? QSurfaceFormat::DoubleBuffer
                                                      : QSurfaceFormat::SingleBuffer);
    f.setStereo((pfd.flags & pfd::Stereo) != 0);
    return f;
}

} // namespace

DeviceHandle QtOglPlatform::getDC(QWidget *panel)
{
    if (!panel) {
        m_lastError = oglerror::NoPanelWindow;
        return nullptr;
    }
    auto *d = new Device;
    d->setParent(panel);
    if (PanelsDrawOffscreen()) {
        d->view = new OffscreenGlView(panel);
        d->container = d->view;
    } else {
        d->window = new GlSurfaceWindow;
        d->container = QWidget::createWindowContainer(d->window, panel);
        d->window->host = d->container;
    }
    d->container->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->container);
    // The drawing buffers take the window's size when the context is first
    // made current, so the window must have the panel's size from the start.
    d->container->setGeometry(panel->rect());
    if (d->window)
        d->window->resize(panel->size());
    return d;
}

int QtOglPlatform::releaseDC(QWidget *, DeviceHandle dc)
{
    if (!dc)
        return 0;
    Device *d = device(dc);
    if (!d->window && !d->view)
        return 0;
    delete d->container; // owns the window, or is the view
    d->window = nullptr;
    d->view = nullptr;
    return 1;
}

int QtOglPlatform::choosePixelFormat(DeviceHandle dc, const PixelFormatDescriptor &pfd)
{
    if (!dc) {
        m_lastError = oglerror::NoPanelWindow;
        return 0;
    }
    if (pfd.pixelType != pfd::TypeRgba) {
        m_lastError = oglerror::PixelTypeNotRgba;
        return 0;
    }
    if (!(pfd.flags & pfd::SupportOpenGL)) {
        m_lastError = oglerror::NoOpenGLSupport;
        return 0;
    }
    if (!(pfd.flags & pfd::DrawToWindow)) {
        m_lastError = oglerror::NotDrawToWindow;
        return 0;
    }
    device(dc)->chosen = formatFor(pfd);
    device(dc)->chosenFormat = 1;
    return 1;
}

bool QtOglPlatform::setPixelFormat(DeviceHandle dc, int format, const PixelFormatDescriptor &)
{
    Device *d = device(dc);
    if (!d || !(d->window || d->view) || format != d->chosenFormat || format == 0) {
        m_lastError = oglerror::NoFormatChosen;
        return false;
    }
    if (d->view) {
        if (!d->view->createSurface(d->chosen)) {
            m_lastError = oglerror::WindowNotCreated;
            return false;
        }
        return true;
    }
    d->window->setFormat(d->chosen);
    // The container turns native with its top-level window; the panel's
    // window only exists once they do.
    d->container->winId();
    d->window->create();
    if (!d->window->handle()) {
        m_lastError = oglerror::WindowNotCreated;
        return false;
    }
    // Set up in a window already on screen: map the panel's window now, so a
    // drawing made right after the set-up reaches the screen.
    if (d->container->parentWidget() && d->container->parentWidget()->isVisible())
        d->container->show();
    return true;
}

ContextHandle QtOglPlatform::createContext(DeviceHandle dc)
{
    Device *d = device(dc);
    if (!d || !(d->window || d->view)) {
        m_lastError = oglerror::NoPanelWindow;
        return nullptr;
    }
    auto *ctx = new QOpenGLContext;
    ctx->setFormat(d->view ? d->view->format() : d->window->requestedFormat());
    if (!ctx->create()) {
        delete ctx;
        m_lastError = oglerror::ContextNotCreated;
        return nullptr;
    }
    const QSurfaceFormat got = ctx->format();
    if (got.profile() == QSurfaceFormat::CoreProfile && got.version() >= qMakePair(3, 2)) {
        delete ctx;
        m_lastError = oglerror::ContextTooNew;
        return nullptr;
    }
    if (d->window)
        d->window->context = ctx;
    return ctx;
}

bool QtOglPlatform::makeCurrent(DeviceHandle dc, ContextHandle rc)
{
    Device *d = device(dc);
    if (!rc) {
        if (QOpenGLContext *current = QOpenGLContext::currentContext())
            current->doneCurrent();
        return true;
    }
    auto *ctx = static_cast<QOpenGLContext *>(rc);
    const bool made =
        d && (d->view ? d->view->makeCurrent(ctx) : d->window && ctx->makeCurrent(d->window));
    if (!made) {
        m_lastError = oglerror::MakeCurrentFailed;
        return false;
    }
    return true;
}

bool QtOglPlatform::deleteContext(ContextHandle rc)
{
    delete static_cast<QOpenGLContext *>(rc);
    return rc != nullptr;
}

bool QtOglPlatform::swapBuffers(DeviceHandle dc)
{
    Device *d = device(dc);
    if (d && d->view) {
        d->view->present();
        return true;
    }
    if (!d || !d->window || !d->window->context)
        return false;
    // A single-buffered drawing reaches the window on a flush; a double-buffered
    // one needs the swap, which Qt refuses for a window that is not exposed.
    glFlush();
    if (d->window->isExposed())
        d->window->context->swapBuffers(d->window);
    return true;
}

void QtOglPlatform::setExposeHandler(DeviceHandle dc, std::function<void()> handler)
{
    if (Device *d = device(dc); d && d->view)
        d->view->onExpose = std::move(handler);
    else if (d && d->window)
        d->window->onExpose = std::move(handler);
}

double QtOglPlatform::devicePixelRatio(QWidget *panel)
{
    return panel ? panel->devicePixelRatioF() : 1.0;
}

void QtOglPlatform::enable(unsigned cap)
{
    glEnable(cap);
}

void QtOglPlatform::matrixMode(unsigned mode)
{
    glMatrixMode(mode);
}

void QtOglPlatform::frustum(double l, double r, double b, double t, double n, double f)
{
    glFrustum(l, r, b, t, n, f);
}

void QtOglPlatform::ortho(double l, double r, double b, double t, double n, double f)
{
    glOrtho(l, r, b, t, n, f);
}

void QtOglPlatform::clearColor(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
}

void QtOglPlatform::viewport(int x, int y, int w, int h)
{
    glViewport(x, y, w, h);
}

unsigned QtOglPlatform::getError()
{
    return glGetError();
}

std::string QtOglPlatform::errorString(unsigned code)
{
    const GLubyte *text = gluErrorString(code);
    return text ? std::string(reinterpret_cast<const char *>(text)) : std::string();
}

namespace {
QtOglPlatform g_realPlatform;
OglPlatform *g_platform = nullptr;
} // namespace

OglPlatform &oglPlatform()
{
    return g_platform ? *g_platform : g_realPlatform;
}

void setOglPlatform(OglPlatform *p)
{
    g_platform = p;
}

} // namespace tavolim
