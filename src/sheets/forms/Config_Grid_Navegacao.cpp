/*
 * Carries out the keys of the line grids and keeps the cursor on lines where it may rest.
 * Grid_KeyDown passes a key to Trata_Tecla, which drops or lets through the special ones, records
 * Ultima_Tecla, Qtd_Linhas_Grade and Ultima_Linha_Digitavel, and then calls a mover. The movers
 * pick their target from the line lists of Config_Fichas and ask the Grade to commit, scroll and
 * move, giving up when a commit is refused. Grid_RowColChange corrects the resting line afterwards
 * and reads Ultima_Tecla to align the value split, so the key state has to be recorded before a
 * move.
 */
#include "Config_Grid_Edicao.h"

#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/KeyCodes.h"
#include "sheets/model/Config_Fichas.h"

#include <algorithm>
#include <exception>

namespace Config_Grid {

namespace {

using Config_Fichas::Lista;

constexpr int Tecla_Tab = 9, Tecla_Enter = KeyCodes::VK_Return, Tecla_PageUp = 33, Tecla_PageDown = 34,
              Tecla_End = 35, Tecla_Home = 36, Tecla_Esquerda = 37, Tecla_Acima = 38, Tecla_Direita = 39,
              Tecla_Abaixo = 40, Tecla_Menos_Numerico = 109, Tecla_F4 = 115, Tecla_F12 = 123;

const tpDefinicaoFicha &Definicao()
{
    return User_Types_Public::Definicao_Ficha;
}

// A list holding nothing but the -1 marker counts as empty.
bool Vazia(const QList<int> &lista)
{
    return std::none_of(lista.begin(), lista.end(), [](int l) { return l >= 0; });
}

// Takes the first entry that is no marker, and so relies on the ascending order.
int Primeira(const QList<int> &lista)
{
    for (int l : lista)
        if (l >= 0)
            return l;
    return -1;
}

int Ultima(const QList<int> &lista)
{
    for (auto it = lista.crbegin(); it != lista.crend(); ++it)
        if (*it >= 0)
            return *it;
    return -1;
}

int Valores()
{
    return VarPublica::Valores_Por_Periodo;
}

// The value column of a grid column; a sheet of no known shape counts as one.
int Coluna_Valor(int coluna)
{
    return std::max(Config_Fichas::Coluna_Valor_Grade(coluna), 1);
}

const QList<int> &Digitadas(int colunaValor)
{
    return Config_Fichas::Linhas_Lista(Lista::Digitadas, colunaValor);
}

const QList<int> &Calculadas(int colunaValor)
{
    return Config_Fichas::Linhas_Lista(Lista::Calculadas_Editaveis, colunaValor);
}

bool Ficha(const char16_t *codigo)
{
    return VarPublica::Ficha_Corrente == QStringView(codigo);
}

// The value column that a new grid column takes the cursor to: value column 2
// for an odd column of a two-value sheet, value column 1 otherwise.
int Coluna_Valor_Chegada(int coluna)
{
    return Valores() == 2 && coluna % 2 != 0 ? 2 : 1;
}

void Move_Linha(Grade &grade, int linha)
{
    // A line of -1 is ignored, so callers can pass on a search result that found nothing.
    if (linha >= 0)
        grade.vaiPara(linha, grade.coluna());
}

// The window scrolls down ahead of a cursor at its bottom edge.
void Rola_Adiante(Grade &grade)
{
    if (VarPublica::Verificacao_Em_Curso != 0)
        return;
    const int visiveis = grade.linhasVisiveis();
    const int linha = grade.linha();
    if (linha - grade.primeiraLinhaVisivel() < visiveis - 2)
        return;
    const int linhas = std::min(visiveis - 1, Definicao().Nu_Max_Linhas - linha - 1);
    if (linhas > 0)
        grade.rolaLinhas(linhas);
}

// The window goes back to the top with the cursor on its line; the cell
// being edited is committed as a move off it would.
void Volta_Topo(Grade &grade)
{
    if (!grade.confirmaCelula())
        return;
    grade.rolaLinhas(-grade.primeiraLinhaVisivel());
    grade.vaiPara(grade.linha(), grade.coluna());
}

void Limpa_Texto_Enter(Grade &grade)
{
    if (!grade.editorAtivo())
        return;
    const QString texto = grade.textoEditor().trimmed();
    const bool malformado = texto.startsWith(u'.') || texto.startsWith(u"-.") || texto.startsWith(u"-,")
        || texto == u"-" || texto == u",";
    // Turns a lone sign or separator, or a text such as "-,5", into "0" before Enter commits it;
    // otherwise just surrounding blanks go.
    if (malformado)
        grade.defineTextoEditor(QStringLiteral("0"), 1);
    else if (texto != grade.textoEditor())
        grade.defineTextoEditor(texto, int(texto.size()));
}

void Tabulacao(Grade &grade, int &tecla)
{
    // An empty hook tests false, and sheet 27 then moves like the other sheets.
    if (Ficha(u"27") && Avanca_Celula_Ficha_27) {
        Avanca_Celula_Ficha_27(grade, tecla);
        tecla = 0;
        return;
    }
    Avanca_Celula(grade, tecla);
}

void Recuo(Grade &grade, int &tecla, bool tabulacao)
{
    if (Ficha(u"27") && Recua_Celula_Ficha_27) {
        Recua_Celula_Ficha_27(grade, tecla);
        // The caption is refreshed here because sheet 27's own backward mover may have scrolled a
        // period back without touching it.
        if (tabulacao)
            Atualiza_Titulo_Periodo(grade);
        tecla = 0;
        return;
    }
    Recua_Celula(grade, tecla, tabulacao);
}

void Trata_Tecla(int &tecla, int shift, Grade &grade)
{
    const bool comShift = shift & KeyCodes::ShiftMask;
    const bool comCtrl = shift & KeyCodes::CtrlMask;
    const bool comAlt = shift & KeyCodes::AltMask;
    // These two keep their code and leave before the key state is recorded.
    if (tecla == Tecla_Menos_Numerico || tecla == KeyCodes::VK_F1)
        return;
    // Ctrl+Right and Shift+Insert are swallowed before they can reach the grid or its editor.
    if ((tecla == Tecla_Direita && comCtrl) || (tecla == KeyCodes::VK_Insert && comShift)) {
        tecla = 0;
        return;
    }
    if (tecla > KeyCodes::VK_F1 && tecla <= Tecla_F12) {
        // F2 to F12 are swallowed, except that Alt+F4 keeps its code.
        if (!(tecla == Tecla_F4 && comAlt))
            tecla = 0;
        return;
    }

    const int colunaValor = Coluna_Valor(grade.coluna());
    // Recorded before a mover runs, as the movers and Grid_RowColChange read these values. For 30
    // lines Qtd_Linhas_Grade is 29, an index and not a count.
    Ultima_Tecla = static_cast<short>(tecla);
    Qtd_Linhas_Grade = static_cast<short>(VarPublica::Matriz_Valores.size() - 1);
    Ultima_Linha_Digitavel = static_cast<short>(Ultima(Digitadas(colunaValor)));
    const QList<int> &digitadas = Digitadas(colunaValor);

    switch (tecla) {
    case Tecla_Tab:
        // Ctrl+Tab and Alt+Tab do not move the cursor and keep their code.
        if (comCtrl || comAlt)
            return;
        if (comShift)
            Recuo(grade, tecla, true);
        else
            Tabulacao(grade, tecla);
        tecla = 0;
        return;
    case Tecla_Enter:
        // Has to come before the move, which commits the editor's text.
        Limpa_Texto_Enter(grade);
        Tabulacao(grade, tecla);
        tecla = 0;
        return;
    case Tecla_PageUp: Pagina_Acima(grade, digitadas); tecla = 0; return;
    case Tecla_PageDown: Pagina_Abaixo(grade, digitadas); tecla = 0; return;
    case Tecla_End:
        if (grade.confirmaCelula())
            Vai_Ultima_Linha(grade, digitadas);
        tecla = 0;
        return;
    case Tecla_Home:
        if (grade.confirmaCelula())
            Vai_Primeira_Linha(grade, digitadas);
        tecla = 0;
        return;
    // Unlike the paging keys, Left and Right are not cleared here: with the editor open the mover
    // may leave them to move the caret.
    case Tecla_Esquerda: Move_Esquerda(grade, tecla); return;
    case Tecla_Acima: Recuo(grade, tecla, false); return;
    case Tecla_Direita: Move_Direita(grade, tecla); return;
    case Tecla_Abaixo:
        if (Ficha(u"27") && Desce_Linha_Ficha_27) {
            Desce_Linha_Ficha_27(grade, tecla);
            tecla = 0;
            return;
        }
        Desce_Linha(grade, tecla);
        return;
    default: return;
    }
}

}

// ---------------------------------------------------------------- lists

void Entra_Coluna(Grade &grade, int coluna, int linha)
{
    // A refused first step leaves the cursor in its old column. The line is compared again
    // afterwards because a cursor change may already have brought it to the wanted one.
    if (!grade.vaiPara(0, coluna))
        return;
    if (linha >= 0 && grade.linha() != linha)
        grade.vaiPara(linha, coluna);
}

bool Contem_Linha(const QList<int> &lista, int linha)
{
    // The check for a negative line keeps the -1 marker from matching.
    return linha >= 0 && lista.contains(linha);
}

int Linha_Anterior(const QList<int> &lista, int linha)
{
    // Scans the whole list, so the result does not hang on its order; in 3, 5, 8 the entry before
    // 6 is 5, before 3 there is none.
    int anterior = -1;
    for (int l : lista)
        if (l >= 0 && l < linha)
            anterior = std::max(anterior, l);
    return anterior;
}

int Linha_Seguinte(const QList<int> &lista, int linha)
{
    int seguinte = -1;
    // The marker drops out by itself, since callers search from -1 upwards.
    for (int l : lista)
        if (l > linha && (seguinte < 0 || l < seguinte))
            seguinte = l;
    return seguinte;
}

int Linha_Mais_Proxima(const QList<int> &lista, int linha)
{
    if (Contem_Linha(lista, linha))
        return linha;
    const int seguinte = Linha_Seguinte(lista, linha);
    return seguinte >= 0 ? seguinte : Linha_Anterior(lista, linha);
}

int Linha_Pagina_Acima(const QList<int> &lista, int linha)
{
    if (!Contem_Linha(lista, linha))
        if (const int anterior = Linha_Anterior(lista, linha); anterior >= 0)
            return anterior;
    return Linha_Seguinte(lista, linha);
}

int Linha_Pagina_Abaixo(const QList<int> &lista, int linha)
{
    if (!Contem_Linha(lista, linha))
        if (const int seguinte = Linha_Seguinte(lista, linha); seguinte >= 0)
            return seguinte;
    return Linha_Anterior(lista, linha);
}

// ---------------------------------------------------------------- key down

void Grid_KeyDown(int &tecla, int shift, Grade &grade)
{
    // Opens Grid_RowColChange, which does nothing while this flag holds another value.
    VarPublica::Grade_Configurada = -1;
    try {
        Trata_Tecla(tecla, shift, grade);
    } catch (const std::exception &) {
        // Clearing the key keeps the grid from acting on it after a mover broke off halfway.
        tecla = 0;
        grade.focaGrade();
    }
}

// ---------------------------------------------------------------- movers

void Avanca_Celula(Grade &grade, int &tecla)
{
    tecla = 0;
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    const QList<int> &digitadas = Digitadas(Coluna_Valor(coluna));
    if (linha < Ultima(digitadas)) {
        // Commit, scroll, then move: a refused cell must not lose its place in the window.
        if (!grade.confirmaCelula())
            return;
        Rola_Adiante(grade);
        Move_Linha(grade, Linha_Seguinte(digitadas, linha));
        return;
    }

    const int ultimaColuna = Definicao().Nu_Max_Colunas;
    if (coluna >= ultimaColuna) {
        // The cell is committed where it stands.
        if (grade.confirmaCelula() && (Ficha(u"67A") || Ficha(u"67B")))
            Passa_Opcoes_Apos_Ultima_Coluna(grade);
        return;
    }

    int nova = coluna + 1;
    switch (Valores()) {
    case 2:
        if (coluna % 2 != 0) {
            if (!grade.confirmaCelula())
                return;
            // From the second value of a period the split moves on a whole period: from column 3,
            // with 2 leftmost, the cursor goes to 4.
            grade.rolaColunas(2);
            nova = grade.colunaEsquerda();
        }
        break;
    case 3:
        if (coluna % 3 == 1)
            nova = coluna;
        break;
    default: break;
    }
    Entra_Coluna(grade, nova, Primeira(Digitadas(Coluna_Valor_Chegada(nova))));
    // The caption changes when the cursor lands on a period's first column, the even one.
    if (Valores() == 2 && grade.coluna() % 2 == 0)
        Atualiza_Titulo_Periodo(grade);
    if (Valores() == 3 && grade.coluna() % 3 == 2 && grade.divisaoComTamanho())
        grade.rolaColunas(2);
}

void Recua_Celula(Grade &grade, int &tecla, bool tabulacao)
{
    // While a modal dialog is open the key keeps its code and nothing moves.
    if (VarPublica::Dialogo_Modal_Aberto != 0)
        return;
    tecla = 0;
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    const int colunaValor = Coluna_Valor(coluna);
    // Upwards the cursor also stops on computed and carried lines that take a value.
    const int digitada = Linha_Anterior(Digitadas(colunaValor), linha);
    const int calculada = Linha_Anterior(Calculadas(colunaValor), linha);
    if (digitada >= 0 || calculada >= 0) {
        // Whichever of the two lines lies nearer above wins; a missing one is -1 and loses.
        Move_Linha(grade, std::max(digitada, calculada));
    } else if (tabulacao && coluna != 2) {
        int nova = coluna - 1;
        if (Valores() == 2 && coluna % 2 == 0) {
            if (!grade.confirmaCelula())
                return;
            // From column 4 the split goes back by 2, so that 2 is leftmost and the cursor enters
            // 3, the previous period's second value.
            grade.rolaColunas(-2);
            nova = grade.colunaEsquerda() + 1;
        }
        const int chegada = Coluna_Valor_Chegada(nova);
        const int calculadaAbaixo = Linha_Anterior(Calculadas(chegada), 99);
        // Going backwards the column is entered at its bottom, on the lower of the last typed and
        // the last computed line.
        Entra_Coluna(grade, nova, std::max(Ultima(Digitadas(chegada)), calculadaAbaixo));
    } else {
        Volta_Topo(grade);
        if (tabulacao && (Ficha(u"11") || Ficha(u"16") || Ficha(u"29A") || Ficha(u"70")))
            Passa_Opcoes_Acima_Primeira_Linha(grade);
    }
    if (Valores() == 2)
        Atualiza_Titulo_Periodo(grade);
}

void Desce_Linha(Grade &grade, int &tecla)
{
    if (VarPublica::Dialogo_Modal_Aberto != 0)
        return;
    tecla = 0;
    if (!grade.confirmaCelula())
        return;
    // Scrolling comes before the search, so the window may move even when no typed line follows.
    Rola_Adiante(grade);
    const int seguinte = Linha_Seguinte(Digitadas(Coluna_Valor(grade.coluna())), grade.linha());
    if (seguinte >= 0)
        Move_Linha(grade, seguinte);
    else if (Ficha(u"67A") || Ficha(u"67B"))
        Passa_Opcoes_Abaixo_Ultima_Linha(grade);
}

void Move_Esquerda(Grade &grade, int &tecla)
{
    if (grade.editorAtivo()) {
        // The key moves the caret, but never out of the cell.
        if (grade.posicaoCursor() == 0)
            tecla = 0;
        return;
    }
    // With the editor closed the key is used up even where the cursor cannot go further.
    tecla = 0;
    const int esquerda = grade.colunaEsquerda();
    // Saved before scrolling, so it holds the leftmost column from before this key.
    VarPublica::Coluna_Esquerda_Anterior = static_cast<short>(esquerda);
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    if (coluna <= Definicao().Nu_Pri_Col_Captacaocol1)
        return;
    switch (Valores()) {
    case 1:
        // With one value per period the split scrolls first and the cursor then takes whatever
        // column is leftmost.
        grade.rolaColunas(-1);
        grade.vaiPara(linha, grade.colunaEsquerda());
        break;
    case 2:
        if (coluna % 2 != 0) {
            // From column 3, with 2 leftmost, the cursor goes to 2; from 5, with 2 leftmost, it
            // returns to 3.
            grade.vaiPara(linha, esquerda + 1 < coluna ? esquerda + 1 : coluna - 1);
        } else if (esquerda < coluna) {
            grade.vaiPara(linha, esquerda + 1);
        } else {
            // The cursor is on or left of the leftmost column: scrolling from 4 to 2 puts it on 3,
            // the previous period's second value.
            grade.rolaColunas(-2);
            grade.vaiPara(linha, grade.colunaEsquerda() + 1);
            if (Ficha(u"27"))
                grade.vaiPara(0, grade.coluna());
        }
        Atualiza_Titulo_Periodo(grade);
        break;
    case 3: grade.vaiPara(linha, coluna - 1); break;
    default: break;
    }
}

void Move_Direita(Grade &grade, int &tecla)
{
    if (grade.editorAtivo()) {
        // At the end of the text the key is swallowed, so that it does not leave the cell.
        if (grade.posicaoCursor() >= grade.textoEditor().size())
            tecla = 0;
        return;
    }
    tecla = 0;
    const int esquerda = grade.colunaEsquerda();
    VarPublica::Coluna_Esquerda_Anterior = static_cast<short>(esquerda);
    const int linha = grade.linha();
    const int coluna = grade.coluna();
    if (coluna >= Definicao().Nu_Max_Colunas)
        return;
    switch (Valores()) {
    case 1:
        grade.rolaColunas(1);
        grade.vaiPara(linha, grade.colunaEsquerda());
        break;
    case 2:
        // A cursor hidden to the left of the split is first brought back to the leftmost column.
        if (coluna < esquerda) {
            grade.vaiPara(linha, esquerda);
        } else if (coluna % 2 != 0) {
            // The second value of a period leads to the next period: with 2 leftmost, column 3
            // goes to 4.
            grade.rolaColunas(2);
            grade.vaiPara(linha, grade.colunaEsquerda());
        } else {
            grade.vaiPara(linha, coluna + 1);
            if (Ficha(u"27"))
                grade.vaiPara(0, grade.coluna());
        }
        Atualiza_Titulo_Periodo(grade);
        break;
    case 3: grade.vaiPara(linha, coluna + 1); break;
    default: break;
    }
}

void Pagina_Acima(Grade &grade, const QList<int> &lista)
{
    if (!grade.confirmaCelula())
        return;
    const int visiveis = grade.linhasVisiveis();
    const int linha = grade.linha();
    if (linha >= visiveis)
        Move_Linha(grade, Linha_Pagina_Acima(lista, linha - visiveis));
    else
        Vai_Primeira_Linha(grade, lista);
}

void Pagina_Abaixo(Grade &grade, const QList<int> &lista)
{
    if (!grade.confirmaCelula())
        return;
    const int visiveis = grade.linhasVisiveis();
    const int linha = grade.linha();
    if (Qtd_Linhas_Grade - linha >= visiveis)
        Move_Linha(grade, Linha_Pagina_Abaixo(lista, linha + visiveis));
    else
        Vai_Ultima_Linha(grade, lista);
}

void Vai_Primeira_Linha(Grade &grade, const QList<int> &lista)
{
    // With an empty list or a refused move the window is not scrolled either.
    const int primeira = Primeira(lista);
    if (primeira < 0 || !grade.vaiPara(primeira, grade.coluna()))
        return;
    // The sheet's heading lines come into view above the first line typed.
    if (!Ficha(u"10"))
        grade.rolaLinhas(-primeira);
}

void Vai_Ultima_Linha(Grade &grade, const QList<int> &lista)
{
    Move_Linha(grade, Ultima(lista));
}

void Mantem_Linha_Digitavel(Grade &grade, const QList<int> &lista)
{
    // A column without such lines leaves the cursor where it was placed.
    if (Vazia(lista))
        return;
    const int linha = grade.linha();
    if (linha < Primeira(lista)) {
        Vai_Primeira_Linha(grade, lista);
    } else if (linha > Ultima(lista)) {
        Vai_Ultima_Linha(grade, lista);
    } else {
        // Inside the list's range a line that is not listed gives way to the next one down. Moving
        // just on a difference avoids a needless cursor change.
        const int alvo = Linha_Mais_Proxima(lista, linha);
        if (alvo >= 0 && alvo != linha)
            Move_Linha(grade, alvo);
    }
}

void Mantem_Linha_Calculada(Grade &grade, const QList<int> &lista)
{
    // Same rule as for typed lines; the caller supplies the list of computed lines.
    Mantem_Linha_Digitavel(grade, lista);
}

// ---------------------------------------------------------------- row and column change

void Grid_RowColChange(Grade &grade)
{
    if (VarPublica::Dialogo_Modal_Aberto != 0 || VarPublica::Grade_Configurada != -1)
        return;
    Qtd_Linhas_Grade = static_cast<short>(VarPublica::Matriz_Valores.size() - 1);
    if (!grade.temLinhaCorrente())
        return;
    const int coluna = grade.coluna();
    const int colunaValor = Coluna_Valor(coluna);
    const int captacao = Config_Fichas::Obtem_Captacao_Celula(grade.linha(), coluna);
    // Captacao 3 and 4 mark the computed and carried lines that take a value.
    const bool editavel = captacao == 3 || captacao == 4;
    switch (Valores()) {
    case 1:
    case 2:
        // A cursor placed on a computed or carried line that takes a value stays there.
        if (!editavel)
            Mantem_Linha_Digitavel(grade, Digitadas(colunaValor));
        // Left and Right can bring another period into view; after other keys the movers see to
        // the caption themselves.
        if (Valores() == 2 && (Ultima_Tecla == Tecla_Esquerda || Ultima_Tecla == Tecla_Direita))
            Atualiza_Titulo_Periodo(grade);
        break;
    case 3: {
        if (editavel)
            Mantem_Linha_Calculada(grade, Calculadas(colunaValor));
        else
            Mantem_Linha_Digitavel(grade, Digitadas(colunaValor));
        if (!grade.divisaoComTamanho())
            break;
        // The value split starts on a period's first column (column mod 3 = 2).
        const int resto = grade.colunaEsquerda() % 3;
        // Left snaps back to the start of the period: leftmost 3 scrolls by -1 and 4 by -2, both
        // to 2. Right snaps forward: 3 scrolls by 2 and 4 by 1, both to 5.
        if (Ultima_Tecla == Tecla_Esquerda && resto != 2)
            grade.rolaColunas(resto == 0 ? -1 : -2);
        else if (Ultima_Tecla == Tecla_Direita && resto != 2)
            grade.rolaColunas(resto == 0 ? 2 : 1);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- caption

void Atualiza_Titulo_Periodo(Grade &grade)
{
    // The caption goes by the leftmost column, not the cursor's, so callers scroll first and call
    // this afterwards.
    const int esquerda = grade.colunaEsquerda();
    if (VarPublica::Tipo_Periodo == u"T") {
        const int trimestre = Config_Fichas::Obtem_Trimestre_Coluna(esquerda);
        VarPublica::Trimestre_Corrente = static_cast<short>(trimestre);
        grade.defineTituloDivisao(Geral::Monta_Titulo_Trimestre(trimestre));
    } else if (VarPublica::Tipo_Periodo == u"M" && Valores() > 1) {
        const int mes = Config_Fichas::Obtem_Mes_Coluna(esquerda, VarPublica::Ficha_Corrente);
        // The month indexes Nomes_Meses from 0; a column that yields none in range leaves the old
        // caption standing.
        if (mes >= 0 && mes < int(VarPublica::Nomes_Meses.size()))
            grade.defineTituloDivisao(VarPublica::Nomes_Meses[mes].trimmed());
    }
}

}
