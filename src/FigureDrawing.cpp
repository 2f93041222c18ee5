// See FigureDrawing.h.
#include "FigureDrawing.h"

#include <GL/gl.h>

namespace tavolim {

void InstalaProjecaoPlana()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 290, -10, 290, -10, 10);
    // Parts are wound both ways; all of them must be filled.
    glDisable(GL_CULL_FACE);
}

void EmiteVertices(const TParte &parte)
{
    for (int k = 0; k < 4; ++k) {
        const int x = parte.v[2 * k], y = parte.v[2 * k + 1];
        if (x == 0 || y == 0)
            continue;
        glVertex2f(static_cast<float>(x * TamanhoDaGrade), static_cast<float>(y * TamanhoDaGrade));
    }
}

namespace {

void desenhaContornos(const TFigura &f)
{
    for (int i = 1; i <= f.NumPartes; ++i) {
        glColor3f(0, 0, 0);
        glBegin(GL_LINE_LOOP);
        EmiteVertices(f.Partes[i]);
        glEnd();
    }
}

} // namespace

void DesenhaFigura(const Desenho &desenho, double pixelRatio)
{
    glClearColor(0.8f, 0.8f, 0.8f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLineWidth(static_cast<GLfloat>(2 * pixelRatio));
    if (desenho.figura < 1 || desenho.figura > NumFiguras)
        return;

    const TFigura &f = CatalogoDeFiguras()[desenho.figura];
    // Outlines first: with the depth test on, fills at the same depth never
    // cover them.
    desenhaContornos(f);
    for (int i = 1; i <= f.NumPartes; ++i) {
        if (!desenho.pintada[i])
            continue;
        glColor3f(desenho.cor.r, desenho.cor.g, desenho.cor.b);
        glBegin(GL_POLYGON);
        EmiteVertices(f.Partes[i]);
        glEnd();
    }
    // Without a depth buffer (or with its test off) the fills would hide the
    // outlines: draw those once more on top.
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits == 0 || !glIsEnabled(GL_DEPTH_TEST))
        desenhaContornos(f);
}

} // namespace tavolim
