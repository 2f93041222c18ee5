// A main window built for a test, with scripted randomness, recorded tones and
// recorded message boxes, and helpers to script a drawing.
#pragma once

#include "FakeTonePlayer.h"
#include "RecordingDialogs.h"
#include "ScriptedRandom.h"
#include "untPrincipal.h"
#include "vcl/TTimer.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace tavolim::test {

struct WindowFixture
{
    FakeTonePlayer tones;
    RecordingDialogs boxes;
    ScriptedRandom random;
    std::unique_ptr<TForm1> form;

    /// Builds the window (not shown); \a Form may be a window made for a test.
    template<class Form = TForm1>
    Form &build()
    {
        auto window = std::make_unique<Form>();
        Form &built = *window;
        form = std::move(window);
        Form1 = form.get();
        form->setRandomSource(&random);
        return built;
    }

    /// Builds and shows the window and waits until it is on screen and has
    /// finished its set-up (OpenGL and the faces), which follows the first frame.
    TForm1 &show()
    {
        build();
        form->show();
        // No window manager under Xvfb: activate the window ourselves.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        if (!QTest::qWaitFor([this] { return form->setUp().done(); }, 5000))
            qWarning("window not set up after its first frame");
        return *form;
    }

    /// Shows the window with the splash timer and the idle faces stopped, so
    /// that nothing acts on its own during a test, and waits until it is active.
    TForm1 &showQuiet()
    {
        show();
        form->Timer1->setEnabled(false);
        form->MudarCarinha->setEnabled(false);
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("window not active");
        return *form;
    }

    /// Scripts the draws of the next drawing: colour (r, g, b hundredths minus
    /// 20), the figure (1..10) and the painted bit of each part.
    void scriptDrawing(int figure, std::initializer_list<int> paintedBits, int r = 10, int g = 40,
                       int b = 60)
    {
        random.script.insert(random.script.end(), {r, g, b, figure - 1});
        random.script.insert(random.script.end(), paintedBits);
    }

    /// Scripts figure 5 (8 parts) with parts 1..3 painted: N = 8, P = 3.
    void scriptEightThree() { scriptDrawing(5, {1, 1, 1, 0, 0, 0, 0, 0}); }

    void destroy()
    {
        form.reset();
        Form1 = nullptr;
    }
};

} // namespace tavolim::test
