// Judging one answer to the question of the current stage, and the filter of
// the characters typed into the answer box.
#pragma once

#include "logic/Frases.h"

#include <string_view>

namespace tavolim {

/// What the exercise knows when an answer is sent.
struct AnswerContext
{
    int etapa = 0;   ///< 1 parts asked, 2 painted parts asked, 3 fraction asked
    int n = 0;       ///< parts of the figure on screen
    int p = 0;       ///< painted parts of the figure on screen
    int acertos = 0; ///< right answers so far, before this one
    int erros = 0;   ///< wrong answers so far, before this one
};

enum class Judgement {
    NothingToJudge, ///< no question is asked (stage 0 or unknown)
    Right,
    Wrong,
};

/// The face a wrong answer shows; a right answer shows a congratulation face.
inline constexpr int WrongAnswerFace = 5;
/// The face of a fraction answered too fast or upside down.
inline constexpr int SlapFace = 11;

struct Verdict
{
    Judgement judgement = Judgement::NothingToJudge;
    /// The reply that replaces the prompt; meaningful only when judged.
    Frase reply = FrasePerguntaPartes;
    /// WrongAnswerFace or SlapFace for a wrong answer; 0 otherwise (a right
    /// answer shows a congratulation face chosen at random).
    int face = 0;

    bool judged() const { return judgement != Judgement::NothingToJudge; }
    bool right() const { return judgement == Judgement::Right; }
};

/// Judges the text of the answer box against the question of context.etapa.
/// Stages 1 and 2 read the text as a number (readAnswerNumber); stage 3
/// compares it with the expected fraction character for character.
Verdict judgeAnswer(const AnswerContext &context, std::string_view text);

/// True when a wrong fraction gets the "too fast" reply: more than ten wrong
/// answers and more wrong than right ones, both counted before this answer.
bool answeringTooFast(int acertos, int erros);

enum class KeyAction {
    PressAcertei, ///< Enter: discard the character and send the answer
    LetThrough,   ///< Backspace, "/" and the digits reach the box
    Discard,      ///< anything else never reaches the box
};

/// What the answer box does with a typed character code.
KeyAction filterAnswerKey(int code);

} // namespace tavolim
