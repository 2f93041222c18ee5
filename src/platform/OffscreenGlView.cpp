// See OffscreenGlView.h.
#include "platform/OffscreenGlView.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <cmath>

namespace tavolim {

namespace {
bool g_offscreenAsked = false;
} // namespace

bool PanelsDrawOffscreen()
{
    return g_offscreenAsked || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetPanelsDrawOffscreen(bool on)
{
    g_offscreenAsked = on;
}

OffscreenGlView::OffscreenGlView(QWidget *panel) : QWidget(panel)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// The framebuffer goes with the context, which the panel deletes first.
OffscreenGlView::~OffscreenGlView() = default;

bool OffscreenGlView::createSurface(const QSurfaceFormat &format)
{
    m_format = format;
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    return m_surface->isValid();
}

QSize OffscreenGlView::deviceSize() const
{
    const double ratio = devicePixelRatioF();
    return {std::max(1, int(std::lround(width() * ratio))),
            std::max(1, int(std::lround(height() * ratio)))};
}

bool OffscreenGlView::makeCurrent(QOpenGLContext *context)
{
    if (!m_surface || !context->makeCurrent(m_surface.get()))
        return false;
    m_context = context;
    m_targetSize = {}; // a framebuffer of the context before is not this one's
    return fitTarget();
}

bool OffscreenGlView::fitTarget()
{
    QOpenGLFunctions *gl = m_context->functions();
    const QSize want = deviceSize();
    if (m_framebuffer && want == m_targetSize) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        return true;
    }
    if (m_framebuffer) {
        gl->glDeleteFramebuffers(1, &m_framebuffer);
        gl->glDeleteRenderbuffers(1, &m_colour);
        gl->glDeleteRenderbuffers(1, &m_depth);
        m_framebuffer = m_colour = m_depth = 0;
    }
    gl->glGenFramebuffers(1, &m_framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glGenRenderbuffers(1, &m_colour);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, want.width(), want.height());
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    if (m_format.depthBufferSize() > 0) {
        gl->glGenRenderbuffers(1, &m_depth);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, want.width(),
                                  want.height());
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      m_depth);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_targetSize = want;
    return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenGlView::present()
{
    if (readBack())
        update();
}

bool OffscreenGlView::readBack()
{
    if (!m_context || QOpenGLContext::currentContext() != m_context || !m_framebuffer)
        return false;
    // Opaque, as a window's pixels are (the drawing's alpha means nothing
    // there); QImage's rows are 4-byte aligned, as OpenGL is told.
    QImage picture(m_targetSize, QImage::Format_RGB888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_targetSize.width(), m_targetSize.height(), GL_RGB, GL_UNSIGNED_BYTE,
                 picture.bits());
    // OpenGL's rows run from the bottom up.
    m_picture = picture.mirrored();
    m_picture.setDevicePixelRatio(double(m_targetSize.width()) / std::max(1, width()));
    return true;
}

void OffscreenGlView::paintEvent(QPaintEvent *)
{
    // A picture made for another size or pixel ratio is made anew first.
    if (!m_redrawing && m_context && onExpose && m_picture.size() != deviceSize()) {
        m_redrawing = true;
        if (m_context->makeCurrent(m_surface.get()) && fitTarget()) {
            onExpose();
            // Drawn without a swap, it shows all the same, as on a window.
            readBack();
        }
        m_redrawing = false;
    }
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), m_picture);
}

} // namespace tavolim
