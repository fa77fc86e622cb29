#include "Config_Grid_Edicao.h"

#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Valor.h"

namespace Config_Grid {

namespace {

using Config_Fichas::Lista;

// OK with the critical icon; OK with the exclamation icon.
constexpr int Estilo_Erro = 16, Estilo_Aviso = 48;
constexpr int Tecla_Tab = 9;

const QList<int> &Digitadas(int colunaValor)
{
    return Config_Fichas::Linhas_Lista(Lista::Digitadas, colunaValor);
}

// Searching above -1 skips the marker of an empty list, which then gives -1.
int Primeira(const QList<int> &lista)
{
    return Linha_Seguinte(lista, -1);
}

// The search starts from 99, so a line must be below 99 to be found.
int Ultima(const QList<int> &lista)
{
    return Linha_Anterior(lista, 99);
}

bool Impar(int coluna)
{
    return coluna % 2 != 0;
}

// The rate of the line the cursor leaves; true when it was refused, and the
// cursor then stays on its cell with the cell committed.
bool Aliquota_Recusada(Grade &grade)
{
    // Just -1 holds the cursor back; a rate that merely drew a warning returns 0 and the move goes
    // on.
    if (Verifica_Aliquota_Ficha_27(grade, grade.linha(), grade.coluna(), grade.textoEditor()) != -1)
        return false;
    // By now an open editor holds "0,00", so the commit stores the zero and not the refused rate.
    grade.confirmaCelula();
    return true;
}

void Avanca(Grade &grade, int &tecla)
{
    tecla = 0;
    if (Aliquota_Recusada(grade))
        return;
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    const QList<int> &digitadas = Digitadas(Impar(coluna) ? 2 : 1);
    const int ultima = Ultima(digitadas);
    if (linha < ultima) {
        // Ultima_Linha_Digitavel was set for this column when the key came down, before the mover
        // ran.
        if (Ultima_Linha_Digitavel >= linha)
            if (const int seguinte = Linha_Seguinte(digitadas, linha); seguinte >= 0)
                grade.vaiPara(seguinte, coluna);
    } else if (Impar(coluna)) {
        // The period's value comes first, then its rates.
        Entra_Coluna(grade, coluna - 1, Primeira(Digitadas(1)));
    } else if (linha == ultima && coluna + 1 >= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas) {
        // The last period's last rate has no successor: the cell is committed and the cursor
        // stays.
        grade.confirmaCelula();
        return;
    } else {
        // Committed before scrolling, so a refused cell does not slide out from under the cursor.
        if (!grade.confirmaCelula())
            return;
        grade.rolaColunas(2);
        // With column 2 leftmost, the scroll by 2 puts 4 there and the cursor enters 5, the next
        // period's value.
        Entra_Coluna(grade, grade.colunaEsquerda() + 1, Primeira(Digitadas(2)));
    }
    Atualiza_Titulo_Periodo(grade);
}

void Recua(Grade &grade, int &tecla)
{
    // Read before the key is cleared, as it is what tells Shift+Tab from Up.
    const bool tabulacao = tecla == Tecla_Tab;
    tecla = 0;
    if (Aliquota_Recusada(grade))
        return;
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    if (!Impar(coluna)) {
        const int anterior = Linha_Anterior(Digitadas(1), linha);
        if (anterior >= 0) {
            grade.vaiPara(anterior, coluna);
            return;
        }
        // Above the first rate: the period's value, on its line.
        const QList<int> &valores = Digitadas(2);
        // Takes the nearest value line above the rate, or the first value line when none lies
        // above.
        const int destino = Linha_Anterior(valores, linha);
        Entra_Coluna(grade, coluna + 1, destino >= 0 ? destino : Primeira(valores));
        return;
    }
    if (linha != 0) {
        const int anterior = Linha_Anterior(Digitadas(2), linha);
        if (anterior >= 0) {
            grade.vaiPara(anterior, coluna);
            return;
        }
    }
    // Column 3 is the first period's value, with no period before it; there, and for Up in other
    // periods, the window just scrolls one line.
    if (tabulacao && coluna != 3) {
        // Back to the previous period's last rate.
        if (!grade.confirmaCelula())
            return;
        grade.rolaColunas(-2);
        // After scrolling back by 2 the leftmost column is the previous period's rate column: from
        // 5 the cursor goes to 2.
        Entra_Coluna(grade, grade.colunaEsquerda(), Ultima(Digitadas(1)));
        return;
    }
    grade.rolaLinhas(-1);
}

void Desce(Grade &grade, int &tecla)
{
    tecla = 0;
    if (Aliquota_Recusada(grade))
        return;
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    if (!Impar(coluna)) {
        // On the last rate Down does not go on to the next period; it commits and stays.
        if (const int seguinte = Linha_Seguinte(Digitadas(1), linha); seguinte >= 0)
            grade.vaiPara(seguinte, coluna);
        else
            grade.confirmaCelula();
        return;
    }
    // Below the period's value come its rates.
    if (Linha_Seguinte(Digitadas(2), linha) >= 0)
        grade.vaiPara(Linha_Seguinte(Digitadas(2), linha), coluna);
    else
        Entra_Coluna(grade, coluna - 1, Primeira(Digitadas(1)));
}

}

QString Aviso_Aliquota_Ficha_27(int linha, Valor aliquota)
{
    const bool espiritoSanto = User_Types_Public::Declaracao_Corrente.Co_UF_Logradouro.trimmed() == u"ES";
    switch (linha) {
    // The limit itself passes: 6,00 draws no warning, 6,01 does.
    case 3: return aliquota > Valor::deInteiro(6) ? QStringLiteral("270030") : QString();
    case 4: return aliquota > Valor::deInteiro(6) ? QStringLiteral("270040") : QString();
    case 6:
        if (!espiritoSanto)
            return aliquota > Valor() ? QStringLiteral("270050") : QString();
        return aliquota > Valor::deInteiro(9) ? QStringLiteral("270060") : QString();
    default: return QString();
    }
}

bool Aliquota_Acima_De_Cem(const QString &texto, Valor &aliquota)
{
    // Cleared first so that a text that cannot be read leaves 0 and not the caller's old value.
    aliquota = Valor();
    // A rate of exactly 100 is accepted; an overflow counts as above it without looking at the
    // amount.
    return Valor::tentaLer(texto, aliquota) == Mascara::Leitura::Estouro || aliquota > Valor::deInteiro(100);
}

int Verifica_Aliquota_Ficha_27(Grade &grade, int linha, int coluna, const QString &texto)
{
    VarPublica::Mensagens_Ativas = -1;
    if (linha != 3 && linha != 4 && linha != 6)
        return 0;
    Valor aliquota;
    if (Aliquota_Acima_De_Cem(texto, aliquota)) {
        Geral::Exibe_Mensagem(QStringLiteral("270020"), Estilo_Erro);
        const QString zero = QStringLiteral("0,00");
        auto &matriz = VarPublica::Matriz_Valores;
        // The zero goes into the sheet and into an open editor alike, otherwise a later commit
        // would bring the refused text back.
        if (linha < matriz.size() && coluna >= 0 && coluna < matriz[linha].size())
            matriz[linha][coluna] = zero;
        if (grade.editorAtivo())
            grade.defineTextoEditor(zero, int(zero.size()));
        grade.focaGrade();
        return -1;
    }
    const QString mensagem = Aviso_Aliquota_Ficha_27(linha, aliquota);
    if (mensagem.isEmpty())
        return 0;
    Geral::Exibe_Mensagem(mensagem, Estilo_Aviso);
    grade.focaGrade();
    return 0;
}

void Instala_Movimentos_Ficha_27()
{
    // Until these are assigned the hooks are empty and test false, which lets the common movers
    // serve sheet 27. Installing again just assigns the same functions.
    Avanca_Celula_Ficha_27 = Avanca;
    Recua_Celula_Ficha_27 = Recua;
    Desce_Linha_Ficha_27 = Desce;
}

}
