// The spoken forms of the dialogue's texts: what a screen reader is given to
// say, so that it reads the sentence rather than its punctuation.
#include "logic/Frases.h"
#include "logic/SpokenForm.h"

#include <QtTest>

using namespace tavolim;

namespace {

// Checks spokenForm(), which rewrites a text so that a screen reader says it as a sentence. One
// table runs it over the dialogue's own texts, where marks and blanks are reduced; the other gives
// it short strings, mostly fractions, which become words when they are plain enough. Both tests
// compare through this helper, which turns the UTF-8 result into a QString.
QString said(std::string_view text)
{
    return QString::fromStdString(spokenForm(text));
}

} // namespace

class TestSpokenForm : public QObject
{
    Q_OBJECT

private slots:
    void dialogueTexts_data()
    {
        QTest::addColumn<int>("frase");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("question, as written")
            << int(FrasePerguntaPartes)
            << "A figura ao lado está dividida em quantas partes iguais?";
        // The two blanks of the written text become one.
        QTest::newRow("double blank") << int(FraseAcertouPartes) << "Muito bem! Você acertou.";
        QTest::newRow("!!! is one mark") << int(FraseAcertouFracao) << "Acertou! Continue assim.";
        QTest::newRow("!! and !!!!") << int(FraseAcertouPintadas) << "Isso mesmo! Acertou!";
        // Three dots become a single period, so the sentence ends there.
        QTest::newRow("... is a pause")
            << int(FraseErrouPintadas) << "Veja com calma. Tente novamente!";
        // Only repeated marks are reduced. The repeated letters stay, so the drawn-out word is
        // still heard.
        QTest::newRow("long vowel kept, ... a pause")
            << int(FraseQuasePartes) << "Quaaaase acertou. Tente novamente!";
        // Three changes in one text: the quotes go, the slash between x and y becomes "barra", and
        // the blank at the end is dropped.
        QTest::newRow("quoted x / y, trailing blank")
            << int(FraseErrouFracao)
            << "Veja com calma! A resposta tem o formato x barra y. Tente novamente!";
        QTest::newRow("... mid-sentence")
            << int(FraseRapidoDemais)
            << "Calma! Você está indo rápido demais. Conte devagar e tente novamente!";
    }
    void dialogueTexts()
    {
        QFETCH(int, frase);
        QFETCH(QString, spoken);
        QCOMPARE(said(Frases[static_cast<std::size_t>(frase)]), spoken);
    }

    void fractions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        // The upper number stays in digits and the lower one becomes the name of the part, here
        // "oitavos" for 8.
        QTest::newRow("shown answer") << "A resposta é 3/8"
                                      << "A resposta é 3 oitavos";
        QTest::newRow("one half") << "1/2"
                                  << "1 meio";
        QTest::newRow("halves") << "2/2"
                                << "2 meios";
        // The upper number decides singular or plural: 1 gives "terço", while 7/10 below gives
        // "décimos".
        QTest::newRow("one third, singular") << "1/3"
                                             << "1 terço";
        QTest::newRow("tenths") << "7/10"
                                << "7 décimos";
        // From eleven on the name is the number followed by "avos", which stays the same even
        // after 1.
        QTest::newRow("elevenths: avos") << "1/11"
                                         << "1 onze avos";
        QTest::newRow("twelfths: avos") << "12/12"
                                        << "12 doze avos";
        // The names end at twelve, so 15 stays in digits before "avos".
        QTest::newRow("beyond twelve: digits") << "2/15"
                                               << "2 15 avos";
        // The period ends the sentence and must not keep 5/6 from being read as a fraction.
        QTest::newRow("sentence end after it") << "A resposta é 5/6."
                                               << "A resposta é 5 sextos.";
        // A lower number of 1 names no part, so the slash is spoken instead.
        QTest::newRow("no part: a slash") << "3/1"
                                          << "3 barra 1";
        // The numbers keep their digits as written, so the leading zero is heard too.
        QTest::newRow("leading zero: a slash") << "03/8"
                                               << "03 barra 8";
        // With a second slash this is no fraction. Without that check "1/2" would be said as "1
        // meio" and the rest left over.
        QTest::newRow("three numbers: slashes") << "1/2/3"
                                                << "1 barra 2 barra 3";
        QTest::newRow("slash alone") << "/8"
                                     << "barra 8";
        // The single ellipsis character is treated like three dots.
        QTest::newRow("ellipsis character") << "Quase\u2026 certo"
                                            << "Quase. certo";
        QTest::newRow("semicolon: a comma") << "Tela de abertura; some sozinha"
                                            << "Tela de abertura, some sozinha";
        QTest::newRow("blanks at the ends") << "  Oi  "
                                            << "Oi";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fractions()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(said(text.toStdString()), spoken);
    }
};

QTEST_APPLESS_MAIN(TestSpokenForm)
#include "tst_spokenform.moc"
