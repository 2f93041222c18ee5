// The verdicts of the three questions and the answer box's character filter.
#include "logic/AnswerJudging.h"

#include <QTest>

using namespace tavolim;

// Checks how an answer is judged and which characters the answer box accepts. Each verdict row
// holds the stage, the drawing, the running counts and the typed text, along with the judgement,
// reply and face expected from judgeAnswer(). The first two questions read the text as a number,
// while the fraction question compares it as written, so "08" passes as 8 but "03/8" fails as 3/8.
// Stages outside 1 to 3 must give no verdict, and the character filter is checked separately, one
// code at a time.
class TestAnswerJudging : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void nothingToJudge_data();
    void nothingToJudge();
    void characterFilter_data();
    void characterFilter();
};

namespace {

constexpr int Congratulation = 0; // a right answer leaves the face to the random draw

struct Given
{
    // Kept in the order in which verdicts() passes them to judgeAnswer(): {1, 8, 3, 0, 50} is
    // stage 1, 8 parts, 3 painted, no hits and 50 misses.
    int etapa, n, p, acertos, erros;
};

void addRow(const char *name, Given given, const QByteArray &text, Judgement judgement, Frase reply,
            int face)
{
    // The order here must match the addColumn() calls in verdicts_data(). The enums go in as int
    // because their columns are int, and QTest stops the run when a value's type differs from its
    // column's.
    QTest::newRow(name) << given.etapa << given.n << given.p << given.acertos << given.erros << text
                        << int(judgement) << int(reply) << face;
}

void right(const char *name, Given given, const QByteArray &text, Frase reply)
{
    addRow(name, given, text, Judgement::Right, reply, Congratulation);
}

void wrong(const char *name, Given given, const QByteArray &text, Frase reply, int face)
{
    addRow(name, given, text, Judgement::Wrong, reply, face);
}

} // namespace

void TestAnswerJudging::verdicts_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("acertos");
    QTest::addColumn<int>("erros");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("judgement");
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("face");

    const Given parts{1, 8, 3, 0, 0};
    right("parts: 8", parts, "8", FraseAcertouPartes);
    // A leading zero doesn't matter here, because the number is compared and not the text.
    right("parts: 08", parts, "08", FraseAcertouPartes);
    // Reading stops at the slash, so "8/3" counts as 8.
    right("parts: 8/3", parts, "8/3", FraseAcertouPartes);
    right("parts: pasted 0x8", parts, "0x8", FraseAcertouPartes);
    // Near means exactly one away from the 8 parts, on either side: 7 and 9 are near, 6 and 10 are
    // plain wrong.
    wrong("parts: 7 is near", parts, "7", FraseQuasePartes, 5);
    wrong("parts: 9 is near", parts, "9", FraseQuasePartes, 5);
    wrong("parts: pasted $9 is near", parts, "$9", FraseQuasePartes, 5);
    wrong("parts: 6", parts, "6", FraseErrouPartes, 5);
    wrong("parts: 10", parts, "10", FraseErrouPartes, 5);
    wrong("parts: 0", parts, "0", FraseErrouPartes, 5);
    // An empty box reads as 0, which is 8 away from the right answer and so not near.
    wrong("parts: empty", parts, "", FraseErrouPartes, 5);
    wrong("parts: pasted -8", parts, "-8", FraseErrouPartes, 5);
    wrong("parts: twenty digits", parts, "12345678901234567890", FraseErrouPartes, 5);
    // This is 2^32 + 7. Cut down to 32 bits it would become 7 and pass for a near miss, so a
    // number out of range must stay plain wrong.
    wrong("parts: twenty digits ending in 7", parts, "00000000004294967303", FraseErrouPartes, 5);
    wrong("parts: 2^32 + 8 does not wrap to 8", parts, "4294967304", FraseErrouPartes, 5);
    wrong("parts: megabyte", parts, QByteArray(1 << 20, '7'), FraseErrouPartes, 5);
    wrong("parts: N=2, 1 is near", {1, 2, 1, 0, 0}, "1", FraseQuasePartes, 5);
    // With 2 parts, the 0 read from an empty box is two away and still not near, while 1 is.
    wrong("parts: N=2, empty is not near", {1, 2, 1, 0, 0}, "", FraseErrouPartes, 5);
    // 50 misses against no hits would bring the too-fast reply at stage 3, but here they change
    // nothing.
    right("parts: the too-fast rule is for fractions only", {1, 8, 3, 0, 50}, "8",
          FraseAcertouPartes);

    const Given painted{2, 8, 3, 0, 0};
    right("painted: 3", painted, "3", FraseAcertouPintadas);
    right("painted: 03", painted, "03", FraseAcertouPintadas);
    right("painted: 3/8", painted, "3/8", FraseAcertouPintadas);
    // One away from the 3 painted parts gets the plain reply, unlike the parts question.
    wrong("painted: 2 has no near miss", painted, "2", FraseErrouPintadas, 5);
    wrong("painted: 4 has no near miss", painted, "4", FraseErrouPintadas, 5);
    wrong("painted: 8", painted, "8", FraseErrouPintadas, 5);
    wrong("painted: empty", painted, "", FraseErrouPintadas, 5);
    wrong("painted: twenty digits", painted, "33333333333333333333", FraseErrouPintadas, 5);
    wrong("painted: too many erros still plain", {2, 8, 3, 0, 50}, "1", FraseErrouPintadas, 5);

    const Given fraction{3, 8, 3, 0, 0};
    right("fraction: 3/8", fraction, "3/8", FraseAcertouFracao);
    wrong("fraction: 8/3 upside down", fraction, "8/3", FraseFracaoInvertida, 11);
    // 03/8 has the same value as 3/8 but isn't the same text, so it is wrong. For the same reason
    // "08/3" further down doesn't count as upside down.
    wrong("fraction: 03/8", fraction, "03/8", FraseErrouFracao, 5);
    wrong("fraction: 3/08", fraction, "3/08", FraseErrouFracao, 5);
    wrong("fraction: 3/8/", fraction, "3/8/", FraseErrouFracao, 5);
    wrong("fraction: 3", fraction, "3", FraseErrouFracao, 5);
    wrong("fraction: empty", fraction, "", FraseErrouFracao, 5);
    wrong("fraction: pasted blanks", fraction, " 3 / 8", FraseErrouFracao, 5);
    wrong("fraction: 08/3", fraction, "08/3", FraseErrouFracao, 5);
    wrong("fraction: megabyte", fraction, "3/8" + QByteArray(1 << 20, '/'), FraseErrouFracao, 5);
    // 4/4 reads the same upside down, so the right answer has to be recognised before the inverted
    // one.
    right("fraction: every part painted", {3, 4, 4, 0, 0}, "4/4", FraseAcertouFracao);
    right("fraction: N=10 P=1", {3, 10, 1, 0, 0}, "1/10", FraseAcertouFracao);
    wrong("fraction: N=10 P=1 upside down", {3, 10, 1, 0, 0}, "10/1", FraseFracaoInvertida, 11);

    // The rows below fix the limits of the too-fast rule: more than 10 misses, and more misses
    // than hits. 11 misses against 10 hits meets both, 10 against 0 fails the first, and 11
    // against 11 fails the second.
    const Given tooFast{3, 8, 3, 10, 11};
    wrong("too fast: erros 11 acertos 10", tooFast, "1/8", FraseRapidoDemais, 11);
    // Too fast wins over upside down: 8/3 gets the inverted reply only when the counts don't meet
    // the rule.
    wrong("too fast: also upside down", tooFast, "8/3", FraseRapidoDemais, 11);
    wrong("too fast: also empty", tooFast, "", FraseRapidoDemais, 11);
    // A right answer is never overruled by the counts, however many misses came before it.
    right("too fast: right stays right", tooFast, "3/8", FraseAcertouFracao);
    right("too fast: every part painted stays right", {3, 5, 5, 10, 11}, "5/5", FraseAcertouFracao);
    wrong("too fast: erros 10 is not", {3, 8, 3, 0, 10}, "1/8", FraseErrouFracao, 5);
    wrong("too fast: erros 10 upside down", {3, 8, 3, 0, 10}, "8/3", FraseFracaoInvertida, 11);
    wrong("too fast: erros 11 acertos 11 is not", {3, 8, 3, 11, 11}, "1/8", FraseErrouFracao, 5);
    wrong("too fast: 11/11 upside down", {3, 8, 3, 11, 11}, "8/3", FraseFracaoInvertida, 11);
    wrong("too fast: erros 12 acertos 11", {3, 8, 3, 11, 12}, "3/08", FraseRapidoDemais, 11);
}

void TestAnswerJudging::verdicts()
{
    QFETCH(int, etapa);
    QFETCH(int, n);
    QFETCH(int, p);
    QFETCH(int, acertos);
    QFETCH(int, erros);
    QFETCH(QByteArray, text);
    QFETCH(int, judgement);
    QFETCH(int, reply);
    QFETCH(int, face);

    // The length is passed explicitly, so the view covers the whole byte array without searching
    // for a terminating nul.
    const Verdict verdict =
        judgeAnswer({etapa, n, p, acertos, erros},
                    std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(int(verdict.judgement), judgement);
    QCOMPARE(int(verdict.reply), reply);
    QCOMPARE(verdict.face, face);
    QCOMPARE(verdict.judged(), true);
    QCOMPARE(verdict.right(), judgement == int(Judgement::Right));
}

void TestAnswerJudging::nothingToJudge_data()
{
    QTest::addColumn<int>("etapa");
    QTest::newRow("before the first drawing") << 0;
    QTest::newRow("stage 4") << 4;
    QTest::newRow("stage -1") << -1;
}

void TestAnswerJudging::nothingToJudge()
{
    QFETCH(int, etapa);
    // The counts 10 and 11 would bring the too-fast reply at stage 3, and "8" or "3/8" would be
    // right at some stage. None of it may matter outside the stages.
    for (const char *text : {"", "8", "3/8", "8/3"}) {
        const Verdict verdict = judgeAnswer({etapa, 8, 3, 10, 11}, text);
        QCOMPARE(verdict.judgement, Judgement::NothingToJudge);
        QVERIFY(!verdict.judged());
        QVERIFY(!verdict.right());
    }
}

void TestAnswerJudging::characterFilter_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("action");

    const auto row = [](const char *name, int code, KeyAction action) {
        QTest::newRow(name) << code << int(action);
    };
    // Enter is matched as carriage return, 13. Line feed, 10, is discarded below.
    row("Enter", 13, KeyAction::PressAcertei);
    row("Backspace", 8, KeyAction::LetThrough);
    row("slash", '/', KeyAction::LetThrough);
    row("0", '0', KeyAction::LetThrough);
    row("5", '5', KeyAction::LetThrough);
    row("9", '9', KeyAction::LetThrough);
    row("line feed", 10, KeyAction::Discard);
    row("nul", 0, KeyAction::Discard);
    row("blank", ' ', KeyAction::Discard);
    // The slash is code 47 and the digits are 48 to 57, so the accepted characters form one run.
    // Period, 46, and colon, 58, test both its edges.
    row("period, just below slash", '.', KeyAction::Discard);
    row("colon, just above 9", ':', KeyAction::Discard);
    row("plus", '+', KeyAction::Discard);
    row("minus", '-', KeyAction::Discard);
    row("comma", ',', KeyAction::Discard);
    row("dollar", '$', KeyAction::Discard);
    row("x", 'x', KeyAction::Discard);
    row("letter", 'a', KeyAction::Discard);
    row("delete character", 127, KeyAction::Discard);
    row("e acute", 0xE9, KeyAction::Discard);
    // A digit in Unicode but not one of '0' to '9', so it must not get into the box.
    row("Arabic-Indic eight", 0x0668, KeyAction::Discard);
    // 269 has 13 as its low byte. A filter that narrowed the code to 8 bits would take it for
    // Enter.
    row("carriage return plus 256", 13 + 256, KeyAction::Discard);
}

void TestAnswerJudging::characterFilter()
{
    QFETCH(int, code);
    QFETCH(int, action);
    QCOMPARE(int(filterAnswerKey(code)), action);
}

QTEST_APPLESS_MAIN(TestAnswerJudging)
#include "tst_answerjudging.moc"
