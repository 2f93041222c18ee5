// A recording stand-in for the OpenGL platform layer: every call is logged,
// any window-system step can be made to fail with a chosen error code, and
// OpenGL errors are served from a queue.
#pragma once

#include "platform/OglPlatform.h"

#include <QStringList>
#include <deque>
#include <map>

namespace tavolim::test {

// Stands in for the window system and OpenGL during a test, registering itself as the platform for
// as long as it lives. Calls that act on a window, context or drawing state append a line to the
// log, while plain queries leave no trace. The four steps that can fail look themselves up in the
// failure map, and a match also sets the code that lastError() returns. Handles are made-up
// numbers from one shared counter, so a test can tell in the log which one was released or
// deleted.
class FakeOglPlatform final : public OglPlatform
{
public:
    FakeOglPlatform() { setOglPlatform(this); }
    // Clears the registration whichever object holds it, so two fakes must not overlap.
    ~FakeOglPlatform() override { setOglPlatform(nullptr); }

    QStringList log;                           ///< calls in order, e.g. "glEnable(0xb71)"
    // Keys are bare names such as "wglMakeCurrent", without arguments. An entry stays in force
    // until removed, so the step fails on every call.
    std::map<QString, std::uint32_t> failWith; ///< step name -> error code
    std::deque<unsigned> pendingErrors;        ///< served by getError(), oldest first
    bool stuckError = false;                   ///< getError() never clears
    ContextHandle current = nullptr;
    double ratio = 1.0;
    // Starts above zero so that no handle is null: the first GetDC gives 0x100, and a context
    // created next is logged on deletion as "wglDeleteContext(101)".
    int nextHandle = 0x100;

    DeviceHandle getDC(QWidget *) override { return record("GetDC"), handle(); }
    int releaseDC(QWidget *, DeviceHandle dc) override
    {
        record(QStringLiteral("ReleaseDC(%1)").arg(quintptr(dc), 0, 16));
        return 1;
    }
    int choosePixelFormat(DeviceHandle, const PixelFormatDescriptor &pfd) override
    {
        // Copied before the failure check, so a test can inspect the request even when the step
        // fails.
        lastPfd = pfd;
        record("ChoosePixelFormat");
        return fails("ChoosePixelFormat") ? 0 : 7;
    }
    bool setPixelFormat(DeviceHandle, int format, const PixelFormatDescriptor &) override
    {
        record(QStringLiteral("SetPixelFormat(%1)").arg(format));
        return !fails("SetPixelFormat");
    }
    ContextHandle createContext(DeviceHandle) override
    {
        record("wglCreateContext");
        return fails("wglCreateContext") ? nullptr : handle();
    }
    bool makeCurrent(DeviceHandle, ContextHandle rc) override
    {
        record(rc ? "wglMakeCurrent" : "wglMakeCurrent(null)");
        // Only making a context current can fail; releasing with null always succeeds. A failure
        // leaves the current context as it was.
        if (rc && fails("wglMakeCurrent"))
            return false;
        current = rc;
        return true;
    }
    bool deleteContext(ContextHandle rc) override
    {
        record(QStringLiteral("wglDeleteContext(%1)").arg(quintptr(rc), 0, 16));
        return true;
    }
    bool swapBuffers(DeviceHandle) override { return record("SwapBuffers"), true; }
    std::uint32_t lastError() override { return m_lastError; }
    void setExposeHandler(DeviceHandle, std::function<void()> h) override
    {
        // Kept, not called: a test runs onExpose itself to imitate an expose.
        onExpose = std::move(h);
    }
    double devicePixelRatio(QWidget *) override { return ratio; }

    void enable(unsigned cap) override { record(QStringLiteral("glEnable(0x%1)").arg(cap, 0, 16)); }
    void matrixMode(unsigned m) override
    {
        record(QStringLiteral("glMatrixMode(0x%1)").arg(m, 0, 16));
    }
    void frustum(double l, double r, double b, double t, double n, double f) override
    {
        record(QStringLiteral("glFrustum(%1,%2,%3,%4,%5,%6)")
                   .arg(l)
                   .arg(r)
                   .arg(b)
                   .arg(t)
                   .arg(n)
                   .arg(f));
    }
    void ortho(double l, double r, double b, double t, double n, double f) override
    {
        record(
            QStringLiteral("glOrtho(%1,%2,%3,%4,%5,%6)").arg(l).arg(r).arg(b).arg(t).arg(n).arg(f));
    }
    void clearColor(float r, float g, float b, float a) override
    {
        record(QStringLiteral("glClearColor(%1,%2,%3,%4)").arg(r).arg(g).arg(b).arg(a));
    }
    void viewport(int x, int y, int w, int h) override
    {
        record(QStringLiteral("glViewport(%1,%2,%3,%4)").arg(x).arg(y).arg(w).arg(h));
    }
    unsigned getError() override
    {
        // Checked before the queue, which stays untouched; a loop that reads errors until 0 would
        // not end by itself.
        if (stuckError)
            return 0x0505;
        if (pendingErrors.empty())
            return 0;
        const unsigned e = pendingErrors.front();
        pendingErrors.pop_front();
        return e;
    }
    std::string errorString(unsigned code) override
    {
        switch (code) {
        case 0x0500:
            return "invalid enumerant";
        case 0x0501:
            return "invalid value";
        case 0x0502:
            return "invalid operation";
        case 0x0505:
            return "out of memory";
        default:
            return "";
        }
    }

    PixelFormatDescriptor lastPfd{};
    std::function<void()> onExpose;

private:
    void record(const QString &call) { log << call; }
    bool fails(const QString &step)
    {
        const auto it = failWith.find(step);
        if (it == failWith.end())
            return false;
        // Written only on a failure, so later successes keep the old code.
        m_lastError = it->second;
        return true;
    }
    void *handle() { return reinterpret_cast<void *>(quintptr(nextHandle++)); }

    std::uint32_t m_lastError = 0;
};

} // namespace tavolim::test
