// The OpenGL panel's drawing surface where the panel cannot have a native
// window of its own. On Wayland a native child window is a subsurface: it is
// neither restacked nor taken off the screen when hidden, and one shown after
// its window is on screen gets no surface to draw on. There the drawing goes
// to a framebuffer object of an offscreen surface instead, and each finished
// drawing (at a buffer swap) is read back and shown as a picture by an
// ordinary widget, which lies and stacks like any other control.
#pragma once

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>
#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace tavolim {

class OffscreenGlView final : public QWidget
{
public:
    explicit OffscreenGlView(QWidget *panel);
    ~OffscreenGlView() override;

    /// Makes the offscreen surface for \a format; false when none can be had.
    bool createSurface(const QSurfaceFormat &format);
    const QSurfaceFormat &format() const { return m_format; }
    /// Makes \a context current and draws into a framebuffer of the panel's
    /// size in device pixels; false when either cannot be had.
    bool makeCurrent(QOpenGLContext *context);
    /// Shows what has been drawn.
    void present();

    /// Called when the drawing must be made anew: the panel's size or its
    /// screen's pixel ratio changed, so the picture no longer fits.
    std::function<void()> onExpose;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize deviceSize() const;
    bool fitTarget();
    bool readBack();

    QSurfaceFormat m_format;
    std::unique_ptr<QOffscreenSurface> m_surface;
    QOpenGLContext *m_context = nullptr;
    unsigned m_framebuffer = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    QSize m_targetSize;
    QImage m_picture;
    bool m_redrawing = false;
};

} // namespace tavolim

namespace tavolim {

/// Whether OpenGL panels draw offscreen: on Wayland, or where a test asks for it.
bool PanelsDrawOffscreen();
/// Makes panels set up from now on draw offscreen (\a on) or as the platform wants.
void SetPanelsDrawOffscreen(bool on);

} // namespace tavolim
