// Texts for screen readers: what each face shows, the drawing described only
// as far as the question being asked already tells (so that reading the
// description never gives the answer away), and what is said of the keys a
// pupil who cannot see the screen plays with.
#pragma once

#include <string>

namespace tavolim {

/// What face \a face shows, in Portuguese; empty for no face.
std::string DescricaoDaCarinha(int face);

/// The drawing at stage \a etapa with \a n parts of which \a p are painted.
/// Stage 1 asks for the parts: no numbers. Stage 2 asks for the painted ones:
/// the parts only. Stage 3 gives both in its own question.
std::string DescricaoDaFigura(int etapa, int n, int p);

/// How to answer and how to hear the figure part by part (said once, with the
/// first question).
std::string DicaDoComeco();

/// How to switch the tunes off and on from the keyboard (said once, after the
/// first tune).
std::string DicaDoSom();

/// The sound switch's new state, \a ligado for the tunes on.
std::string EstadoDoSom(bool ligado);

} // namespace tavolim
