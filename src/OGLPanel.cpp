// See OGLPanel.h.
#include "OGLPanel.h"

#include "vcl/Dialogs.h"
#include "vcl/ExceptionHook.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>
#include <stdexcept>

namespace tavolim {

namespace {
// A context whose error flag never clears must not lock the handler in a loop
// of message boxes.
constexpr int MaxReportedGLErrors = 32;
} // namespace

TOGLPanel::TOGLPanel(TForm *owner, QWidget *parent)
    : QWidget(parent ? parent : owner), m_owner(owner)
{
    resize(185, 41);
    Ready = false;
    Projection = TProjection::Perspective;
    prxLeft = -1;
    prxRight = 1;
    prxBottom = -1;
    prxTop = 1;
    prxNear = 1;
    prxFar = 5;
    ColorBits = 24;
    DepthBits = 32;
    Enable = {TEnable::depthTest, TEnable::cullFace};
    pfdFlags = {TPFDFlag::Draw_To_Window, TPFDFlag::Support_OpenGL};
    // The panel draws nothing of its own; the system fills it with the
    // background colour when it asks for that.
    setAutoFillBackground(true);

    if (m_owner) {
        SavedOwnerDestroy = m_owner->OnDestroy;
        // A panel deleted before its form must not leave a dangling handler
        // behind: the form then calls the handler this panel found.
        m_owner->OnDestroy = [self = QPointer<TOGLPanel>(this),
                              saved = SavedOwnerDestroy](QObject *sender) {
            if (self)
                self->OwnerDestroy(sender);
            else if (saved)
                saved(sender);
        };
    }
}

TOGLPanel::~TOGLPanel()
{
    if (!m_released)
        releaseContexts();
}

void TOGLPanel::releaseContexts()
{
    OglPlatform &p = oglPlatform();
    p.makeCurrent(DeviceContext, nullptr);
    p.deleteContext(RenderContext);
    p.releaseDC(this, DeviceContext);
    m_released = true;
}

PixelFormatDescriptor TOGLPanel::descriptor() const
{
    PixelFormatDescriptor pfd{};
    pfd.size = sizeof(PixelFormatDescriptor);
    pfd.version = 1;
    pfd.flags = pfdFlags.bits();
    pfd.pixelType = static_cast<std::uint8_t>(PixelType);
    pfd.colorBits = static_cast<std::uint8_t>(ColorBits & 0xFF);
    pfd.depthBits = static_cast<std::uint8_t>(DepthBits & 0xFF);
    pfd.stencilBits = static_cast<std::uint8_t>(StencilBits & 0xFF);
    pfd.layerType = 0;
    return pfd;
}

void TOGLPanel::failed(const char *call)
{
    const std::uint32_t code = oglPlatform().lastError();
    throw std::runtime_error(std::string(call) + " failed " + std::to_string(code));
}

void TOGLPanel::Loaded()
{
    OglPlatform &p = oglPlatform();
    const PixelFormatDescriptor pfd = descriptor();

    DeviceContext = p.getDC(this);
    const int format = p.choosePixelFormat(DeviceContext, pfd);
    if (format == 0)
        failed("ChoosePixelFormat");
    if (!p.setPixelFormat(DeviceContext, format, pfd))
        failed("SetPixelFormat");
    RenderContext = p.createContext(DeviceContext);
    if (!RenderContext)
        failed("wglCreateContext");
    if (!p.makeCurrent(DeviceContext, RenderContext))
        failed("wglMakeCurrent");

    if (Enable.contains(TEnable::depthTest))
        p.enable(GL_DEPTH_TEST);
    if (Enable.contains(TEnable::cullFace))
        p.enable(GL_CULL_FACE);
    if (Enable.contains(TEnable::Lighting))
        p.enable(GL_LIGHTING);
    p.matrixMode(GL_PROJECTION);
    if (Projection == TProjection::Perspective)
        p.frustum(prxLeft, prxRight, prxBottom, prxTop, prxNear, prxFar);
    else
        p.ortho(prxLeft, prxRight, prxBottom, prxTop, prxNear, prxFar);
    p.clearColor(ClearRed, ClearGreen, ClearBlue, 1.0f);
    CheckGLError(QStringLiteral("Loaded"));

    Ready = true;
    p.setExposeHandler(DeviceContext, [this] { Exposed(); });
    setApplicationExceptionHandler(&TOGLPanel::AppException);
    if (AfterLoad)
        AfterLoad(this);
}

void TOGLPanel::CheckGLError(const QString &place)
{
    OglPlatform &p = oglPlatform();
    const unsigned error = p.getError();
    if (error == GL_NO_ERROR)
        return;
    throw std::runtime_error("Error in " + place.toStdString() + "\r" + p.errorString(error));
}

void TOGLPanel::setViewport()
{
    const double ratio = oglPlatform().devicePixelRatio(this);
    // The viewport is in device pixels: on a 2x screen the panel has twice as many.
    oglPlatform().viewport(0, 0, static_cast<int>(std::lround(width() * ratio)),
                           static_cast<int>(std::lround(height() * ratio)));
}

void TOGLPanel::Exposed()
{
    if (!Ready)
        return;
    // The window may have moved to a screen of another scale, or the scale
    // changed, without any change of size: the viewport follows on every expose.
    setViewport();
    Paint();
}

void TOGLPanel::Resize()
{
    if (!m_owner || !Ready)
        return;
    setViewport();
    CheckGLError(QStringLiteral("Smaller"));
    const bool grew = width() > LastWidth || height() > LastHeight;
    LastWidth = width();
    LastHeight = height();
    if (!grew)
        Paint();
}

void TOGLPanel::Paint()
{
    if (Ready && OnOGLPaint)
        OnOGLPaint();
}

void TOGLPanel::SwapOGLBuffers()
{
    oglPlatform().swapBuffers(DeviceContext);
}

void TOGLPanel::OwnerDestroy(QObject *sender)
{
    releaseContexts();
    Ready = false;
    if (BeforeDestroy)
        BeforeDestroy(this);
    if (SavedOwnerDestroy)
        SavedOwnerDestroy(sender);
}

void TOGLPanel::AppException(QObject *, const std::exception &e)
{
    dialogs().showException(QString::fromUtf8(e.what()));
    OglPlatform &p = oglPlatform();
    for (int i = 0; i < MaxReportedGLErrors; ++i) {
        const unsigned error = p.getError();
        if (error == GL_NO_ERROR)
            break;
        dialogs().showMessage(QString::fromStdString(p.errorString(error)));
    }
}

// Qt calls in here: an exception goes to the application's handler at once
// rather than unwinding through Qt.
void TOGLPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(this, [this] { Resize(); });
}

void TOGLPanel::paintEvent(QPaintEvent *)
{
    runHandler(this, [this] { Paint(); });
}

} // namespace tavolim
