// The printer of the line sheets: the sheet is built in memory for printing
// by the sheet engine, and what the build holds (the lines' descriptions and
// the cells as the engine formatted them) is laid out period by period, with
// the page rules, captions and statements of each sheet.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

#include <algorithm>
#include <cmath>

namespace F_ImprimirDeclaracao {

namespace {

const QString Discriminacao = QStringLiteral("Discriminação");

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

bool Cancelado()
{
    return Cancelamento_Solicitado != 0;
}

bool Uma_De(const QString &ficha, std::initializer_list<const char16_t *> fichas)
{
    return std::any_of(fichas.begin(), fichas.end(), [&](const char16_t *f) { return ficha == QStringView(f); });
}

QString Brancos(int n)
{
    return QString(n, u' ');
}

// ---------------------------------------------------------------- the moves of the layout

void Fonte(double tamanho)
{
    Impressora().setFontSize(tamanho);
}

void Negrito(bool negrito)
{
    Impressora().setBold(negrito);
}

// Down by the offset (0 ends the line), then to the column.
void Avanca(double deslocamento, int coluna)
{
    Impressao::Avanca_Linha(deslocamento, coluna);
}

// Down by the offset, the column kept.
void Avanca(double deslocamento)
{
    Impressao::Avanca_Linha(deslocamento, qRound(Impressora().x()));
}

void Desce(double deslocamento)
{
    Impressora().setY(Impressora().y() + deslocamento);
}

void Linha_Em_Branco()
{
    Impressora().print(QString());
}

// The text from the column, the line left open for a right-aligned text.
void Na_Coluna(int coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().printOnLine(texto);
}

// The text from the column, ending the line.
void Linha_Na_Coluna(int coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

void A_Direita(const QString &texto)
{
    Impressao::AjustaDireita(texto);
}

void Traco_Inteiro()
{
    Impressao::Imprime_Traco();
}

void Traco(double inicio, double margemDireita)
{
    Impressao::ImprimeLinha(Impressora().y(), qRound(Impressora().x()), inicio, 0, margemDireita, 0, 2, 0.1);
}

// Under the period's title, over its two value columns.
void Traco_Curto()
{
    Traco(59, 60);
}

void Traco_Ano()
{
    Traco(62, 63);
}

// ---------------------------------------------------------------- what the build holds

const tpDefinicaoFicha &Definicao()
{
    return User_Types_Public::Definicao_Ficha;
}

QString Descricao(int linha)
{
    const auto &linhas = VarPublica::Linhas_Ficha;
    return linha >= 0 && linha < linhas.size() ? linhas[linha][Config_Fichas::Col_Linha::Descricao] : QString();
}

// Whether the grid column is a place of the sheet that no stored row holds
// and that a row the build left out may stand for: nothing stored is known
// to be its, so that it prints blank rather than as a place left empty.
bool Lugar_Incerto_Vago(int coluna)
{
    const Config_Fichas::Ficha_Montada &memoria = Config_Fichas::Ficha_Em_Memoria();
    return memoria.lugaresIncertos.contains(coluna) && !memoria.colunasGravadas.contains(coluna);
}

// The display masks of the lines of the sheet built, by row and grid column
// (Config_Fichas::Mascaras_Valor_Colunas).
using Mascaras = QList<QStringList>;

// The mask of a line in a grid column of value column k: the one the option
// rules of the column's period give it, else the line's as the build left it.
QString Mascara_Celula(const Mascaras &mascaras, int linha, int coluna, int k)
{
    if (linha < mascaras.size() && coluna < mascaras[linha].size())
        return mascaras[linha][coluna];
    return VarPublica::Linhas_Ficha[linha][Config_Fichas::Col_Linha::Mascara_Valor(k)];
}

// A value cell as printed, as the grid shows it. The build keeps some
// amounts in the plain notation (a new sheet's "0", a carried "-184500,5", a
// total left as stored) and a date as its eight digits, which the grid's
// editor takes back as they are, and formats them only for display: the
// printout formats them with the line's mask in that column, which the
// option rules of some sheets change period by period. A stored value no
// amount reads prints as it stands.
QString Celula(const Mascaras &mascaras, int linha, int coluna)
{
    const auto &matriz = VarPublica::Matriz_Valores;
    if (linha < 0 || linha >= matriz.size() || coluna < 0 || coluna >= matriz[linha].size())
        return QString();
    const QString &valor = matriz[linha][coluna];
    const int k = coluna >= 2 ? Config_Fichas::Coluna_Valor_Grade(coluna) : 0;
    if (k < 1 || linha >= VarPublica::Linhas_Ficha.size() || valor.trimmed().isEmpty())
        return valor;
    if (Lugar_Incerto_Vago(coluna))
        return QString();
    if (Config_Fichas::Fora_Do_Tipo(linha, coluna))
        return valor;
    const QString mascara = Mascara_Celula(mascaras, linha, coluna, k);
    if (Mascara::E_Data(mascara))
        return Mascara::formata(valor.trimmed(), mascara);
    if (!mascara.startsWith(u'#') && !mascara.startsWith(u'0'))
        return valor;
    // A rate prints its figure alone, under the column's "(%)" caption.
    return Mascara::formata(valor.trimmed(), mascara.contains(u'%') ? Mascara::Padrao_Percentual_Simples : mascara);
}

// A value in its field of 18 characters, right-aligned. A longer one (a
// negative amount of twelve integer digits) is never cut: its field grows to
// the left, with a blank kept before it.
QString Campo(const QString &texto)
{
    constexpr int Largura_Campo = 18;
    return texto.size() > Largura_Campo ? u' ' + texto : texto.rightJustified(Largura_Campo, u' ');
}

// A piece of a heading text: n characters from position p (from 1), shorter
// where the text ends.
QString Corte(const QString &texto, int p, int n)
{
    return texto.mid(p - 1, n);
}

QString C1(int p, int n)
{
    return Corte(Definicao().Ds_Cabec_Col1, p, n);
}

QString C2(int p, int n)
{
    return Corte(Definicao().Ds_Cabec_Col2, p, n);
}

bool Apuracao_Trimestral()
{
    return User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"2";
}

QString Ano_Declaracao()
{
    const QString situacao = User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed();
    if (situacao == u"0")
        return VarPublica::Ano_Calendario;
    if (situacao == u"1")
        return VarPublica::Ano_Exercicio;
    return QString();
}

// The CNPJ of the current establishment: the company's root and the
// establishment's branch and check digits.
QString CNPJ_Estabelecimento()
{
    const QString cnpj = User_Types_Public::Declaracao_Corrente.Nu_CNPJ.left(8)
                         + User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento.trimmed();
    return Mascara::formata(cnpj, Mascara::Padrao_CNPJ);
}

// ---------------------------------------------------------------- column headings

void Cabecalho_Rural(const QString &titulo)
{
    Avanca(0.25, 3);
    Na_Coluna(3, Discriminacao);
    if (!Apuracao_Trimestral()) {
        A_Direita(C1(1, 11) + Brancos(3) + C2(1, 13));
        A_Direita(C1(11, 9) + Brancos(7) + C2(15, 8) + Brancos(3));
        Avanca(0.25);
        Traco_Inteiro();
        Desce(0.5);
        return;
    }
    A_Direita(titulo + Brancos(12));
    Avanca(0.25);
    if (!titulo.trimmed().isEmpty())
        Traco_Curto();
    Avanca(0.25);
    A_Direita(C1(1, 10) + Brancos(4) + C2(1, 13));
    A_Direita(C1(11, 9) + Brancos(7) + C2(15, 8) + Brancos(3));
    Avanca(0.25);
    Traco_Inteiro();
    Linha_Em_Branco();
}

void Cabecalho_Uma_Coluna(const QString &ficha, const QString &titulo)
{
    const bool ano = ficha == u"68B" || ficha == u"69";
    if (!Apuracao_Trimestral()) {
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        if (Uma_De(ficha, {u"14A", u"14B", u"15", u"18A"}))
            A_Direita(titulo + QStringLiteral(" Valor "));
        else
            A_Direita(ano ? Ano_Declaracao() : QStringLiteral("Valor "));
    } else if (ficha != u"17") {
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        A_Direita(ano ? Ano_Declaracao() : titulo + QStringLiteral(" Valor "));
    } else {
        Na_Coluna(3, Discriminacao);
        A_Direita(titulo + Brancos(2));
    }
    Avanca(0.25);
    Traco_Inteiro();
    Desce(0.5);
    Fonte(10);
}

// The two caption lines of the quarterly headings of 04A and 05A to 05C.
void Legendas_Custos()
{
    A_Direita(C1(1, 10) + Brancos(5) + C2(1, 12));
    A_Direita(C1(11, 18) + Brancos(6) + C2(14, 26) + Brancos(1));
    Desce(0.25);
    Traco_Inteiro();
    Desce(0.5);
}

void Cabecalho_Balanco()
{
    Na_Coluna(3, Discriminacao);
    A_Direita(QStringLiteral("Último Balanço do Ano") + Brancos(6));
    Avanca(0.25);
    Traco_Curto();
    Avanca(0.25);
    A_Direita(QStringLiteral("Imediatamente") + Brancos(17));
    A_Direita(Brancos(2) + QStringLiteral("Anterior") + Brancos(7) + QStringLiteral("da Declaração"));
    Avanca(0.25);
    Traco_Inteiro();
    Avanca(0.25);
}

void Cabecalho_Duas_Colunas_Anual(const QString &ficha, const QString &titulo)
{
    Na_Coluna(3, Discriminacao);
    if (ficha == u"27") {
        A_Direita(titulo + Brancos(4));
        Avanca(0.25);
        Traco_Inteiro();
        Desce(0.5);
        return;
    }
    if (ficha == u"67A") {
        A_Direita(titulo + QStringLiteral(" Valor "));
    } else if (ficha == u"17R") {
        A_Direita(C1(1, 10) + Brancos(5) + C2(1, 12) + Brancos(1));
        A_Direita(C1(11, 9) + Brancos(8) + C2(15, 9) + Brancos(3));
    } else {
        A_Direita(C1(1, 6) + Brancos(4) + C2(1, 12) + Brancos(2));
        A_Direita(C1(6, 10) + Brancos(6) + C2(14, 11) + Brancos(3));
    }
    Avanca(0.25);
    Traco_Inteiro();
    Avanca(0.25);
}

void Cabecalho_Duas_Colunas_Trimestral(const QString &ficha, const QString &titulo)
{
    if (ficha == u"27") {
        Traco_Inteiro();
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        A_Direita(titulo + Brancos(4));
        Avanca(0.25);
        Traco_Inteiro();
        Avanca(0.5);
    } else if (ficha == u"67B") {
        Avanca(0.25, 3);
        A_Direita(Brancos(15) + QStringLiteral("Ano") + Brancos(13));
        Avanca(0.25);
        Traco_Ano();
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        A_Direita(QStringLiteral("Imediatamente") + Brancos(16));
        A_Direita(QStringLiteral("Anterior") + Brancos(6) + QStringLiteral("da Declaração"));
        Avanca(0.25);
        Traco_Inteiro();
    } else if (ficha == u"67A") {
        Na_Coluna(3, Discriminacao);
        A_Direita(QStringLiteral(" Valor "));
        Desce(0.25);
        Traco_Inteiro();
        Desce(0.5);
    } else if (ficha == u"17R") {
        Na_Coluna(3, Discriminacao);
        A_Direita(titulo + Brancos(8));
        Avanca(0.25);
        if (!titulo.trimmed().isEmpty())
            Traco_Curto();
        Avanca(0.25);
        A_Direita(C1(1, 10) + Brancos(6) + C2(1, 12) + Brancos(1));
        A_Direita(C1(11, 9) + Brancos(12) + C2(18, 8) + Brancos(3));
        Desce(0.25);
        Traco_Inteiro();
        Desce(0.5);
    } else if (ficha.startsWith(u"04A") || ficha.startsWith(u"05A")) {
        Na_Coluna(3, Discriminacao);
        A_Direita(titulo + Brancos(12));
        Avanca(0.25);
        if (!titulo.trimmed().isEmpty())
            Traco_Curto();
        Avanca(0.25);
        Legendas_Custos();
    } else {
        Na_Coluna(3, Discriminacao);
        Avanca(0.25);
        A_Direita(titulo + Brancos(12));
        Avanca(0.25);
        Traco_Curto();
        Avanca(0.25);
        Legendas_Custos();
    }
}

void Cabecalho_Estabelecimento(const QString &ficha)
{
    Avanca(0.25, 3);
    Linha_Na_Coluna(3, QStringLiteral("CNPJ do Estabelecimento: ") + CNPJ_Estabelecimento());
    Avanca(0.25);
    Traco_Inteiro();
    Avanca(0.25, 3);
    Na_Coluna(3, Discriminacao);
    const QString entre = Brancos(ficha == u"22" ? 6 : 5);
    const tpDefinicaoFicha &d = Definicao();
    A_Direita(d.Ds_Cabec_Col1 + entre + d.Ds_Cabec_Col2 + entre + d.Ds_Cabec_Col3);
    Avanca(0.25);
    Traco_Inteiro();
    Linha_Em_Branco();
}

// ---------------------------------------------------------------- the statements of the option sheets

// The statement of an answer of 67A, 67B or 70, whose options start at 1: no
// answer, "0" or a text that is no number prints as the statement of "0",
// "Não Marcado"; a number no option has prints nothing.
QString Enunciado(const QString &resposta,
                  std::initializer_list<std::pair<int, const char16_t *>> textos)
{
    const int indice = std::max(Leitura_Resposta::Escolha(resposta, Leitura_Resposta::Opcoes_Desde_Um), 0);
    for (const auto &[chave, texto] : textos)
        if (indice == chave)
            return QString::fromUtf16(texto);
    return QString();
}

void Linha_67A(const QString &texto)
{
    if (texto.isEmpty())
        return;
    Impressora().setX(3);
    Desce(0.1);
    Impressora().print(texto);
}

void Enunciados_67A()
{
    Linha_67A(Enunciado(VarPublica::Ficha_67A_Linha_15,
                        {{0, u"15.Escrituração em Meio Magnético:  Não Marcado"},
                         {1, u"15.Escrituração em Meio Magnético:  Não"},
                         {2, u"15.Escrituração em Meio Magnético:  Sim"}}));
    Linha_67A(Enunciado(VarPublica::Ficha_67A_Linha_16,
                        {{0, u"16.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  Não Marcado"},
                         {1, u"16.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  Não"},
                         {2, u"16.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  Sim"}}));
    if (Leitura_Resposta::Sem_Escolha(VarPublica::Ficha_67A_Linha_17, Leitura_Resposta::Opcoes_Desde_Um)) {
        // Too long for one line with its answer: the rest goes under it.
        Linha_67A(QStringLiteral("17.Opção pela Escrit., no Ativo, da Base de"));
        Impressora().setX(5);
        Desce(0.1);
        Impressora().print(QStringLiteral(" Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  Não Marcado"));
    } else {
        Linha_67A(Enunciado(
            VarPublica::Ficha_67A_Linha_17,
            {{1, u"17.Opção pela Escrit., no Ativo, da Base de Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  Não"},
             {2, u"17.Opção pela Escrit., no Ativo, da Base de Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  Sim"}}));
    }
    Linha_67A(Enunciado(VarPublica::Ficha_67A_Linha_18,
                        {{0, u"18.Método de Avaliação de Estoques:  Não Marcado"},
                         {1, u"18.Método de Avaliação de Estoques:  Custo Médio Ponderado"},
                         {2, u"18.Método de Avaliação de Estoques:  PEPS"},
                         {3, u"18.Método de Avaliação de Estoques:  Arbitramento - art. 296, Inc I e II, do RIR/99"}}));
}

void Linha_67B(const QString &texto)
{
    if (texto.isEmpty())
        return;
    Avanca(0.25, 3);
    Linha_Na_Coluna(3, texto);
}

// A question the form of taxation does not ask prints its bare statement,
// the text of its options' statements before the answer.
void Enunciado_67B(const QString &resposta, const QString &campo,
                   std::initializer_list<std::pair<int, const char16_t *>> textos)
{
    const QString forma = User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao;
    if (!Leitura_Resposta::Perguntada(u"67B", campo, forma)) {
        Linha_67B(QString::fromUtf16(textos.begin()->second).section(u':', 0, 0) + u':');
        return;
    }
    Linha_67B(Enunciado(resposta, textos));
}

void Enunciados_67B()
{
    Enunciado_67B(VarPublica::Ficha_67B_Linha_13, QStringLiteral("Linha_13"),
                  {{0, u"13.Escrituração:  Não Marcado"},
                   {1, u"13.Escrituração:  Livro-Caixa"},
                   {2, u"13.Escrituração:  Contábil"}});
    Enunciado_67B(VarPublica::Ficha_67B_Linha_14, QStringLiteral("Linha_14"),
                  {{0, u"14.Regime de Apuração das Receitas:  Não Marcado"},
                   {1, u"14.Regime de Apuração das Receitas:  Caixa"},
                   {2, u"14.Regime de Apuração das Receitas:  Competência"}});
    Enunciado_67B(VarPublica::Ficha_67B_Linha_15, QStringLiteral("Linha_15"),
                  {{0, u"15.Método de Avaliação de Estoques:  Não Marcado"},
                   {1, u"15.Método de Avaliação de Estoques:  Custo Médio Ponderado"},
                   {2, u"15.Método de Avaliação de Estoques:  PEPS"},
                   {3, u"15.Método de Avaliação de Estoques:  Arbitramento - art. 296, Inc I e II, do RIR/99"}});
}

void Enunciado_70()
{
    const QString texto = Enunciado(
        VarPublica::Ficha_70_Imune_Isenta,
        {{0, u"Entidade Imune/Isenta de Contribuição Previdenciária:  Não Marcado"},
         {1, u"Entidade Imune/Isenta de Contribuição Previdenciária:  Sim"},
         {2, u"Entidade Imune/Isenta de Contribuição Previdenciária:  Não"}});
    if (!texto.isEmpty())
        Linha_Na_Coluna(3, texto);
}

void Enunciado_29A()
{
    QString enunciado = QStringLiteral("PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN QTS N° 243/2002, COM "
                                       "REDAÇÃO DAS IN QTS N° 382/2003 E 703/2006:");
    // "0" and an empty answer are "Não"; a value no option stands for prints
    // the question alone, as the form shows no choice.
    switch (Leitura_Resposta::Escolha(VarPublica::Ficha_29A_PJ_Enquadrada, Leitura_Resposta::Opcoes_Desde_Zero)) {
    case 0: enunciado += QStringLiteral(" Não"); break;
    case 1: enunciado += QStringLiteral(" Sim"); break;
    default: break;
    }
    Impressao::Imprime_Texto_Quebrado(60, enunciado, 3);
}

// ---------------------------------------------------------------- the page breaks inside a block

enum class Leiaute { Anual, Trimestral, Mensal };

struct Quebra
{
    Leiaute leiaute;
    int tipo;
    std::initializer_list<const char16_t *> fichas;
    int linha;
    bool antes;                        // the line opens the new page; else it ends the old one
    bool curta = false;                // the short heading of 13 and 14B
};

const Quebra Quebras[] = {
    {Leiaute::Trimestral, 1, {u"06A", u"06B", u"07A", u"07B", u"17"}, 60, true},
    {Leiaute::Trimestral, 1, {u"09A"}, 70, true},
    {Leiaute::Trimestral, 1, {u"13"}, 59, false, true},
    {Leiaute::Trimestral, 1, {u"14B"}, 62, false, true},
    {Leiaute::Trimestral, 2, {u"17R"}, 59, false},
    {Leiaute::Trimestral, 2, {u"06AR", u"07AR"}, 64, false},
    {Leiaute::Trimestral, 2, {u"09AR"}, 65, false},
    {Leiaute::Anual, 1, {u"17"}, 59, false},
    {Leiaute::Anual, 1, {u"06B", u"07B"}, 61, false},
    {Leiaute::Anual, 1, {u"48"}, 68, false},
    {Leiaute::Anual, 1, {u"09A"}, 69, false},
    {Leiaute::Anual, 2, {u"17R"}, 60, false},
    {Leiaute::Anual, 2, {u"36A", u"36E"}, 61, false},
    {Leiaute::Anual, 2, {u"06AR", u"07AR"}, 62, false},
    {Leiaute::Anual, 2, {u"36C"}, 63, false},
    {Leiaute::Anual, 2, {u"09AR", u"37C"}, 69, false},
};

const Quebra *Quebra_Da_Ficha(Leiaute leiaute, int tipo, const QString &ficha)
{
    for (const Quebra &q : Quebras)
        if (q.leiaute == leiaute && q.tipo == tipo && Uma_De(ficha, q.fichas))
            return &q;
    return nullptr;
}

// ---------------------------------------------------------------- one sheet

class Impressao_Ficha
{
public:
    // Built after the sheet: the masks are those of its build.
    Impressao_Ficha(const QString &ficha, int tipo)
        : ficha(ficha), tipo(tipo), mascaras(Config_Fichas::Mascaras_Valor_Colunas())
    {
    }

    void imprime()
    {
        leiaute = Leiaute_Da_Ficha();
        tamanho = Tamanho_Das_Linhas();
        switch (leiaute) {
        case Leiaute::Mensal: mensal(); break;
        case Leiaute::Anual: anual(); break;
        case Leiaute::Trimestral: trimestral(); break;
        }
    }

private:
    Leiaute Leiaute_Da_Ficha() const
    {
        const QString periodicidade = Definicao().In_Mensal_Trimestral_Anual.trimmed();
        if (periodicidade == u"M" || periodicidade == u"DM")
            return Leiaute::Mensal;
        if (periodicidade == u"A" || periodicidade == u"G")
            return Leiaute::Anual;
        if (periodicidade != u"T" && User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1")
            return Leiaute::Anual;
        return Leiaute::Trimestral;
    }

    void nova_pagina() { Imprime_Cabecalho_Pagina(ficha); }

    QString celula(int linha, int coluna) const { return Celula(mascaras, linha, coluna); }
    QString campo(int linha, int coluna) const { return Campo(celula(linha, coluna)); }

    // The width of a line's value part, in characters, at its widest: one
    // amount of 18 characters, or the fields of the period's value columns.
    int largura_dos_valores() const
    {
        switch (tipo) {
        case 2: return ficha == u"27" ? 40 : 37;
        case 3: return 56;
        default: return 18;
        }
    }

    // Descriptions are printed whole and values end one column before the
    // edge: the line text keeps 9 points unless the sheet's longest
    // description would then reach its value part, and takes the size (in
    // tenths of a point) at which a blank still parts the two.
    double Tamanho_Das_Linhas() const
    {
        qsizetype maior = 0;
        for (int l = 0; l <= ultima_linha(); ++l)
            maior = std::max(maior, Descricao(l).size());
        const double colunas = Impressora().width() - 1 - 3;
        const double cabe = colunas * 10.0 / double(maior + 1 + largura_dos_valores());
        return std::min(9.0, std::floor(cabe * 10.0) / 10.0);
    }

    // A new page that opens a period; false when the run was cancelled there.
    bool pagina_do_periodo()
    {
        nova_pagina();
        if (Cancelado())
            return false;
        Fonte(9);
        return true;
    }

    // The quarterly page control of the sheets that share a page between
    // quarters; false when the run was cancelled at the new page.
    bool pagina_do_trimestre()
    {
        if (Uma_De(ficha, {u"04A", u"04AR", u"05A", u"05AR", u"05B", u"08", u"09A", u"09B", u"09C", u"10", u"13",
                           u"14A", u"14B", u"15", u"18A"})
            || ficha.startsWith(u"06") || ficha.startsWith(u"07") || ficha.startsWith(u"17")) {
            nova_pagina();
            return !Cancelado();
        }
        switch (contador) {
        case 0:
            if (!pagina_do_periodo())
                return false;
            contador = ficha == u"09AR" ? 0 : 1;
            break;
        case 1:
            Linha_Em_Branco();
            Traco_Inteiro();
            Avanca(0.25);
            contador = ficha == u"18B" ? 3 : 2;
            break;
        case 2:
            if (ficha == u"27") {
                Linha_Em_Branco();
                break;
            }
            if (!pagina_do_periodo())
                return false;
            contador = 1;
            break;
        default:
            Linha_Em_Branco();
            Traco_Inteiro();
            break;
        }
        return true;
    }

    void trimestral()
    {
        const QString mascara = Banco::Obtem_Mascara_Trimestres_Ficha(ficha);
        for (int q = 1; q <= 4; ++q) {
            if (Cancelado())
                return;
            if (mascara.mid(q - 1, 1) != u"1")
                continue;
            if (!pagina_do_trimestre())
                return;
            titulo = Geral::Monta_Titulo_Trimestre(q);
            Negrito(false);
            Imprime_Cabecalho_Colunas(ficha, tipo, titulo);
            linhas();
            cursor += tipo;
        }
    }

    void anual()
    {
        if (ficha == u"22") {
            if (VarPublica::Impressao_Ficha_Corrente)
                nova_pagina();
            else
                separa_da_ficha_21();
        } else if (ficha != u"35") {
            // Sheet 35 continues the page of its company abroad.
            nova_pagina();
            if (Cancelado())
                return;
            Fonte(9);
            Negrito(false);
        }
        Imprime_Cabecalho_Colunas(ficha, tipo, QString());
        if (ficha == u"29A") {
            Enunciado_29A();
            linhas();
        } else if (ficha == u"67A") {
            linhas_67A();
        } else if (ficha == u"67B") {
            linhas_67B();
        } else {
            if (ficha == u"70")
                Enunciado_70();
            linhas();
        }
        cursor += tipo;
    }

    // Sheet 22 goes on under sheet 21 of the same establishment, its title
    // between rules.
    void separa_da_ficha_21()
    {
        Linha_Em_Branco();
        Linha_Em_Branco();
        Traco_Inteiro();
        Avanca(0.25);
        Negrito(true);
        Fonte(11);
        Linha_Na_Coluna(3, Definicao().No_Descricao_Impressao);
        Avanca(0.25);
        Traco_Inteiro();
        Negrito(false);
    }

    void mensal()
    {
        const QString mascara = Banco::Obtem_Mascara_Meses_Ficha(ficha);
        const bool estimativa = ficha == u"11" || ficha == u"16";
        for (int m = 1; m <= 12; ++m) {
            if (Cancelado())
                return;
            if (mascara.mid(m - 1, 1) != u"1")
                continue;
            if ((estimativa || ficha == u"68A") && !pagina_do_mes())
                return;
            cabecalho_do_mes(m);
            if (estimativa)
                forma_de_calculo(m);
            linhas();
            cursor += tipo;
        }
    }

    // Three months a page; false when the run was cancelled at the new page.
    bool pagina_do_mes()
    {
        switch (contador) {
        case 0:
            if (!pagina_do_periodo())
                return false;
            contador = 1;
            break;
        case 1:
            Linha_Em_Branco();
            Traco_Inteiro();
            contador = 2;
            break;
        default:
            Linha_Em_Branco();
            Traco_Inteiro();
            contador = 0;
            break;
        }
        return true;
    }

    void cabecalho_do_mes(int mes)
    {
        Negrito(false);
        Fonte(10);
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        A_Direita(VarPublica::Nomes_Meses[mes] + u' ');
        Avanca(0.25);
        Traco_Inteiro();
        Desce(0.5);
        Fonte(9);
    }

    void forma_de_calculo(int mes)
    {
        Linha_Na_Coluna(3, ficha == u"11" ? QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DO IMPOSTO DE RENDA")
                                          : QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DA CSLL"));
        const int forma = Config_Fichas::Base_Calculo_Mes(mes);
        if (forma == 0)
            Linha_Na_Coluna(5, QStringLiteral("Com Base na Receita Bruta e Acréscimos"));
        else if (forma == 1)
            Linha_Na_Coluna(5, QStringLiteral("Com Base em Balanço ou Balancete de Suspensão ou Redução"));
        Linha_Em_Branco();
    }

    // The lines of the sheet that the build laid out, as far as the
    // dictionary's count of printed lines goes.
    int ultima_linha() const
    {
        return std::min<int>(Definicao().Nu_Max_Linhas, VarPublica::Linhas_Ficha.size()) - 1;
    }

    void linhas()
    {
        if (ficha == u"27") {
            linhas_27();
            return;
        }
        const Quebra *quebra = leiaute == Leiaute::Mensal ? nullptr : Quebra_Da_Ficha(leiaute, tipo, ficha);
        const int ultima = ultima_linha();
        for (int l = 0; l <= ultima; ++l) {
            if (quebra && quebra->antes && l == quebra->linha)
                quebra_pagina(*quebra);
            linha(l);
            // A page that would hold only headings is not opened.
            if (quebra && !quebra->antes && l == quebra->linha && l < ultima)
                quebra_pagina(*quebra);
        }
    }

    void quebra_pagina(const Quebra &quebra)
    {
        nova_pagina();
        if (!quebra.curta) {
            Imprime_Cabecalho_Colunas(ficha, tipo, titulo);
            Avanca(0.25, 3);
            return;
        }
        Negrito(false);
        Avanca(0.25, 3);
        Na_Coluna(3, Discriminacao);
        A_Direita(titulo + QStringLiteral(" Valor "));
        Avanca(0.25);
        Traco_Inteiro();
        Avanca(0.25);
    }

    bool tipo_valido() const
    {
        if (tipo >= 1 && tipo <= 3)
            return true;
        MessageService::show(QStringLiteral("Erro Qtd Colunas Impressao"), MessageService::vbCritical);
        return false;
    }

    void descricao(int l)
    {
        Fonte(tamanho);
        Na_Coluna(3, Descricao(l));
    }

    void linha(int l)
    {
        if (!tipo_valido())
            return;
        descricao(l);
        switch (tipo) {
        case 1:
            A_Direita(celula(l, cursor));
            break;
        case 2:
            A_Direita(campo(l, cursor) + u' ' + campo(l, cursor + 1));
            break;
        default:
            // The values of three columns belong to the establishment's sheets.
            if (ficha == u"21" || ficha == u"22")
                A_Direita(campo(l, cursor) + u' ' + campo(l, cursor + 1) + u' ' + campo(l, cursor + 2));
            else
                Linha_Em_Branco();
            break;
        }
    }

    void linhas_27()
    {
        const int ultima = std::min(ultima_linha(), 7);
        for (int l = 0; l <= ultima; ++l) {
            if (!tipo_valido())
                continue;
            descricao(l);
            if (l <= 2) {
                A_Direita(celula(l, cursor + 1));
            } else {
                A_Direita(campo(l, cursor) + Brancos(4) + campo(l, cursor + 1));
            }
            if (l == 2) {
                Linha_Em_Branco();
                Impressora().setX(3);
                A_Direita(QStringLiteral("Percentual") + Brancos(4) + QStringLiteral("Valor Líquido do"));
                A_Direita(QStringLiteral("(%)") + Brancos(11) + QStringLiteral("Incentivo") + Brancos(3));
                Linha_Em_Branco();
            }
        }
    }

    void linhas_67A()
    {
        for (int l = 0; l <= Definicao().Nu_Max_Linhas - 4; ++l) {
            Fonte(l == 14 ? 9 : tamanho);
            Impressora().setX(3);
            if (l == 14) {
                Enunciados_67A();
            } else if (l < VarPublica::Linhas_Ficha.size()) {
                Na_Coluna(3, Descricao(l));
                A_Direita(celula(l, 2));
            }
        }
    }

    void linhas_67B()
    {
        for (int l = 0; l <= std::min(Definicao().Nu_Max_Linhas - 4, ultima_linha()); ++l) {
            Fonte(tamanho);
            Avanca(0.25, 3);
            Na_Coluna(3, Descricao(l));
            A_Direita(l <= 5 ? campo(l, cursor) + u' ' + campo(l, cursor + 1) : campo(l, cursor + 1));
        }
        Enunciados_67B();
    }

    const QString ficha;
    const int tipo;
    const Mascaras mascaras;
    Leiaute leiaute = Leiaute::Anual;
    int cursor = 2;                    // the grid column of the period's first value
    int contador = 0;                  // the periods already on the page
    double tamanho = 9;                // the points of the line texts
    QString titulo;                    // the quarter's, in the quarterly layout
};

void Relata(RuntimeError::Error erro)
{
    Impressao::Trata_Erro_Impressao(erro);
}

}

void Imprime_Cabecalho_Colunas(const QString &ficha, int tipoColunas, const QString &titulo)
{
    Fonte(10);
    Negrito(false);
    if (Cancelado())
        return;
    if (Uma_De(ficha, {u"06AR", u"07AR", u"09AR"}))
        Cabecalho_Rural(titulo);
    else if (tipoColunas == 1)
        Cabecalho_Uma_Coluna(ficha, titulo);
    else if (tipoColunas == 2 && (ficha.startsWith(u"36") || ficha.startsWith(u"37")))
        Cabecalho_Balanco();
    else if (tipoColunas == 2 && Apuracao_Trimestral())
        Cabecalho_Duas_Colunas_Trimestral(ficha, titulo);
    else if (tipoColunas == 2)
        Cabecalho_Duas_Colunas_Anual(ficha, titulo);
    else if (tipoColunas == 3)
        Cabecalho_Estabelecimento(ficha);
}

void Imprime_Ficha_Linhas(const QString &ficha, int tipoColunas)
{
    if (Cancelado())
        return;
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Linhas)");
    try {
        Fonte(9);
        // A stored value no amount reads is in its cell as stored (a number
        // in full digits), as the screen shows it, and named by the load's
        // message; the totals that read it are left as stored, every other
        // one computed: the sheet prints whole. What its sources leave as
        // stored prints so too, with what reads it. The build writes nothing.
        const Config_Fichas::Fontes_Nomeadas fontes(ficha, false);
        const bool montada = Config_Fichas::Monta_Ficha_Oculta(ficha, 2);
        // A code that is no line sheet builds nothing: the memory holds the
        // sheet before it.
        const Config_Fichas::Ficha_Montada &memoria = Config_Fichas::Ficha_Em_Memoria();
        const bool desta = memoria.ficha == ficha;
        if (!montada) {
            // The stored values could not all be read: what there is would
            // print as if it were the sheet.
            if (desta && memoria.cargaFalhou())
                Relata(RuntimeError::Error{RuntimeError::InvalidProcedureCall,
                                           QStringLiteral("Os valores da ficha %1 não puderam ser lidos: a ficha "
                                                          "é impressa como não preenchida.")
                                               .arg(ficha)});
            Imprime_Ficha_Vazia(ficha);
            return;
        }
        const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
        VarPublica::Mes_Inicial_Periodo = static_cast<short>(declaracao.Da_Periodo_Inicial.mid(2, 2).toInt());
        VarPublica::Mes_Final_Periodo = static_cast<short>(declaracao.Da_Periodo_Final.mid(2, 2).toInt());
        Impressao_Ficha(ficha, tipoColunas).imprime();
    } catch (RuntimeError::Raised &falha) {
        Relata(falha.error);
    }
}

}
