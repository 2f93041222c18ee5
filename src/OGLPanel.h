// TOGLPanel: a panel whose window is an OpenGL drawing surface. It is set up
// wholly from its properties in one step (Loaded): it chooses a pixel format,
// creates and binds a rendering context, applies its capabilities and initial
// projection, and hands over to AfterLoad. When its owner form is destroyed it
// gives its contexts back. It also installs the application-wide handler for
// exceptions that escape event handlers.
#pragma once

#include "platform/OglPlatform.h"
#include "vcl/EnumSet.h"
#include "vcl/Events.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>

namespace tavolim {

class TForm;

enum class TProjection : std::uint8_t { Orthographic = 0, Perspective = 1 };
enum class TPFDPixelType : std::uint8_t { RGBA = 0, ColorIndex = 1 };
enum class TEnable : std::uint8_t { depthTest = 0, cullFace = 1, Lighting = 2 };
using TEnables = EnumSet<TEnable, std::uint8_t>;

enum class TPFDFlag : std::uint8_t {
    DoubleBuffer,
    Stereo,
    Draw_To_Window,
    Draw_To_Bitmap,
    Support_GDI,
    Support_OpenGL,
    Generic_Format,
    Need_Palette,
    Need_System_Palette,
    Swap_Exchange,
    Swap_Copy,
    Swap_Layer_Buffers,
    Generic_Accelerated,
};
using TPFDFlags = EnumSet<TPFDFlag, std::uint16_t>;

using TOGLPaint = std::function<void()>;

class TOGLPanel : public QWidget
{
    Q_OBJECT
public:
    /// \a owner is the form that owns the panel (its OnDestroy is taken
    /// over); \a parent the widget it sits in, by default the form itself.
    explicit TOGLPanel(TForm *owner, QWidget *parent = nullptr);
    ~TOGLPanel() override;

    /// The one set-up step; throws std::runtime_error with the failure's text.
    void Loaded();
    void Paint();
    void Resize();
    /// The window system shows the panel again: the viewport is set for the
    /// current device pixel ratio and the panel repainted.
    void Exposed();
    void SwapOGLBuffers();
    /// Throws "Error in <place>\r<GLU text>" when OpenGL has an error pending.
    void CheckGLError(const QString &place);
    void OwnerDestroy(QObject *sender);
    static void AppException(QObject *sender, const std::exception &e);

    /// The descriptor the set-up asks for, built from the properties.
    PixelFormatDescriptor descriptor() const;

    // Properties, read by the set-up only.
    ContextHandle RenderContext = nullptr;
    bool Ready = false;
    TPFDFlags pfdFlags;
    TPFDPixelType PixelType = TPFDPixelType::RGBA;
    std::int32_t ColorBits = 0;
    std::int32_t DepthBits = 0;
    std::int32_t StencilBits = 0;
    std::int32_t LastWidth = 0;
    std::int32_t LastHeight = 0;
    TProjection Projection = TProjection::Orthographic;
    TEnables Enable;
    float ClearRed = 0, ClearGreen = 0, ClearBlue = 0;
    double prxLeft = 0, prxRight = 0, prxBottom = 0, prxTop = 0, prxNear = 0, prxFar = 0;
    TNotifyEvent SavedOwnerDestroy;
    TNotifyEvent AfterLoad;
    TNotifyEvent BeforeDestroy;
    TOGLPaint OnOGLPaint;
    DeviceHandle DeviceContext = nullptr;

    TForm *owner() const { return m_owner; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[noreturn]] void failed(const char *call);
    void setViewport();
    void releaseContexts();

    TForm *m_owner = nullptr;
    bool m_released = false;
};

} // namespace tavolim
