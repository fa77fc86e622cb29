/*
 * Filters the characters typed into a cell and turns a stored value into the text the grid shows.
 * Grid_KeyPress reads the rules of the current line from Linhas_Ficha, weighs the character
 * against the editor's text, caret and selection, and gives back the character, a replacement or
 * 0. Where a branch has written the editor itself it returns 0, so that the typed character is not
 * added a second time. Grid_FormatText needs neither editor nor Grade: it works on the line,
 * column and value it is handed and writes defaults back to Matriz_Valores.
 */
#include "Config_Grid_Edicao.h"

#include "foundation/Cadeia.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/KeyCodes.h"
#include "platform/MessageService.h"
#include "sheets/model/Config_Fichas.h"

#include <algorithm>

namespace Config_Grid {

namespace {

using namespace Config_Fichas;

constexpr int Sim = MessageService::vbYes;
// Yes and No, No the default, question icon.
constexpr int Estilo_Pergunta_Sinal = 292;

// A mask of exactly ten or thirty character places makes a text cell.
bool Mascara_Texto(const QString &mascara)
{
    // Both conditions must hold: a ten-place mask with a dot or slash in it is no text cell here,
    // nor is a run of "@" of another length.
    return (mascara.size() == 10 || mascara.size() == 30)
        && std::all_of(mascara.begin(), mascara.end(), [](QChar c) { return c == u'@'; });
}

// A formatted text that is no number at all (a lone sign or separator).
bool Formatacao_Malformada(const QString &texto)
{
    return texto.startsWith(u'.') || texto.startsWith(u"-.") || texto.startsWith(u"-,") || texto == u"-"
        || texto == u",";
}

// The value column of a grid column for the character filter: read from the
// sheet's definition, which tells whether the sheet has a second or third
// value column at all.
int Coluna_Valor_Definicao(int coluna)
{
    // On three-value sheets the remainder picks the value column: grid columns 2, 3, 4 leave 2, 0,
    // 1 and give values 1, 2, 3. The added 3 keeps the index from going negative.
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    if (d.Nu_Ult_Lin_Util_col3 != 0) {
        static constexpr int porResto[3] = {2, 3, 1};
        return porResto[((coluna % 3) + 3) % 3];
    }
    if (d.Nu_Ult_Lin_Util_col2 != 0)
        return coluna % 2 != 0 ? 2 : 1;
    return 1;
}

// The entry rules of one cell. captacao decides whether it takes characters, tipoValor whether it
// takes a minus: below 2 no, 2 and 3 after a question, above 3 at once.
struct Celula
{
    int captacao = 0;
    int tipoValor = 0;
    // Places before the decimal comma; a minus sign uses one of them too.
    int inteiros = 0;
    int decimais = 0;
    bool texto = false;
};

// The line must have been checked against Linhas_Ficha. A definition text that is no number reads
// as 0, and a captacao of 0 closes the cell.
Celula Le_Celula(int linha, int colunaValor)
{
    const auto &l = VarPublica::Linhas_Ficha.at(linha);
    Celula c;
    c.captacao = l[Col_Linha::Captacao(colunaValor)].trimmed().toInt();
    c.tipoValor = l[Col_Linha::Tipo_Valor(colunaValor)].trimmed().toInt();
    const int comprimento = l[Col_Linha::Comprimento(colunaValor)].toInt();
    c.decimais = l[Col_Linha::Decimais(colunaValor)].toInt();
    // The length counts the comma: 15 places with 2 decimals leave 12 before it.
    c.inteiros = c.decimais > 0 ? comprimento - c.decimais - 1 : comprimento;
    c.texto = Mascara_Texto(l[Col_Linha::Mascara_Valor(colunaValor)]);
    return c;
}

// Digits, comma, dot and hyphen are left out because Grid_KeyPress has a branch of its own for
// them.
bool Letra_Ou_Pontuacao_Texto(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ' || c == u'(' || c == u')' || c == u'/'
        || c == u':' || c == u';';
}

// "-" in a cell that takes a negative value after a confirmation.
int Pergunta_Sinal(Grade &grade, int tipoValor)
{
    if (User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"2"
        && VarPublica::Valores_Por_Periodo > 1)
        Atualiza_Titulo_Periodo(grade);
    VarPublica::Mensagens_Ativas = -1;
    const int resposta =
        Geral::Exibe_Mensagem(tipoValor == 2 ? QStringLiteral("001410") : QStringLiteral("001390"), Estilo_Pergunta_Sinal);
    grade.focaGrade();
    // The sign replaces what the cell held and the caret goes behind it; on No the cell stays as
    // it was. Either way the typed "-" is used up, hence the 0.
    if (resposta == Sim)
        grade.abreEditor(QStringLiteral("-"), 1);
    return 0;
}

}

int Grid_KeyPress(int caractere, Grade &grade)
{
    if (!grade.temLinhaCorrente())
        return caractere;
    const int linha = grade.linha();
    if (linha < 0 || linha >= VarPublica::Linhas_Ficha.size())
        return 0;
    // Tested before the range check, which would drop these codes for being below 32, and before
    // the line's definition, so they pass in cells that take no characters as well.
    if (caractere == KeyCodes::VK_Return || caractere == KeyCodes::VK_Back || caractere == KeyCodes::VK_Escape)
        return caractere;
    // Beyond "z": no accented letter, no symbol of the upper half of the code page.
    if (caractere < 32 || caractere > 122)
        return 0;

    const Celula celula = Le_Celula(linha, Coluna_Valor_Definicao(grade.coluna()));
    // Totals, headings, lines that do not apply and carried lines take nothing.
    if (celula.captacao == 0 || celula.captacao == 2 || celula.captacao >= 5) {
        // Whatever an open editor held is dropped here, not committed.
        grade.fechaEditor();
        return 0;
    }

    const bool ativo = grade.editorAtivo();
    QString texto = grade.textoEditor();
    int cursor = grade.posicaoCursor();
    const int selecao = grade.tamanhoSelecao();
    // Grouping dots are dropped from what is being typed; a text wholly
    // selected stays so, for the character to replace it.
    if (ativo && texto.contains(u'.')) {
        // Noted before the dots go, since afterwards the old selection length no longer matches
        // the text.
        const bool tudo = selecao > 0 && selecao == texto.size();
        const int antes = Cadeia::Conta_Pontos(texto, cursor);
        Cadeia::Remove_Caracter(texto, QStringLiteral("."));
        texto = texto.trimmed();
        // The caret moves back by the dots in front of it: in "1.234.567" at 5 there is one, so it
        // lands at 4 in "1234567". The clamp covers text shortened by trimming.
        cursor = std::clamp(cursor - antes, 0, int(texto.size()));
        grade.defineTextoEditor(texto, cursor);
        if (tudo)
            grade.selecionaTextoEditor();
    }

    const bool cheia = texto.size() >= celula.inteiros;
    // A full cell still takes a character that replaces a selection. With the editor closed the
    // caret is 0, so the character starts a new text and the old length does not count.
    const bool recusaCheia = cheia && selecao == 0 && (cursor > 0 || ativo);
    const bool livre = selecao > 0 || !ativo;
    const char16_t c = char16_t(caractere);

    if (Letra_Ou_Pontuacao_Texto(c))
        return celula.texto && !recusaCheia ? caractere : 0;

    if (c == u',') {
        if (celula.decimais == 0)
            return 0;
        // The caret is also 0 while the editor is closed, so a comma typed onto a stored value
        // starts over at "0,".
        if (cursor == 0) {
            grade.abreEditor(QStringLiteral("0,"), 2);
            return 0;
        }
        if (texto.contains(u','))
            return 0;
        // A comma right after the sign gets its zero, which avoids a text beginning "-,".
        if (texto == u"-") {
            grade.abreEditor(QStringLiteral("-0,"), 3);
            return 0;
        }
        return caractere;
    }

    if (c == u'.') {
        if (celula.texto)
            return recusaCheia ? 0 : caractere;
        if (celula.decimais == 0)
            return 0;
        if (cursor == 0) {
            grade.abreEditor(QStringLiteral("0,"), 2);
            return 0;
        }
        if (texto.contains(u',') || texto == u"-")
            return 0;
        // In a number cell the dot serves as the decimal comma, under nearly the same conditions
        // as the comma above.
        return u',';
    }

    if (c == u'-') {
        if (celula.texto && recusaCheia)
            return 0;
        if (celula.tipoValor < 2)
            return 0;
        // Greater-or-equal, because the selection was measured before the dots were removed:
        // "1.234" wholly selected counts 5 against the 4 characters left.
        const bool todoSelecionado = selecao >= texto.size();
        // In an open editor the sign goes in front and just once, unless the whole text is being
        // replaced.
        if (ativo && !todoSelecionado && (texto.contains(u'-') || cursor != 0))
            return 0;
        if (celula.tipoValor <= 3)
            return Pergunta_Sinal(grade, celula.tipoValor);
        return caractere;
    }

    if (c >= u'0' && c <= u'9') {
        // No digit in front of the sign.
        if (celula.tipoValor >= 2 && texto.startsWith(u'-') && cursor == 0 && selecao == 0 && ativo)
            return 0;
        if (celula.decimais > 0) {
            // One-based position of the comma, 0 when there is none; a caret at or past this value
            // stands behind the comma.
            const int virgula = int(texto.indexOf(u',')) + 1;
            if (virgula > 0) {
                const int antesVirgula = virgula - 1;
                const bool depoisVirgula = cursor >= virgula;
                // True when the decimals are filled: "123,45" with 2 decimals has 6 - 2 = 4, the
                // comma's position. Behind the comma a digit then needs a selection or a closed
                // editor; before it, a free integer place will do.
                if (texto.trimmed().size() - celula.decimais == virgula) {
                    if (depoisVirgula)
                        return livre ? caractere : 0;
                    return antesVirgula != celula.inteiros || livre ? caractere : 0;
                }
                // Decimals are still missing, so a digit behind the comma is taken whatever the
                // integer part holds.
                return depoisVirgula || antesVirgula != celula.inteiros || livre ? caractere : 0;
            }
        }
        // Without a comma just the integer places count, so with 12 of them a thirteenth digit
        // waits for the comma.
        return recusaCheia ? 0 : caractere;
    }
    return 0;
}

void Grid_FormatText(int tipoFormulario, int coluna, QString &valor, int linha)
{
    // Returning early leaves the value as it came in, for the description and symbol columns too.
    if (VarPublica::Dialogo_Modal_Aberto != 0 || linha < 0 || linha >= VarPublica::Linhas_Ficha.size() || coluna < 2)
        return;
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    int colunaValor = 1;
    int ultima = d.Nu_Ult_Col_Captacaocol1;
    switch (tipoFormulario) {
    case 2:
        colunaValor = coluna % 2 != 0 ? 2 : 1;
        ultima = d.Nu_Ult_Col_Captacaocol2;
        break;
    case 3:
        colunaValor = Obtem_Decendio_Coluna(coluna);
        ultima = d.Nu_Ult_Col_Captacaocol3;
        break;
    default: break;
    }
    // Columns past the last one of this form's value column are not formatted and get no default.
    if (coluna > ultima || colunaValor < 1)
        return;

    const auto &l = VarPublica::Linhas_Ficha.at(linha);
    const int captacao = l[Col_Linha::Captacao(colunaValor)].trimmed().toInt();
    const QString &mascara = l[Col_Linha::Mascara_Valor(colunaValor)];
    const QString aparado = valor.trimmed();

    // A lone "-" counts as blank. Captacao 5 is kept out so that no default is stored for it.
    if ((aparado.isEmpty() || aparado == u"-") && captacao != 5) {
        // The order matters: a date mask is recognised before captacao 6 and before the "@" test,
        // which takes masks of other lengths than Mascara_Texto does.
        if (Mascara::E_Data(mascara))
            valor = QStringLiteral(" ");
        else if (captacao == 6)
            valor.clear();
        else if (mascara.startsWith(u'@'))
            valor = QStringLiteral(" ");
        else
            valor = QStringLiteral("0");
        if (linha < VarPublica::Matriz_Valores.size() && coluna < VarPublica::Matriz_Valores[linha].size())
            VarPublica::Matriz_Valores[linha][coluna] = valor;
    } else if (captacao == 5) {
        valor.clear();
    }
    // Also hides a value that was not blank; in that case Matriz_Valores keeps it.
    if (captacao == 6) {
        valor.clear();
        return;
    }
    const QString formatado = Mascara::formata(valor, mascara).trimmed();
    if (!Formatacao_Malformada(formatado)) {
        valor = formatado;
        return;
    }
    // The malformed result is replaced by a formatted zero, or by the formatted empty text for
    // this one mask. The fallback carries a leading blank, which the normal path trims off.
    const bool cnpj = mascara.startsWith(u"@@.@@@.@@@");
    valor = u' ' + Mascara::formata(cnpj ? QString() : QStringLiteral("0"), mascara).trimmed();
}

}
