/*
 * Prints a list of records from a description: Imprime loads the sheet's dictionary, prints the
 * first header and walks the cursor, calling the description's block for each record and adding
 * its amounts to the sums. The blocks are built from the field readers and moves below, which
 * write at the printer's current position. Code names are remembered in a hash shared by the whole
 * file and emptied at both ends of a call. Cancellation is checked between steps and leaves
 * without totals, while a failure goes to the shared error handler.
 */
#include "Lista_Impressa.h"

#include "Impressao.h"
#include "Impressao_Registros.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

#include <QHash>

namespace Lista_Impressa {

namespace {

PrintSurface::Document &Impressora()
{
    return PrintSurface::printer();
}

bool Cancelado()
{
    return F_ImprimirDeclaracao::Cancelamento_Solicitado != 0;
}

// The names looked up during one printer's call, by table, field and code:
// the code tables do not change while a declaration prints, and a long list
// names the same few codes on every record.
QHash<QString, QString> Nomes_Da_Chamada;

// Empties the remembered names on entry and, through the destructor, on every way out of Imprime,
// early returns and exceptions included, so that no name outlives the call.
struct Chamada
{
    Chamada() { Nomes_Da_Chamada.clear(); }
    ~Chamada() { Nomes_Da_Chamada.clear(); }
};

QString Nome_Lembrado(const QString &chave, const std::function<QString()> &procura)
{
    const auto it = Nomes_Da_Chamada.constFind(chave);
    if (it != Nomes_Da_Chamada.cend())
        return *it;
    // The lookup runs only when the key is absent; an empty result is stored too, so a code
    // without a row is not searched for again.
    return Nomes_Da_Chamada.insert(chave, procura()).value();
}

// The usual totals block: a rule, "T O T A L", then each total's label with
// the sum to the right.
void Bloco_Totais(const QList<Total> &totais, const QList<Soma_Armazenada> &somas)
{
    Desce(0.25);
    Impressao::Imprime_Traco();
    Desce(0.25);
    Item();
    Linha(QStringLiteral("T O T A L"));
    Desce(0.25);
    for (qsizetype i = 0; i < totais.size(); ++i) {
        const Total &t = totais[i];
        // The sums are matched to the totals by index, so both lists must keep the same length and
        // order.
        const QString soma = somas[i].formata(Padrao_Quantia);
        Item();
        if (t.segundaLinha.isEmpty())
            Rotulo_Valor(t.rotulo, soma);
        else
            Rotulo_Duplo(t.rotulo, t.desce, t.coluna, t.segundaLinha, soma);
    }
}

// The running sums keep two decimals, rounded after every addition.
void Soma(const QList<Total> &totais, const Registros &r, QList<Soma_Armazenada> &somas)
{
    for (qsizetype i = 0; i < totais.size(); ++i)
        Impressao_Registros::Acumula(somas[i], r.Campo(totais[i].campo));
}

// The records and their totals, once the first page header is printed.
void Imprime_Registros(const Descricao &lista, Registros &registros)
{
    long local = 0;
    // A reference, so that the loop below counts in the shared page counter or in the local one
    // without telling them apart; either starts again at 0 here.
    long &orcamento = lista.orcamentoDaExecucao ? F_ImprimirDeclaracao::Linhas_Pagina : local;
    orcamento = 0;
    QList<Soma_Armazenada> somas(lista.totais.size());
    for (; !registros.Fim(); registros.Proximo()) {
        if (Cancelado())
            return;
        // Tested before the budget, so that a row of another sheet can neither open a page nor add
        // to a sum.
        if (lista.porFicha && Texto(registros, QStringLiteral("In_Ficha")).trimmed() != lista.ficha)
            continue;
        // Strictly greater: with a limit of 50 and a step of 5, the eleventh record still prints
        // at a budget of 50 and raises it to 55, and the twelfth opens a new page. Testing before
        // the record, not after, avoids a header with nothing under it.
        if (orcamento > lista.limite) {
            F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(lista.ficha);
            if (Cancelado())
                return;
            Desce(lista.preparacaoSeguinte);
            orcamento = 0;
        }
        // Set again for each record, because a header or the previous block may have left another
        // font.
        Impressora().setFontSize(9);
        Impressora().setBold(false);
        orcamento += lista.bloco(registros);
        // Summed after the block has printed, so the totals hold just the records that reached the
        // paper.
        Soma(lista.totais, registros, somas);
    }
    // The sheet's own block takes precedence and is called even when the list of totals is empty.
    if (lista.blocoTotais)
        lista.blocoTotais(somas);
    else if (!lista.totais.isEmpty())
        Bloco_Totais(lista.totais, somas);
}

}

void Imprime(const Descricao &lista, Registros &registros)
{
    // Set before anything that can fail, so that an error is reported under this printer's name.
    VarPublica::Rotina_Corrente = u'(' + lista.rotina + u')';
    const Chamada chamada;
    try {
        // Inside the try, so that a failure to load the dictionary is reported like one of the
        // records.
        Config_Fichas::Carrega_Dicionario_Ficha(lista.ficha);
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(lista.ficha);
        if (Cancelado())
            return;
        Desce(lista.preparacaoPrimeira);
        Imprime_Registros(lista, registros);
    } catch (RuntimeError::Raised &falha) {
        Impressao::Trata_Erro_Impressao(falha.error);
    } catch (const FalhaCalculo &falha) {
        // This failure has no Error of its own, so one is made from its description for the
        // handler to report and clear.
        RuntimeError::Error erro{RuntimeError::InvalidProcedureCall, falha.descricao()};
        Impressao::Trata_Erro_Impressao(erro);
    }
}

// ---------------------------------------------------------------- the fields of a record

QString Texto(const Registros &r, const QString &campo)
{
    const QVariant v = r.Campo(campo);
    return v.isNull() ? QString() : v.toString();
}

QString Ordem(const Registros &r, const QString &campo, int digitos)
{
    const QVariant v = r.Campo(campo);
    if (v.isNull())
        return QString();
    // The pattern is a zero per digit: 7 with 3 digits becomes "007". A null has already returned
    // as nothing, unlike in Impressao_Registros::Ordem, which prints zeros for it.
    return Valor::deInteiro(v.toLongLong()).formata(QString(digitos, u'0'));
}

QString Quantia(const Registros &r, const QString &campo, QStringView padrao)
{
    const QVariant v = r.Campo(campo);
    return v.isNull() ? QString() : Impressao_Registros::Montante(v, padrao);
}

QString Padrao(const QString &texto, QStringView padrao)
{
    // Trimmed first, so that stored padding does not take up places in the pattern.
    return Mascara::formata(texto.trimmed(), padrao);
}

QString Padrao(const Registros &r, const QString &campo, QStringView padrao)
{
    const QVariant v = r.Campo(campo);
    return v.isNull() ? QString() : Padrao(v.toString(), padrao);
}

QString Documento(const Registros &r, const QString &campo, bool soCNPJ)
{
    // The length alone decides, after trimming; the characters are not checked to be digits.
    const QString numero = Texto(r, campo).trimmed();
    if (numero.size() == 14)
        return Mascara::formata(numero, Mascara::Padrao_CNPJ);
    if (numero.size() == 11 && !soCNPJ)
        return Mascara::formata(numero, Mascara::Padrao_CPF);
    return QString();
}

QString Nome(const QString &tabela, const QString &chave, const QString &campo, const QVariant &codigo)
{
    if (codigo.isNull())
        return QString();
    const QString texto = codigo.toString();
    // Tabs keep the parts of the key apart. The key column (chave) is not among them, so a table
    // and field must be looked up through the same column throughout a call.
    return Nome_Lembrado(tabela + u'\t' + campo + u'\t' + texto,
                         [&] { return RetornaDados::Obtem_Descricao(tabela, chave, texto, campo); });
}

QString Nome_Pais(const QString &codigo)
{
    // The empty table part in front keeps country names apart from those that Nome stores under a
    // table's name.
    return Nome_Lembrado(QStringLiteral("\t2\t") + codigo, [&] { return RetornaDados::Obtem_Nome_Codigo_Tabela(codigo, 2); });
}

QString Sim_Nao(const Registros &r, const QString &campo)
{
    // Compared as text: "1" with blanks around it is "SIM", while a null, an empty field or "01"
    // is "NÃO".
    return Texto(r, campo).trimmed() == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// ---------------------------------------------------------------- the moves of a block

void Item(double coluna)
{
    Desce(0.25, coluna);
}

void Desce(double linhas, double coluna)
{
    Impressora().setY(Impressora().y() + linhas);
    Impressora().setX(coluna);
}

void Desce(double linhas)
{
    Impressora().setY(Impressora().y() + linhas);
}

void Escreve(const QString &texto)
{
    Impressora().printOnLine(texto);
}

void Linha(const QString &texto)
{
    Impressora().print(texto);
}

void Em(double coluna, const QString &texto)
{
    Impressora().setX(coluna);
    Impressora().print(texto);
}

void Direita(const QString &texto)
{
    Impressao::AjustaDireita(texto);
}

int Quebrado(double largura, const QString &texto, int coluna)
{
    int linhas = 0;
    Impressao::Imprime_Texto_Quebrado(largura, texto, coluna, &linhas);
    return linhas;
}

void Linha_Vazia()
{
    Impressora().print(QString());
}

void Rotulo_Valor(const QString &rotulo, const QString &valor)
{
    Escreve(rotulo);
    Direita(valor);
}

void Rotulo_Duplo(const QString &primeira, double desce, double coluna, const QString &segunda, const QString &valor)
{
    Linha(primeira);
    // Ending the first label has already moved to the next line, so this offset comes on top of
    // that; 0 puts the second label directly beneath.
    Desce(desce, coluna);
    Rotulo_Valor(segunda, valor);
}

}
