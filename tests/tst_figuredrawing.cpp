// Reads back what the real OpenGL panel (Mesa) shows for scripted drawings.
#include "FigureDrawing.h"
#include "OGLPanel.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QtTest>
#include <memory>

using namespace tavolim;

namespace {

struct Rgb
{
    int r, g, b;
};

// Colour at panel pixel (x from the left, y from the bottom), read from the front buffer.
Rgb pixelAt(int x, int y)
{
    unsigned char p[4] = {};
    glReadBuffer(GL_FRONT);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

bool near(Rgb c, float r, float g, float b)
{
    auto close = [](int v, float want) { return std::abs(v - int(want * 255 + 0.5f)) <= 2; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

// Grid point to panel pixel.
int px(double grid)
{
    return int(grid * 30 + 10);
}

} // namespace

class TestFigureDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TForm>();
        m_form->resize(320, 320);
        m_panel = new TOGLPanel(m_form.get());
        m_panel->setGeometry(8, 16, 300, 300);
        m_panel->AfterLoad = [](QObject *) { InstalaProjecaoPlana(); };
        m_panel->Loaded();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void outlinesAndFills_data()
    {
        QTest::addColumn<int>("figura");
        QTest::addColumn<int>("parte");
        QTest::addColumn<double>("gx"); // a point inside the part, in grid units
        QTest::addColumn<double>("gy");
        // Figure 1's first part is wound clockwise, its second counter-clockwise.
        QTest::newRow("fig1 part1 clockwise") << 1 << 1 << 3.0 << 5.0;
        QTest::newRow("fig1 part2 counter-clockwise") << 1 << 2 << 5.0 << 3.0;
        QTest::newRow("fig2 quad") << 2 << 4 << 5.0 << 5.0;
        QTest::newRow("fig6 hexagon triangle") << 6 << 3 << 5.0 << 6.3;
        QTest::newRow("fig10 bottom point") << 10 << 12 << 5.0 << 2.3;
    }
    void outlinesAndFills()
    {
        QFETCH(int, figura);
        QFETCH(int, parte);
        QFETCH(double, gx);
        QFETCH(double, gy);

        Desenho d;
        d.figura = figura;
        d.pintada[parte] = true;
        d.cor = {0.25f, 0.5f, 0.75f};
        DesenhaFigura(d);
        m_panel->SwapOGLBuffers();
        glFinish();

        QVERIFY(near(pixelAt(px(gx), px(gy)), 0.25f, 0.5f, 0.75f));
        // Outside the figure: the grey background.
        QVERIFY(near(pixelAt(3, 3), 0.8f, 0.8f, 0.8f));
    }

    void unpaintedPartsStayGrey()
    {
        Desenho d;
        d.figura = 2;
        d.pintada[1] = true; // lower-left square
        d.cor = {0.9f, 0.2f, 0.2f};
        DesenhaFigura(d);
        m_panel->SwapOGLBuffers();
        glFinish();
        QVERIFY(near(pixelAt(px(3), px(3)), 0.9f, 0.2f, 0.2f));
        QVERIFY(near(pixelAt(px(5), px(5)), 0.8f, 0.8f, 0.8f));
        QVERIFY(near(pixelAt(px(3), px(5)), 0.8f, 0.8f, 0.8f));
    }

    void outlinesStayVisibleOverFills()
    {
        // Figure 2 all painted: the inner cross and the border remain black, 2 px wide.
        Desenho d;
        d.figura = 2;
        for (int i = 1; i <= 4; ++i)
            d.pintada[i] = true;
        d.cor = {0.3f, 0.9f, 0.3f};
        DesenhaFigura(d);
        m_panel->SwapOGLBuffers();
        glFinish();
        const int mid = px(4);
        int blackAcross = 0;
        for (int x = mid - 3; x <= mid + 3; ++x)
            blackAcross += near(pixelAt(x, px(3)), 0, 0, 0) ? 1 : 0;
        QCOMPARE(blackAcross, 2);
        QVERIFY(near(pixelAt(px(2), px(3)), 0, 0, 0) || near(pixelAt(px(2) - 1, px(3)), 0, 0, 0));
        QVERIFY(near(pixelAt(px(3), px(3)), 0.3f, 0.9f, 0.3f));
    }

private:
    std::unique_ptr<TForm> m_form;
    TOGLPanel *m_panel = nullptr;
};

QTEST_MAIN(TestFigureDrawing)
#include "tst_figuredrawing.moc"
