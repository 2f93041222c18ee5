// The OpenGL panel's set-up, failures, resize, release and exception handler,
// driven through a recording platform layer; plus set-ups on real Mesa.
#include "FakeOglPlatform.h"
#include "OGLPanel.h"
#include "RecordingDialogs.h"
#include "platform/OffscreenGlView.h"
#include "vcl/ExceptionHook.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace tavolim;
using namespace tavolim::test;

namespace {

// Drives an OpenGL panel through its whole life and checks both the calls it makes and the state
// it is left in. Most tests create a fake platform before the panel, script its failures, pending
// errors or pixel ratio, run Loaded, Resize, Paint or release, then compare the fake's call log.
// The last few create no fake and read results back from a real context. Failed set-ups go through
// setupError, which turns a std::runtime_error into its text and gives an empty string on success.
QString setupError(TOGLPanel &panel)
{
    try {
        panel.Loaded();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestOglPanel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so every one starts with a new form. A successful
    // Loaded installs the application-wide exception handler, so a handler left from before would
    // spoil the checks that a failed set-up installs none.
    void init()
    {
        setApplicationExceptionHandler({});
        m_form = std::make_unique<TForm>();
    }
    void cleanup()
    {
        // The form goes first, so anything its destruction releases is finished before the handler
        // is cleared.
        m_form.reset();
        setApplicationExceptionHandler({});
    }

    void constructorValues()
    {
        // Declared before the panel and so destroyed after it: the fake is still there while the
        // panel is torn down.
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        QCOMPARE(panel.pfdFlags.bits(), std::uint16_t(0x24));
        QCOMPARE(panel.descriptor().flags, 0x24u);
        // The descriptor follows the flag set at the time of the call: adding DoubleBuffer sets
        // bit 0, so 0x24 becomes 0x25.
        panel.pfdFlags << TPFDFlag::DoubleBuffer;
        QCOMPARE(panel.descriptor().flags, 0x25u);
        QCOMPARE(panel.Projection, TProjection::Perspective);
        QCOMPARE(panel.PixelType, TPFDPixelType::RGBA);
        QVERIFY(panel.Enable == (TEnables{TEnable::depthTest, TEnable::cullFace}));
        QCOMPARE(panel.ColorBits, 24);
        QCOMPARE(panel.DepthBits, 32);
        QCOMPARE(panel.StencilBits, 0);
        QCOMPARE(panel.prxLeft, -1.0);
        QCOMPARE(panel.prxFar, 5.0);
        QCOMPARE(panel.size(), QSize(185, 41));
        QVERIFY(!panel.Ready);
        QCOMPARE(panel.LastWidth, 0);
        QVERIFY(!panel.RenderContext && !panel.DeviceContext);
    }

    // The descriptor's depth fields are one byte wide, so larger settings wrap modulo 256: 280 -
    // 256 = 24, and 256 leaves 0.
    void descriptorTakesLow8Bits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("want");
        QTest::newRow("24") << 24 << 24;
        QTest::newRow("256 gives 0") << 256 << 0;
        QTest::newRow("280 gives 24") << 280 << 24;
    }
    void descriptorTakesLow8Bits()
    {
        QFETCH(int, bits);
        QFETCH(int, want);
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        // One value goes into all three fields, so each row checks the narrowing of colour, depth
        // and stencil alike.
        panel.ColorBits = panel.DepthBits = panel.StencilBits = bits;
        panel.Loaded();
        QCOMPARE(int(fake.lastPfd.colorBits), want);
        QCOMPARE(int(fake.lastPfd.depthBits), want);
        QCOMPARE(int(fake.lastPfd.stencilBits), want);
        QCOMPARE(int(fake.lastPfd.size), 40);
        QCOMPARE(int(fake.lastPfd.version), 1);
    }

    // The order matters: a pixel format must be set before the context is created, and the context
    // must be current before any gl call. The whole log is compared, so an extra logged call fails
    // as well as a missing one.
    void setupRunsItsStepsInOrder()
    {
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        int afterLoadCalls = 0;
        // AfterLoad runs inside Loaded, once the panel is ready, the exception handler installed
        // and the context current. A failed QCOMPARE in here leaves only the lambda, and the
        // counter checked at the end proves that it was called at all.
        panel.AfterLoad = [&](QObject *sender) {
            ++afterLoadCalls;
            QCOMPARE(sender, &panel);
            QVERIFY(panel.Ready);
            QVERIFY(hasApplicationExceptionHandler());
            QVERIFY(fake.current == panel.RenderContext);
        };
        panel.Loaded();
        const QStringList expected{"GetDC",
                                   "ChoosePixelFormat",
                                   "SetPixelFormat(7)",
                                   "wglCreateContext",
                                   "wglMakeCurrent",
                                   "glEnable(0xb71)",
                                   "glEnable(0xb44)",
                                   "glMatrixMode(0x1701)",
                                   "glFrustum(-1,1,-1,1,1,5)",
                                   "glClearColor(0,0,0,1)"};
        QCOMPARE(fake.log, expected);
        QCOMPARE(afterLoadCalls, 1);
    }

    // The bits are 1 for depth test, 2 for cull face and 4 for lighting, so 7 enables all three.
    // They are enabled in that order, before the projection is set.
    void capabilitiesAndProjection_data()
    {
        QTest::addColumn<int>("enableBits");
        QTest::addColumn<bool>("orthographic");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("nothing enabled, ortho")
            << 0 << true << QStringList{"glMatrixMode(0x1701)", "glOrtho(-1,1,-1,1,1,5)"};
        QTest::newRow("lighting only")
            << 4 << false
            << QStringList{"glEnable(0xb50)", "glMatrixMode(0x1701)", "glFrustum(-1,1,-1,1,1,5)"};
        QTest::newRow("all three in order")
            << 7 << false
            << QStringList{"glEnable(0xb71)", "glEnable(0xb44)", "glEnable(0xb50)",
                           "glMatrixMode(0x1701)", "glFrustum(-1,1,-1,1,1,5)"};
    }
    void capabilitiesAndProjection()
    {
        QFETCH(int, enableBits);
        QFETCH(bool, orthographic);
        QFETCH(QStringList, calls);
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        panel.Enable = TEnables::fromBits(std::uint8_t(enableBits));
        panel.Projection = orthographic ? TProjection::Orthographic : TProjection::Perspective;
        panel.ClearRed = 0.5f;
        panel.Loaded();
        // Skips the five window-system calls from GetDC to wglMakeCurrent. With no capability
        // enabled, index 5 is already glMatrixMode.
        QCOMPARE(fake.log.mid(5, calls.size()), calls);
        QCOMPARE(fake.log.last(), QString("glClearColor(0.5,0,0,1)"));
    }

    // The error code must be printed as an unsigned 32-bit number: as a signed one, 4294967295
    // would read -1. The row with code 0 shows that a failed step is reported even when the code
    // says no error.
    void setupFailures_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("choose") << "ChoosePixelFormat" << 2u << "ChoosePixelFormat failed 2";
        QTest::newRow("set, 2^31 unsigned")
            << "SetPixelFormat" << 2147483648u << "SetPixelFormat failed 2147483648";
        QTest::newRow("create, all bits")
            << "wglCreateContext" << 4294967295u << "wglCreateContext failed 4294967295";
        QTest::newRow("make current") << "wglMakeCurrent" << 0u << "wglMakeCurrent failed 0";
    }
    void setupFailures()
    {
        QFETCH(QString, step);
        QFETCH(quint32, code);
        QFETCH(QString, message);
        FakeOglPlatform fake;
        fake.failWith[step] = code;
        TOGLPanel panel(m_form.get());
        bool afterLoad = false;
        panel.AfterLoad = [&](QObject *) { afterLoad = true; };
        QCOMPARE(setupError(panel), message);
        // After a failure at any of the four steps the panel stays not ready, AfterLoad is not
        // called and no handler is installed. Capabilities come after wglMakeCurrent, so none may
        // be enabled either.
        QVERIFY(!panel.Ready);
        QVERIFY(!afterLoad);
        QVERIFY(!hasApplicationExceptionHandler());
        QVERIFY(!fake.log.contains("glEnable(0xb71)"));
    }

    void pendingErrorAfterSetup_data()
    {
        QTest::addColumn<unsigned>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("invalid value") << 0x0501u << QString("Error in Loaded\rinvalid value");
        // A code without a GLU description still fails the set-up; the message then ends right
        // after the carriage return.
        QTest::newRow("no GLU text") << 0x9999u << QString("Error in Loaded\r");
    }
    void pendingErrorAfterSetup()
    {
        QFETCH(unsigned, error);
        QFETCH(QString, message);
        FakeOglPlatform fake;
        // Two errors are queued so that the test can tell reading one from draining them all.
        fake.pendingErrors = {error, 0x0502};
        TOGLPanel panel(m_form.get());
        bool afterLoad = false;
        panel.AfterLoad = [&](QObject *) { afterLoad = true; };
        QCOMPARE(setupError(panel), message);
        QVERIFY(!panel.Ready);
        QVERIFY(!afterLoad);
        // Only the first error is read; the next one stays pending.
        QCOMPARE(fake.pendingErrors.size(), size_t(1));
    }

    // Each row starts from 300 by 300. The viewport is set every time, but the panel paints itself
    // only when neither side grew: 200 by 300 paints, while 200 by 400 does not because the height
    // grew.
    void resize_data()
    {
        QTest::addColumn<QSize>("newSize");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("paints");
        QTest::addColumn<QString>("viewport");
        QTest::newRow("only wider") << QSize(400, 300) << 1.0 << 0 << "glViewport(0,0,400,300)";
        QTest::newRow("narrower, same height")
            << QSize(200, 300) << 1.0 << 1 << "glViewport(0,0,200,300)";
        QTest::newRow("unchanged") << QSize(300, 300) << 1.0 << 1 << "glViewport(0,0,300,300)";
        QTest::newRow("narrower, taller")
            << QSize(200, 400) << 1.0 << 0 << "glViewport(0,0,200,400)";
        QTest::newRow("device pixels at 2x")
            << QSize(300, 300) << 2.0 << 1 << "glViewport(0,0,600,600)";
    }
    void resize()
    {
        QFETCH(QSize, newSize);
        QFETCH(double, ratio);
        QFETCH(int, paints);
        QFETCH(QString, viewport);
        FakeOglPlatform fake;
        fake.ratio = ratio;
        TOGLPanel panel(m_form.get());
        int painted = 0;
        panel.OnOGLPaint = [&] { ++painted; };
        panel.Loaded();
        // The form is never shown here, and Qt holds back a hidden widget's resize event, so the
        // test calls Resize itself after changing the size.
        panel.resize(300, 300);
        panel.Resize();
        // Clears what set-up and the first Resize left behind, so that only the second Resize is
        // measured.
        painted = 0;
        fake.log.clear();

        panel.resize(newSize);
        panel.Resize();
        QCOMPARE(fake.log, QStringList{viewport});
        QCOMPARE(painted, paints);
        // The remembered size is in logical pixels: at a ratio of 2 it stays 300 while the
        // viewport is 600.
        QCOMPARE(panel.LastWidth, newSize.width());
        QCOMPARE(panel.LastHeight, newSize.height());
    }

    // Moved to a screen of another scale, or the scale changed: no resize
    // comes, only an expose, and the viewport must cover the panel in the new
    // device pixels before it is painted.
    void exposeFollowsThePixelRatio_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("viewport");
        QTest::newRow("1 to 2") << 1.0 << 2.0 << "glViewport(0,0,600,600)";
        QTest::newRow("2 to 1") << 2.0 << 1.0 << "glViewport(0,0,300,300)";
        QTest::newRow("1 to 1.5") << 1.0 << 1.5 << "glViewport(0,0,450,450)";
        // An expose sets the viewport even when the ratio has not changed: 300 * 1.25 = 375.
        QTest::newRow("unchanged 1.25") << 1.25 << 1.25 << "glViewport(0,0,375,375)";
    }
    void exposeFollowsThePixelRatio()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(QString, viewport);
        FakeOglPlatform fake;
        fake.ratio = before;
        TOGLPanel panel(m_form.get());
        QStringList events;
        // Each paint records the calls logged up to that moment, so one comparison proves that the
        // viewport came first, that it was set once and that there was one paint.
        panel.OnOGLPaint = [&] { events << fake.log.join(' ') + " paint"; };
        panel.Loaded();
        panel.resize(300, 300);
        panel.Resize();
        fake.log.clear();
        events.clear();

        fake.ratio = after;
        QVERIFY(fake.onExpose);
        fake.onExpose();
        QCOMPARE(events, QStringList{viewport + " paint"});
        QCOMPARE(panel.LastWidth, 300);
    }

    void resizeErrorNamesSmaller()
    {
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        panel.Loaded();
        // Queued after Loaded, whose own error check would otherwise take it and fail the set-up
        // instead.
        fake.pendingErrors = {0x0501};
        try {
            panel.Resize();
            // Reached only if Resize did not throw; QFAIL marks the test failed and returns.
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString(e.what()), QString("Error in Smaller\rinvalid value"));
        }
    }

    // Covers the panel before set-up, while ready and after release. Outside the ready state the
    // calls must neither paint nor log anything, nor change the remembered size, which stays 100
    // after the widget shrinks to 50.
    void resizeAndPaintDoNothingUnlessReady()
    {
        FakeOglPlatform fake;
        TOGLPanel panel(m_form.get());
        int painted = 0;
        panel.OnOGLPaint = [&] { ++painted; };
        panel.resize(100, 100);
        panel.Resize();
        panel.Paint();
        QCOMPARE(panel.LastWidth, 0);
        QCOMPARE(painted, 0);

        panel.Loaded();
        panel.Resize(); // grew from nothing: recorded, no paint
        panel.Paint();
        QCOMPARE(painted, 1);
        // Called by hand, this releases the context but leaves the panel object alive, so the
        // calls below can still be made on it.
        panel.OwnerDestroy(m_form.get());
        fake.log.clear();
        panel.resize(50, 50);
        panel.Resize();
        panel.Paint();
        // The expose callback is still set after release, so a late expose must be harmless too.
        fake.onExpose();
        QVERIFY(fake.log.isEmpty());
        QCOMPARE(panel.LastWidth, 100);
        QCOMPARE(painted, 1);

        TOGLPanel unassigned(m_form.get());
        unassigned.Loaded();
        unassigned.Paint(); // nothing assigned: nothing happens, nothing crashes
    }

    // Deleting the form releases the panels last created first, and only then runs the form's own
    // OnDestroy. By the time BeforeDestroy runs, Ready is already false and no context is current.
    void releaseInReverseOrderThenFormHandler()
    {
        FakeOglPlatform fake;
        auto *form = new TForm;
        QStringList events;
        form->OnDestroy = [&](QObject *sender) {
            events << (sender == form ? "form handler, sender form" : "form handler, other");
        };
        auto *first = new TOGLPanel(form);
        auto *second = new TOGLPanel(form);
        first->BeforeDestroy = [&](QObject *s) {
            events << QString("before destroy 1, ready %1, current %2")
                          .arg(first->Ready)
                          .arg(fake.current != nullptr);
            QCOMPARE(s, first);
        };
        second->BeforeDestroy = [&](QObject *) { events << "before destroy 2"; };
        first->Loaded();
        second->Loaded();
        // Copied now, because the panels that hold these handles are gone once the form is
        // deleted.
        const auto rc1 = quintptr(first->RenderContext), rc2 = quintptr(second->RenderContext);
        fake.log.clear();
        delete form;

        QCOMPARE(events, (QStringList{"before destroy 2", "before destroy 1, ready 0, current 0",
                                      "form handler, sender form"}));
        QCOMPARE(fake.log.at(0), QString("wglMakeCurrent(null)"));
        QCOMPARE(fake.log.at(1), QString("wglDeleteContext(%1)").arg(rc2, 0, 16));
        // Each panel's release logs three calls, so the second release starts at index 3 and its
        // context deletion is at 4.
        QCOMPARE(fake.log.at(4), QString("wglDeleteContext(%1)").arg(rc1, 0, 16));
    }

    // The set-up stops before a context exists, yet the release still makes its three calls, with
    // a null context handle.
    void releaseAfterFailedSetupGivesBackWhatItHas()
    {
        FakeOglPlatform fake;
        fake.failWith["ChoosePixelFormat"] = 1;
        auto *form = new TForm;
        auto *panel = new TOGLPanel(form);
        QVERIFY(!setupError(*panel).isEmpty());
        fake.log.clear();
        delete form;
        QCOMPARE(fake.log.size(), 3);
        QCOMPARE(fake.log.at(1), QString("wglDeleteContext(0)"));
    }

    void appExceptionShowsThenEveryPendingError()
    {
        FakeOglPlatform fake;
        RecordingDialogs dialogs;
        TOGLPanel panel(m_form.get());
        panel.Loaded();
        fake.pendingErrors = {0x0500, 0x0501, 0x0502};
        // Goes through the handler that Loaded installed. It shows the exception first, then one
        // message for each pending error until none is left, in the order they were raised.
        handleApplicationException(nullptr, std::runtime_error("boom"));
        QCOMPARE(dialogs.shown,
                 (QStringList{"error: boom", "message: invalid enumerant", "message: invalid value",
                              "message: invalid operation"}));
    }

    // With a flag that never clears, reading until there is no error would go on for ever, so the
    // loop needs a limit. The bound of 33 allows the exception's own box and 32 messages.
    void appExceptionStopsOnAStuckErrorFlag()
    {
        FakeOglPlatform fake;
        RecordingDialogs dialogs;
        fake.stuckError = true;
        TOGLPanel::AppException(nullptr, std::runtime_error("boom"));
        QVERIFY(dialogs.shown.size() > 1);
        QVERIFY(dialogs.shown.size() <= 33);
    }

    // On real Mesa: OpenGL refuses an empty volume, and the text is GLU's.
    void realSetupReportsGLErrors_data()
    {
        QTest::addColumn<bool>("orthographic");
        QTest::newRow("ortho left == right") << true;
        QTest::newRow("perspective near 0") << false;
    }
    // No fake is created, so the refusal comes from the real library: glOrtho rejects left equal
    // to right, and glFrustum rejects a near distance of zero.
    void realSetupReportsGLErrors()
    {
        QFETCH(bool, orthographic);
        TOGLPanel panel(m_form.get());
        panel.resize(50, 50);
        panel.Projection = orthographic ? TProjection::Orthographic : TProjection::Perspective;
        if (orthographic)
            panel.prxRight = panel.prxLeft;
        else
            panel.prxNear = 0;
        bool afterLoad = false;
        panel.AfterLoad = [&](QObject *) { afterLoad = true; };
        QCOMPARE(setupError(panel), QString("Error in Loaded\rinvalid value"));
        QVERIFY(!panel.Ready);
        QVERIFY(!afterLoad);
    }

    // The real platform turns down colour-index pixels when the format is chosen, and its own
    // error code appears in the usual message.
    void realSetupRefusesColourIndex()
    {
        TOGLPanel panel(m_form.get());
        panel.PixelType = TPFDPixelType::ColorIndex;
        QCOMPARE(setupError(panel),
                 QString("ChoosePixelFormat failed %1").arg(oglerror::PixelTypeNotRgba));
    }

    void realSetupGivesACompatibleContext()
    {
        TOGLPanel panel(m_form.get());
        panel.resize(64, 64);
        panel.Loaded();
        QVERIFY(panel.Ready);
        GLint depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        // The panel asks for 32 depth bits by default, but the real context may give fewer; 24 is
        // enough here.
        QVERIFY(depth >= 24);
        QVERIFY(glIsEnabled(GL_DEPTH_TEST));
        QVERIFY(glIsEnabled(GL_CULL_FACE));
        // Immediate mode works: a core context would refuse glBegin.
        glBegin(GL_POINTS);
        glVertex2f(0, 0);
        glEnd();
        // Asked after glEnd, since glGetError is not allowed between glBegin and glEnd.
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Where the panel cannot have a window of its own (Wayland), it draws
    // offscreen and shows the picture at each swap; a picture that no longer
    // fits (a new size, a new pixel ratio) is drawn anew before it is shown.
    void offscreenPanelShowsEachSwapAndRedrawsToFit()
    {
        // This switch is global, so it is turned off again straight after Loaded. The panel keeps
        // drawing offscreen all the same, as the checks below show.
        SetPanelsDrawOffscreen(true);
        TOGLPanel panel(m_form.get());
        panel.resize(100, 60);
        panel.Loaded();
        SetPanelsDrawOffscreen(false);
        QVERIFY(panel.Ready);
        GLint depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        QVERIFY(depth >= 24);
        auto shown = [&panel](QPoint at) { return panel.grab().toImage().pixelColor(at); };

        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

        // A drawing shows at the swap, not before.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        panel.SwapOGLBuffers();
        QCOMPARE(shown({50, 30}), QColor(0, 0, 0));
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Red has been drawn but not swapped, so the panel must still show the black picture from
        // the last swap.
        QCOMPARE(shown({50, 30}), QColor(0, 0, 0));
        panel.SwapOGLBuffers();
        QCOMPARE(shown({50, 30}), QColor(255, 0, 0));

        int paints = 0;
        // Assigned only now, so the count starts with the coming resize. The handler just draws;
        // bringing the picture to the screen is left to the panel.
        panel.OnOGLPaint = [&paints] {
            ++paints;
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        panel.resize(160, 90);
        QCoreApplication::processEvents();
        const QImage bigger = panel.grab().toImage();
        // The resize and the grab together cost one paint, not one each.
        QCOMPARE(paints, 1);
        // This point lies outside the old 100 by 60 picture, so blue here proves a redraw at the
        // new size.
        QCOMPARE(bigger.pixelColor(150, 80), QColor(0, 0, 255));
        shown({10, 10}); // a picture that fits is shown as it is
        QCOMPARE(paints, 1);
    }

private:
    std::unique_ptr<TForm> m_form;
};

QTEST_MAIN(TestOglPanel)
#include "tst_oglpanel.moc"
