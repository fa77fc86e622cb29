/*
 * Decides, for a grid column and its month or quarter, which lines of a sheet are typed, computed,
 * transported or closed, from the answers of the open declaration. Aplica_Regras_Ficha sends a
 * sheet code to its rule, and the rule changes lines through Altera_Captacao_Linha and
 * Desabilita_Linha, then recalculates unless told not to. The work is done on shared state in
 * VarPublica: the lines, their lists by value column, the value matrix and the mark of the last
 * column ruled. That mark must be set to 99 before a rule can run again for the same column.
 * Mascaras_Valor_Colunas runs the rules only to read the masks they give, and puts the state back
 * through Estado_Linhas.
 */
#include "Config_Fichas.h"
#include "Config_Fichas_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace Config_Fichas {

namespace {

using Linha = std::array<QString, 31>;

// The row of an item the sheet carries; -1 when it has none.
int Linha_Do_Item(int item)
{
    const QList<int> &porItem = VarPublica::Linha_Por_Item;
    if (item < 1 || item >= porItem.size())
        return -1;
    const int r = porItem[item];
    // The index is checked against the line itself: an entry that points past the lines, or at a
    // line now holding another item, counts as absent, so that no caller changes the wrong line.
    if (r < 0 || r >= VarPublica::Linhas_Ficha.size() || VarPublica::Linhas_Ficha[r][Col_Linha::Item].toInt() != item)
        return -1;
    return r;
}

QString Texto_Tabela(const QStringList &tabela, int codigo)
{
    // A code outside the table gives an empty text instead of an index out of range.
    return codigo >= 0 && codigo < tabela.size() ? tabela[codigo] : QString();
}

// The symbol a line shows for its capture code: none for typed and fixed
// lines, "=" for totals, "T" for transported and "C" for computed ones.
int Simbolo_Captacao(int captacao)
{
    switch (captacao) {
    case 2: return 1;
    case 4: return 2;
    case 3: return 3;
    default: return 0;
    }
}

// The lists of a value column as a code moves from one capture to another.
// False for a change they do not provide for.
bool Ajusta_Listas(int r, int k, int antiga, int nova)
{
    QList<int> &digitadas = Linhas_Lista(Lista::Digitadas, k);
    QList<int> &bloqueadas = Linhas_Lista(Lista::Bloqueadas, k);
    QList<int> &editaveis = Linhas_Lista(Lista::Calculadas_Editaveis, k);
    QList<int> &total = Linhas_Lista(Lista::Total, k);
    QList<int> &transporte = Linhas_Lista(Lista::Transporte, k);
    QList<int> &formula = Linhas_Lista(Lista::Formula, k);

    // The key is the old code times ten plus the new one: from 2 to 4 gives 24. The moves keep one
    // membership for each code: 1 is in digitadas; 2 in bloqueadas, total and formula; 3 in
    // editaveis and formula; 4 in editaveis and transporte; 6 in bloqueadas alone. So 24 leaves
    // bloqueadas, total and formula for editaveis and transporte. A new case must keep this table,
    // or a later change will start from the wrong lists.
    switch (antiga * 10 + nova) {
    case 12: Move_Linha_Lista(digitadas, bloqueadas, r); Inclui_Linha_Lista(total, r); Inclui_Linha_Lista(formula, r); break;
    case 13: Move_Linha_Lista(digitadas, editaveis, r); Inclui_Linha_Lista(formula, r); break;
    case 14: Move_Linha_Lista(digitadas, editaveis, r); Inclui_Linha_Lista(transporte, r); break;
    case 21: Move_Linha_Lista(bloqueadas, digitadas, r); Retira_Linha_Lista(total, r); Retira_Linha_Lista(formula, r); break;
    case 23: Move_Linha_Lista(bloqueadas, editaveis, r); Retira_Linha_Lista(total, r); break;
    case 24:
        Move_Linha_Lista(bloqueadas, editaveis, r);
        Retira_Linha_Lista(total, r);
        Retira_Linha_Lista(formula, r);
        Inclui_Linha_Lista(transporte, r);
        break;
    case 31: Move_Linha_Lista(editaveis, digitadas, r); Retira_Linha_Lista(formula, r); break;
    case 32: Move_Linha_Lista(editaveis, bloqueadas, r); Inclui_Linha_Lista(total, r); break;
    case 34: Retira_Linha_Lista(formula, r); Inclui_Linha_Lista(transporte, r); break;
    case 41: Move_Linha_Lista(editaveis, digitadas, r); Retira_Linha_Lista(transporte, r); break;
    case 42:
        Move_Linha_Lista(editaveis, bloqueadas, r);
        Retira_Linha_Lista(transporte, r);
        Inclui_Linha_Lista(total, r);
        Inclui_Linha_Lista(formula, r);
        break;
    case 43: Retira_Linha_Lista(transporte, r); Inclui_Linha_Lista(formula, r); break;
    case 61: Move_Linha_Lista(bloqueadas, digitadas, r); break;
    case 62: Inclui_Linha_Lista(total, r); Inclui_Linha_Lista(formula, r); break;
    case 63: Move_Linha_Lista(bloqueadas, editaveis, r); Inclui_Linha_Lista(formula, r); break;
    case 64: Move_Linha_Lista(bloqueadas, editaveis, r); Inclui_Linha_Lista(transporte, r); break;
    default: return false;
    }
    return true;
}

QChar Caractere(const QString &texto, int posicao)
{
    // Positions count from 1, as quarters do: in "1411" position 2 gives "4". Position 0 or 5
    // gives a blank, which equals none of the codes the rules test for.
    return posicao >= 1 && posicao <= texto.size() ? texto[posicao - 1] : QChar(u' ');
}

// The assessment of a quarter of real profit: "1" real profit, "4" a quarter
// of another kind that the real profit of its neighbour follows.
QChar Apuracao(int trimestre)
{
    return Caractere(User_Types_Public::Declaracao_Corrente.In_Trimestres_Apuracao_IR_CSLL, trimestre);
}

bool Normal()
{
    return Campo(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao) == u"0";
}

// A typed line: capture 1, no formulas, mask 1 and value kind 1 unless given.
void Digitada(int item, int coluna, int colunaValor = 1, int tipoValor = 1)
{
    // The empty total and transport texts also erase a formula the line had under another capture.
    Altera_Captacao_Linha(1, item, coluna, QString(), QString(), colunaValor, 1, tipoValor);
}

// Protocol of every rule: once per grid column, unless reset to 99.
bool Inicia_Regra(int coluna)
{
    // Only the last column is remembered: calls for columns 5, 5 and 6 run, skip and run, and a
    // return to 5 then runs again. The mark is set before the rule looks at its conditions, so a
    // rule that returns early has still used its turn.
    if (VarPublica::Ultima_Coluna_Regras == coluna)
        return false;
    VarPublica::Ultima_Coluna_Regras = static_cast<short>(coluna);
    return true;
}

void Recalcula_Coluna(const QString &ficha, int coluna, bool semRecalculo)
{
    if (!semRecalculo)
        Calculo_Generico::Calcula_Totais_Coluna(ficha, coluna);
}

}

void Move_Linha_Lista(QList<int> &origem, QList<int> &destino, int linha)
{
    // Added before it is removed, so the row is at no moment missing from both lists. It enters
    // the destination even when the origin did not hold it.
    Inclui_Linha_Lista(destino, linha);
    Retira_Linha_Lista(origem, linha);
}

// Gives a line its capture, masks and formulas for one value column, and moves its row between the
// lists to match. An item the sheet does not carry is ignored, so rules may name items without
// checking for them first.
void Altera_Captacao_Linha(int captacao, int item, int coluna, const QString &total, const QString &transporte,
                           int colunaValor, int mascara, int tipoValor)
{
    const int r = Linha_Do_Item(item);
    if (r < 0)
        return;
    const int k = colunaValor == 1 ? 1 : 2;
    Linha &l = VarPublica::Linhas_Ficha[r];
    // Read before the new code is stored below, since the move between lists depends on both. A
    // blank text reads as 0, which has no case in Ajusta_Listas.
    const int antiga = l[Col_Linha::Captacao(k)].trimmed().toInt();

    // The symbol belongs to the whole line, not to a value column: on a sheet with two of them,
    // the last call decides what is shown.
    l[Col_Linha::Simbolo] = Texto_Tabela(VarPublica::Tabela_Simbolos, Simbolo_Captacao(captacao));
    l[Col_Linha::Tipo_Valor(k)] = QString::number(tipoValor);
    l[Col_Linha::Mascara_Valor(k)] = Texto_Tabela(VarPublica::Tabela_Mascaras, mascara);
    l[Col_Linha::Mascara_Entrada(k)] = Texto_Tabela(VarPublica::Tabela_Mascaras, mascara);
    // The reduced mask, the length and the decimals are derived from the mask just set, so they
    // have to be refreshed with it.
    const Mascara_Analisada m = Analisa_Mascara(l[Col_Linha::Mascara_Valor(k)]);
    l[Col_Linha::Mascara_Reduzida(k)] = m.reduzida;
    l[Col_Linha::Comprimento(k)] = QString::number(m.comprimento);
    l[Col_Linha::Decimais(k)] = QString::number(m.decimais);
    l[Col_Linha::Total(k)] = total;
    l[Col_Linha::Transporte(k)] = transporte;
    if (r < VarPublica::Matriz_Valores.size()) {
        QStringList &celulas = VarPublica::Matriz_Valores[r];
        if (celulas.size() > 1)
            celulas[1] = l[Col_Linha::Simbolo];
        // Only an empty cell becomes "0", such as one of a line that was closed until now; a value
        // already there is kept.
        if (coluna >= 0 && coluna < celulas.size() && celulas[coluna].isEmpty())
            celulas[coluna] = QStringLiteral("0");
    }
    // An unchanged capture leaves the lists alone, but the masks, the value kind and the formulas
    // above have already been renewed.
    if (antiga == captacao)
        return;
    // Lines fixed by the dictionary (5) or transported without edit (7) keep their lists.
    if (antiga != 5 && antiga != 7 && !Ajusta_Listas(r, k, antiga, captacao))
        MessageService::show(QStringLiteral("Habilita Tipo ") + QString::number(captacao).rightJustified(2, u' '));
    l[Col_Linha::Captacao(k)] = QString::number(captacao);
}

void Aplica_Regras_Ficha_04A(const QString &ficha, int trimestre, int coluna, bool semRecalculo)
{
    if (!Inicia_Regra(coluna))
        return;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // Odd grid columns hold value column 2 with kind 1, even ones value column 1 with kind 4:
    // column 2 gives k = 1 and column 3 gives k = 2.
    const int k = coluna % 2 != 0 ? 2 : 1;
    const int tipoValor = k == 2 ? 1 : 4;
    const auto a = [](int q, char16_t c) { return Apuracao(q) == QChar(c); };

    // A quarter of real profit next to a quarter coded "4".
    bool vizinho = false;
    // The search reaches one quarter forward, but two back when the quarter between is itself "1".
    // With "1411", quarters 1 and 3 touch the "4", and quarter 4 reaches it through quarter 3.
    // With "4111", quarter 4 is too far and stays false.
    switch (trimestre) {
    case 1: vizinho = a(1, u'1') && a(2, u'4'); break;
    case 2: vizinho = a(2, u'1') && (a(1, u'4') || a(3, u'4')); break;
    case 3: vizinho = a(3, u'1') && (a(2, u'4') || a(4, u'4') || (a(1, u'4') && a(2, u'1'))); break;
    case 4: vizinho = a(4, u'1') && (a(3, u'4') || (a(2, u'4') && a(3, u'1'))); break;
    default: break;
    }
    const QString tributacao = Campo(d.In_Forma_Tributacao);
    const bool habilita =
        (tributacao == u"4" && Campo(d.In_Forma_Apuracao) == u"1") || (vizinho && tributacao == u"9");

    // Item 64 joins only when In_AtivRural is "1"; otherwise this rule neither opens nor closes
    // it.
    QList<int> itens{47};
    if (Campo(d.In_AtivRural) == u"1")
        itens << 64;
    for (int item : itens) {
        if (habilita)
            Digitada(item, coluna, k, tipoValor);
        else
            Desabilita_Linha(item, coluna, k);
    }
    Recalcula_Coluna(ficha, coluna, semRecalculo);
}

int Base_Calculo_Mes(int mes)
{
    // Months use indexes 1 to 12 of an array of 13. Any other month gives -1, which the rule of 11
    // and 16 takes as not being on a balance sheet.
    if (mes < 1 || mes > 12)
        return -1;
    return Leitura_Resposta::Escolha(VarPublica::Forma_Calculo_Mes[mes], Leitura_Resposta::Opcoes_Desde_Zero);
}

void Aplica_Regras_Ficha_11_16(const QString &ficha, int mes, int coluna, bool semRecalculo)
{
    // Tested before Inicia_Regra, so that a call for another sheet does not use up the column's
    // turn.
    if (ficha != u"11" && ficha != u"16")
        return;
    if (!Inicia_Regra(coluna))
        return;
    const bool balanco = Base_Calculo_Mes(mes) == 1;
    // indexOf counts from 0, hence the 1 added: "001100000000" gives 2 + 1 = 3, March. A mask with
    // no "1" gives 0, which matches no month from 1 to 12.
    const bool primeiro = mes == Banco::Obtem_Mascara_Meses_Ficha(ficha).indexOf(u'1') + 1;
    // A month after the first on a balance sheet accumulates the months before it.
    const auto acumula = [&](int item, const QString &regra) {
        // Only a declaration in situation "0" gets the computed value; in the others the user
        // types it.
        if (Normal())
            Altera_Captacao_Linha(3, item, coluna, regra, QString(), 1, 1, 1);
        else
            Digitada(item, coluna);
    };
    if (ficha == u"11") {
        if (!balanco) {
            Desabilita_Linha(7, coluna, 1);
            Desabilita_Linha(12, coluna, 1);
        } else {
            Digitada(12, coluna);
            // The first month has no earlier one to add, so item 7 is closed there even on a
            // balance sheet.
            if (primeiro)
                Desabilita_Linha(7, coluna, 1);
            else
                acumula(7, QStringLiteral("#F11   I07"));
        }
    } else if (balanco && !primeiro) {
        acumula(5, QStringLiteral("#F16   I05"));
    } else {
        Desabilita_Linha(5, coluna, 1);
    }
    Recalcula_Coluna(ficha, coluna, semRecalculo);
}

void Aplica_Regras_Ficha_12A(const QString &ficha, int trimestre, int coluna, bool semRecalculo)
{
    if (!Inicia_Regra(coluna))
        return;
    const QString apuracao = Campo(User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao);
    const QChar a = Apuracao(trimestre);
    const int codigo = a.isDigit() ? a.digitValue() : 0;
    // The first test wins: with In_Forma_Apuracao "2" and a quarter coded "1" the lines are still
    // typed. When neither test holds, the rule returns with the lines as they were and without
    // recalculating.
    if (apuracao == u"1" || codigo == 1) {
        Digitada(19, coluna);
        Digitada(20, coluna);
    } else if (apuracao == u"2" || codigo == 2) {
        Desabilita_Linha(19, coluna, 1);
        Desabilita_Linha(20, coluna, 1);
    } else {
        return;
    }
    Recalcula_Coluna(ficha, coluna, semRecalculo);
}

void Aplica_Regras_Ficha_17(const QString &ficha, int trimestre, int coluna, bool semRecalculo)
{
    if (!Inicia_Regra(coluna))
        return;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // Other codes that begin with 17 also reach this rule, but skip the qualification and get only
    // items 81 and 82.
    if (ficha == u"17") {
        const QString qualificacao = Campo(d.In_Qualificacao_PJ);
        if (qualificacao == u"1") {
            for (int item : {34, 56})
                Desabilita_Linha(item, coluna, 1);
        } else if (qualificacao == u"2") {
            for (int item : {32, 33, 54, 55})
                Digitada(item, coluna);
        } else if (qualificacao == u"3") {
            for (int item : {31, 32, 33, 53, 54, 55})
                Digitada(item, coluna);
        }
    }
    // Closing applies to every column, opening only to even ones: an odd column of an open quarter
    // is left as it is.
    if (Campo(d.In_Forma_Apuracao) != u"1" && Apuracao(trimestre) != u'1') {
        Desabilita_Linha(81, coluna, 1);
        Desabilita_Linha(82, coluna, 1);
    } else if (coluna % 2 == 0) {
        Digitada(81, coluna);
        Digitada(82, coluna);
    }
    Recalcula_Coluna(ficha, coluna, semRecalculo);
}

void Aplica_Regras_Ficha_18A(const QString &ficha, int trimestre, int coluna, bool semRecalculo)
{
    if (!Inicia_Regra(coluna))
        return;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    if (Caractere(d.In_Trimestres_Arbitramento, trimestre) != u'1') {
        Digitada(27, coluna);
        // Without In_Refis "1", item 28 is left untouched here, not closed.
        if (Campo(d.In_Refis) == u"1")
            Digitada(28, coluna);
    } else {
        Desabilita_Linha(27, coluna, 1);
        Desabilita_Linha(28, coluna, 1);
    }
    if (Caractere(d.In_Trimestres_Presumido, trimestre) != u'1') {
        for (int item : {21, 22}) {
            if (Normal())
                Altera_Captacao_Linha(4, item, coluna, QString(), QStringLiteral("#F18A  I%1").arg(item), 1, 1, 1);
            else
                Digitada(item, coluna);
        }
        // Item 23 is the difference of the two lines above it: 500 in item 21 and 120 in item 22
        // give 380.
        Altera_Captacao_Linha(2, 23, coluna, QStringLiteral("21-22"), QString(), 1, 1, 1);
    } else {
        for (int item : {21, 22, 23})
            Desabilita_Linha(item, coluna, 1);
    }
    if (!semRecalculo) {
        // Transports come first because the total of item 23 reads items 21 and 22, which may have
        // just been transported.
        Calculo_Generico::Calcula_Transportes_Ficha(ficha);
        Calculo_Generico::Calcula_Totais_Coluna(ficha, coluna);
    }
}

void Aplica_Regras_Ficha_68A(const QString &ficha, int mes, int coluna, bool semRecalculo)
{
    if (!Inicia_Regra(coluna))
        return;
    const QString tributacao = Campo(User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao);
    if (tributacao != u"4" && tributacao != u"8" && tributacao != u"9")
        return;
    // The assessment is kept by quarter while this sheet is monthly, so the three months of a
    // quarter get the same answer.
    const QChar a = Apuracao(Converte_Mes_Trimestre(mes));
    for (int item : {9, 10}) {
        if (a == u'1' || a == u'2')
            Digitada(item, coluna, 1, 3);
        else
            Desabilita_Linha(item, coluna, 1);
    }
    Recalcula_Coluna(ficha, coluna, semRecalculo);
}

// Must name the same sheets as Aplica_Regras_Ficha: callers use it to decide whether to reset the
// column mark and run the rules.
bool Tem_Regras_Ficha(const QString &ficha)
{
    return ficha == u"04A" || ficha == u"04AR" || ficha == u"11" || ficha == u"16" || ficha == u"12A"
        || ficha.startsWith(u"17") || ficha == u"18A" || ficha == u"68A";
}

// The period is a month for 11, 16 and 68A and a quarter for the others, as Periodo_Regras_Coluna
// gives it. A sheet without rules passes through with no effect.
void Aplica_Regras_Ficha(const QString &ficha, int periodo, int coluna, bool semRecalculo)
{
    if (ficha == u"04A" || ficha == u"04AR")
        Aplica_Regras_Ficha_04A(ficha, periodo, coluna, semRecalculo);
    else if (ficha == u"11" || ficha == u"16")
        Aplica_Regras_Ficha_11_16(ficha, periodo, coluna, semRecalculo);
    else if (ficha == u"12A")
        Aplica_Regras_Ficha_12A(ficha, periodo, coluna, semRecalculo);
    else if (ficha.startsWith(u"17"))
        Aplica_Regras_Ficha_17(ficha, periodo, coluna, semRecalculo);
    else if (ficha == u"18A")
        Aplica_Regras_Ficha_18A(ficha, periodo, coluna, semRecalculo);
    else if (ficha == u"68A")
        Aplica_Regras_Ficha_68A(ficha, periodo, coluna, semRecalculo);
}

int Periodo_Regras_Coluna(const QString &ficha, int coluna)
{
    if (ficha == u"11" || ficha == u"16" || ficha == u"68A")
        return Obtem_Mes_Coluna(coluna, ficha);
    // With In_Forma_Apuracao "1" these sheets take quarter 4 whatever the column.
    if ((ficha == u"04A" || ficha == u"04AR" || ficha == u"12A")
        && Campo(User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao) == u"1")
        return 4;
    return Obtem_Trimestre_Coluna(coluna);
}

// Gives the masks by row and then by grid column; columns 0 and 1, and those without a value
// column, stay empty. The rules change the shared sheet while it works, so the state is captured
// first.
QList<QStringList> Mascaras_Valor_Colunas()
{
    const Ficha_Montada &montada = Ficha_Em_Memoria();
    const QString &ficha = montada.ficha;
    const int ultima = User_Types_Public::Definicao_Ficha.Nu_Max_Colunas;
    // A sheet without periods was built without its rules.
    const bool regras = Tem_Regras_Ficha(ficha) && !montada.semPeriodos;
    std::optional<Interno::Estado_Linhas> montadas;
    if (regras)
        montadas = Interno::Estado_Linhas::Captura();
    // Runs on every way out, an exception included. It is declared after the captured state, so it
    // is destroyed before it and can still read it.
    const auto restaura = qScopeGuard([&] {
        if (montadas)
            montadas->restaura();
    });

    const QList<Linha> &linhas = VarPublica::Linhas_Ficha;
    QList<QStringList> mascaras(linhas.size(), QStringList(std::max(ultima + 1, 2)));
    for (int c = 2; c <= ultima; ++c) {
        // The rule of 04A and 04AR changes the value column of the grid
        // column it runs for: each column of a period gets its own.
        if (regras) {
            // Reset for each column, since the column ruled last before this call could be the
            // very one about to run, and its rule would be skipped.
            VarPublica::Ultima_Coluna_Regras = 99;
            Aplica_Regras_Ficha(ficha, Periodo_Regras_Coluna(ficha, c), c, true);
        }
        const int k = Coluna_Valor_Grade(c);
        if (k < 1)
            continue;
        // Copied at once: the rule of the next column may change these same lines.
        for (qsizetype r = 0; r < linhas.size(); ++r)
            mascaras[r][c] = linhas[r][Col_Linha::Mascara_Valor(k)];
    }
    return mascaras;
}

namespace Interno {

Estado_Linhas Estado_Linhas::Captura()
{
    Estado_Linhas e;
    e.linhas = VarPublica::Linhas_Ficha;
    // Three value columns for each of six lists, laid out flat: list 2 with column 3 goes to 2 * 3
    // + 3 - 1 = 8, and the last index is 17. restaura must use the same formula.
    for (int l = 0; l < 6; ++l)
        for (int k = 1; k <= 3; ++k)
            e.listas[l * 3 + k - 1] = Linhas_Lista(static_cast<Lista>(l), k);
    e.matriz = VarPublica::Matriz_Valores;
    e.ultimaColuna = VarPublica::Ultima_Coluna_Regras;
    return e;
}

// Lines, lists and matrix go back together because the lists and the matrix refer to lines by row
// number; restoring only some of them would leave rows classed by another state's captures.
void Estado_Linhas::restaura() const
{
    VarPublica::Linhas_Ficha = linhas;
    for (int l = 0; l < 6; ++l)
        for (int k = 1; k <= 3; ++k)
            Linhas_Lista(static_cast<Lista>(l), k) = listas[l * 3 + k - 1];
    VarPublica::Matriz_Valores = matriz;
    VarPublica::Ultima_Coluna_Regras = ultimaColuna;
}

}

}
