// The real OpenGL platform layer on Linux: a native QWindow of OpenGL surface
// type, embedded in the panel with QWidget::createWindowContainer, and a
// QOpenGLContext (OpenGL 2.1 compatibility profile, so that the fixed
// pipeline and immediate mode work) that is made current once and kept.
#pragma once

#include "platform/OglPlatform.h"

namespace tavolim {

class QtOglPlatform final : public OglPlatform
{
public:
    DeviceHandle getDC(QWidget *panel) override;
    int releaseDC(QWidget *panel, DeviceHandle dc) override;
    int choosePixelFormat(DeviceHandle dc, const PixelFormatDescriptor &pfd) override;
    bool setPixelFormat(DeviceHandle dc, int format, const PixelFormatDescriptor &pfd) override;
    ContextHandle createContext(DeviceHandle dc) override;
    bool makeCurrent(DeviceHandle dc, ContextHandle rc) override;
    bool deleteContext(ContextHandle rc) override;
    bool swapBuffers(DeviceHandle dc) override;
    std::uint32_t lastError() override { return m_lastError; }
    void setExposeHandler(DeviceHandle dc, std::function<void()> handler) override;
    double devicePixelRatio(QWidget *panel) override;

    void enable(unsigned cap) override;
    void matrixMode(unsigned mode) override;
    void frustum(double l, double r, double b, double t, double n, double f) override;
    void ortho(double l, double r, double b, double t, double n, double f) override;
    void clearColor(float r, float g, float b, float a) override;
    void viewport(int x, int y, int w, int h) override;
    unsigned getError() override;
    std::string errorString(unsigned code) override;

private:
    std::uint32_t m_lastError = 0;
};

} // namespace tavolim
