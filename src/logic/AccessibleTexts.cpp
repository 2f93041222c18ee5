// See AccessibleTexts.h.
#include "logic/AccessibleTexts.h"

#include <array>

namespace tavolim {

std::string DescricaoDaCarinha(int face)
{
    // Indexed by face number, so the order of the entries is fixed. Slot 0 only keeps the
    // numbering from shifting by one.
    static const std::array<const char *, 16> descricoes = {
        "",
        "Carinha muito contente fazendo sinal de positivo",
        "Carinha sorridente batendo palmas",
        "Carinha com um sorrisão balançando a cabeça",
        "Carinha desconfiada olhando para os lados",
        "Carinha triste de olhos fechados",
        "Carinha preocupada suando",
        "Carinha com sono bocejando",
        "Carinha lambendo um pirulito",
        "Carinha de óculos digitando no teclado",
        "Carinha lendo um livro",
        "Carinha batendo a mão na testa",
        "Carinha sorridente pulando como uma bola",
        "Carinha sorridente dançando de tênis",
        "Carinha de boné batendo continência",
        "Carinha acenando tchau",
    };
    // The range is tested before the table is read, so 0, a negative number or 16 gives an empty
    // text instead of an access outside the array.
    return face >= 1 && face <= 15 ? descricoes[face] : "";
}

std::string DescricaoDaFigura(int etapa, int n, int p)
{
    switch (etapa) {
    case 1:
        return "Figura dividida em partes iguais, algumas pintadas";
    case 2:
        return "Figura dividida em " + std::to_string(n) + " partes iguais, algumas pintadas";
    case 3:
        // Only exactly one painted part takes the singular: n = 8, p = 1 ends in "8 partes iguais,
        // 1 pintada", while p = 0 or 3 takes "pintadas".
        return "Figura dividida em " + std::to_string(n) + " partes iguais, " + std::to_string(p) +
               (p == 1 ? " pintada" : " pintadas");
    // An unknown stage gets a text without numbers, so it cannot reveal an answer.
    default:
        return "Figura";
    }
}

std::string DicaDoComeco()
{
    return "Escreva a resposta e aperte Enter. Para ouvir as partes da figura, use as setas "
           "para baixo e para cima.";
}

std::string DicaDoSom()
{
    // The shortcut is spelled out in the sentence, so it must change along with the key.
    return "Para desligar ou ligar o som, aperte Control S.";
}

std::string EstadoDoSom(bool ligado)
{
    return ligado ? "Som ligado." : "Som desligado.";
}

} // namespace tavolim
