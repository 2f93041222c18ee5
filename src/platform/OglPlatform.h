// The window-system and OpenGL calls of the OpenGL panel, behind one small
// interface: the real implementation (QtOglPlatform) uses Qt's native OpenGL
// window and context; tests put a recording double in its place.
//
// Error codes. Qt reports these failures only as booleans, so this layer
// defines the numbers that lastError() returns after a failed call:
//   1  NoPanelWindow       the panel has no window to draw into
//   2  PixelTypeNotRgba    only RGBA pixels can be had (no colour-index formats)
//   3  NoOpenGLSupport     the descriptor does not ask for OpenGL support
//   4  NotDrawToWindow     the descriptor does not ask for drawing to a window
//   5  NoFormatChosen      SetPixelFormat with a format number not chosen before
//   6  WindowNotCreated    the window system could not create the OpenGL window
//   7  ContextNotCreated   the OpenGL context could not be created
//   8  ContextTooNew       the context granted lacks the OpenGL 1.1 fixed pipeline
//   9  MakeCurrentFailed   the context could not be made current on the window
#pragma once

#include "platform/PixelFormat.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tavolim {

namespace oglerror {
inline constexpr std::uint32_t NoPanelWindow = 1;
inline constexpr std::uint32_t PixelTypeNotRgba = 2;
inline constexpr std::uint32_t NoOpenGLSupport = 3;
inline constexpr std::uint32_t NotDrawToWindow = 4;
inline constexpr std::uint32_t NoFormatChosen = 5;
inline constexpr std::uint32_t WindowNotCreated = 6;
inline constexpr std::uint32_t ContextNotCreated = 7;
inline constexpr std::uint32_t ContextTooNew = 8;
inline constexpr std::uint32_t MakeCurrentFailed = 9;
} // namespace oglerror

using DeviceHandle = void *;
using ContextHandle = void *;

class OglPlatform
{
public:
    virtual ~OglPlatform() = default;

    // Window system (device context, pixel format, rendering context).
    virtual DeviceHandle getDC(QWidget *panel) = 0;
    virtual int releaseDC(QWidget *panel, DeviceHandle dc) = 0;
    virtual int choosePixelFormat(DeviceHandle dc, const PixelFormatDescriptor &pfd) = 0;
    virtual bool setPixelFormat(DeviceHandle dc, int format, const PixelFormatDescriptor &pfd) = 0;
    virtual ContextHandle createContext(DeviceHandle dc) = 0;
    virtual bool makeCurrent(DeviceHandle dc, ContextHandle rc) = 0;
    virtual bool deleteContext(ContextHandle rc) = 0;
    virtual bool swapBuffers(DeviceHandle dc) = 0;
    virtual std::uint32_t lastError() = 0;
    /// Called whenever the window system shows the panel's window again and
    /// its contents must be drawn anew (after being uncovered, say).
    virtual void setExposeHandler(DeviceHandle dc, std::function<void()> handler) = 0;
    /// The panel's size in device pixels, for the viewport.
    virtual double devicePixelRatio(QWidget *panel) = 0;

    // OpenGL calls of the panel's set-up, resize and error reporting.
    virtual void enable(unsigned cap) = 0;
    virtual void matrixMode(unsigned mode) = 0;
    virtual void frustum(double l, double r, double b, double t, double n, double f) = 0;
    virtual void ortho(double l, double r, double b, double t, double n, double f) = 0;
    virtual void clearColor(float r, float g, float b, float a) = 0;
    virtual void viewport(int x, int y, int w, int h) = 0;
    virtual unsigned getError() = 0;
    /// GLU's text for an error code; empty where GLU has none.
    virtual std::string errorString(unsigned code) = 0;
};

/// The platform layer in use: QtOglPlatform unless a test installed another.
OglPlatform &oglPlatform();
/// Installs \a p (not owned); nullptr restores the real one.
void setOglPlatform(OglPlatform *p);

} // namespace tavolim
