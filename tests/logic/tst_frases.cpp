// The dialogue's fixed texts and the questions and answers built from them.
#include "logic/Frases.h"

#include <QTest>

using namespace tavolim;

namespace {

// Checks the wording of the dialogue, first the fixed texts by index and then the sentences built
// around numbers. The composed rows call the building functions while the table is being filled,
// so composedTexts() only compares two finished strings. The same drawings, mostly 8 parts with 3
// painted, go through the functions so that number order and plural can be compared between rows.
// This helper decodes UTF-8, so lengths count characters and not bytes.
QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The marker keeps a missing answer apart from an empty one, and shows up readably when a
// comparison fails.
QString textOrNothing(const std::optional<std::string> &utf8)
{
    return utf8 ? text(*utf8) : QStringLiteral("<nothing>");
}

} // namespace

class TestFrases : public QObject
{
    Q_OBJECT

private slots:
    void fixedTexts_data();
    void fixedTexts();
    void composedTexts_data();
    void composedTexts();
    void shownAnswerOutsideTheStages();
    void wordingDraws();
};

void TestFrases::fixedTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    // The length is given beside the text so that a lost or doubled blank, hard to see in the
    // literal, also shows up as a wrong number. An accented letter counts as one.
    const auto row = [](const char *name, Frase index, int length, const char *utf8) {
        QTest::newRow(name) << int(index) << length << QString::fromUtf8(utf8);
    };
    row("FrasePerguntaPartes", FrasePerguntaPartes, 56,
        "A figura ao lado está dividida em quantas partes iguais?");
    // Two blanks follow the first sentence and are part of the text; the length 25 includes both.
    row("FraseAcertouPartes", FraseAcertouPartes, 25, "Muito bem!  Você acertou.");
    row("FraseAcertouFracao", FraseAcertouFracao, 27, "Acertou!!!  Continue assim.");
    row("FraseAcertouPintadas", FraseAcertouPintadas, 25, "Isso mesmo!!  Acertou!!!!");
    row("FraseErrouPintadas", FraseErrouPintadas, 34, "Veja com calma... Tente novamente!");
    row("FraseErrouPartes", FraseErrouPartes, 33, "Conte devagar... Tente novamente!");
    row("FraseQuasePartes", FraseQuasePartes, 36, "Quaaaase acertou... Tente novamente!");
    // The blank at the end belongs to the text, because a number is put right after it. The
    // fragments below carry their blanks for the same reason.
    row("FrasePintadasInicio", FrasePintadasInicio, 7, "Dessas ");
    row("FrasePintadasFim", FrasePintadasFim, 39, " partes iguais, quantas estão pintadas?");
    row("FraseVoceTem", FraseVoceTem, 9, "Você tem ");
    row("FrasePedacosE", FrasePedacosE, 12, " pedaços, e ");
    row("FraseDelesPlural", FraseDelesPlural, 68,
        " deles estão pintados. Qual a fração que representa a parte pintada?");
    row("FraseDelesSingular", FraseDelesSingular, 66,
        " deles está pintado. Qual a fração que representa a parte pintada?");
    // The blank at the end is counted in the 67 characters, although nothing follows it.
    row("FraseErrouFracao", FraseErrouFracao, 67,
        "Veja com calma! A resposta tem o formato \"x / y\". Tente novamente! ");
    row("FraseFracaoInvertida", FraseFracaoInvertida, 73,
        "Quase certo... O número de partes pintadas vem primeiro. Tente novamente!");
    row("FraseRapidoDemais", FraseRapidoDemais, 71,
        "Calma! Você está indo rápido demais... Conte devagar e tente novamente!");
    row("FraseAResposta", FraseAResposta, 13, "A resposta é ");
    row("FraseDas", FraseDas, 5, " das ");
    row("FrasePartesPlural", FrasePartesPlural, 69,
        " partes estão pintadas. Qual a fração que representa a parte pintada?");
    row("FraseParteSingular", FraseParteSingular, 67,
        " partes está pintada. Qual a fração que representa a parte pintada?");
    row("FraseDos", FraseDos, 4, "Dos ");
    row("FrasePedacosIguais", FrasePedacosIguais, 17, " pedaços iguais, ");
}

void TestFrases::fixedTexts()
{
    QFETCH(int, index);
    QFETCH(int, length);
    QFETCH(QString, expected);

    // A failed QVERIFY returns from the test, so a bad index never reaches the lookup below.
    QVERIFY(index >= 0 && index < FraseCount);
    const QString actual = text(Frases[index]);
    QCOMPARE(actual.size(), length);
    QCOMPARE(actual, expected);
    // The texts were written for a single-byte Latin code page; keep them within it.
    for (QChar c : actual)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x100, qPrintable(actual));
}

void TestFrases::composedTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const std::string &actual, const char *expected) {
        QTest::newRow(name) << text(actual) << QString::fromUtf8(expected);
    };
    // The number stands between two fixed fragments: "Dessas ", then 8, then " partes iguais,
    // quantas estão pintadas?".
    row("painted question N=8", paintedQuestion(8),
        "Dessas 8 partes iguais, quantas estão pintadas?");
    row("painted question N=10", paintedQuestion(10),
        "Dessas 10 partes iguais, quantas estão pintadas?");
    // The arguments are parts first, then painted, in every wording: 8 and 3 give "8 pedaços, e 3
    // deles".
    row("wording 1 N=8 P=3", fractionQuestion(Wording::VoceTem, 8, 3),
        "Você tem 8 pedaços, e 3 deles estão pintados. Qual a fração que representa a parte "
        "pintada?");
    // This wording says the painted count first, so 3 comes before 8 although the arguments keep
    // their order.
    row("wording 2 N=8 P=3", fractionQuestion(Wording::Das, 8, 3),
        "3 das 8 partes estão pintadas. Qual a fração que representa a parte pintada?");
    row("wording 3 N=8 P=3", fractionQuestion(Wording::Dos, 8, 3),
        "Dos 8 pedaços iguais, 3 deles estão pintados. Qual a fração que representa a parte "
        "pintada?");
    // One painted part switches the verb and the participle to the singular, "está pintado". The 4
    // pieces stay plural.
    row("wording 1 N=4 P=1", fractionQuestion(Wording::VoceTem, 4, 1),
        "Você tem 4 pedaços, e 1 deles está pintado. Qual a fração que representa a parte "
        "pintada?");
    row("wording 2 N=4 P=1", fractionQuestion(Wording::Das, 4, 1),
        "1 das 4 partes está pintada. Qual a fração que representa a parte pintada?");
    row("wording 3 N=4 P=1", fractionQuestion(Wording::Dos, 4, 1),
        "Dos 4 pedaços iguais, 1 deles está pintado. Qual a fração que representa a parte "
        "pintada?");
    // Only the painted count picks the singular; the 10 parts have no say in it.
    row("wording 2 N=10 P=1", fractionQuestion(Wording::Das, 10, 1),
        "1 das 10 partes está pintada. Qual a fração que representa a parte pintada?");
    // A fully painted figure gets no special wording: 12 of 12 is said like any other plural.
    row("wording 1 N=12 P=12", fractionQuestion(Wording::VoceTem, 12, 12),
        "Você tem 12 pedaços, e 12 deles estão pintados. Qual a fração que representa a parte "
        "pintada?");
    // Takes parts, then painted, but writes painted first: (8, 3) becomes 3/8.
    // upsideDownFraction() takes the same order and gives 8/3.
    row("expected fraction N=8 P=3", expectedFraction(8, 3), "3/8");
    row("expected fraction N=10 P=1", expectedFraction(10, 1), "1/10");
    row("upside down N=8 P=3", upsideDownFraction(8, 3), "8/3");
    row("upside down N=10 P=1", upsideDownFraction(10, 1), "10/1");
    // The stage picks what is shown: the parts at 1, the painted count at 2, the fraction at 3. If
    // no answer came back, the "?" would make the row fail instead of an empty optional being
    // read.
    row("shown answer stage 1 N=8", shownAnswer(1, 8, 3).value_or("?"), "A resposta é 8");
    row("shown answer stage 2 P=3", shownAnswer(2, 8, 3).value_or("?"), "A resposta é 3");
    row("shown answer stage 3 N=8 P=3", shownAnswer(3, 8, 3).value_or("?"), "A resposta é 3/8");
    row("shown answer stage 1 N=10", shownAnswer(1, 10, 1).value_or("?"), "A resposta é 10");
}

void TestFrases::composedTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestFrases::shownAnswerOutsideTheStages()
{
    // 0 and 4 lie just outside the three stages, and the result must be missing, not an empty
    // sentence.
    QCOMPARE(textOrNothing(shownAnswer(0, 8, 3)), QStringLiteral("<nothing>"));
    QCOMPARE(textOrNothing(shownAnswer(4, 8, 3)), QStringLiteral("<nothing>"));
}

void TestFrases::wordingDraws()
{
    // The draw counts from 0, so the wordings numbered 1 to 3 in the row names above belong to
    // draws 0 to 2.
    QCOMPARE(wordingForDraw(0), Wording::VoceTem);
    QCOMPARE(wordingForDraw(1), Wording::Das);
    QCOMPARE(wordingForDraw(2), Wording::Dos);
}

QTEST_APPLESS_MAIN(TestFrases)
#include "tst_frases.moc"
