// The printers of the IPI sheets that hold records: the establishments of
// sheet 19 (a list on screen, one establishment a page on a folder run), the
// balance of sheet 20 by month and period, and the goods and persons of
// sheets 23 to 26 with their total.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "Impressao_Registros.h"
#include "foundation/Cadeia.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "sheets/model/Config_Fichas.h"

#include <QSet>

namespace F_ImprimirDeclaracao {

namespace {

using namespace Impressao_Registros;

// The establishment's CNPJ: the company's root and the establishment's branch
// and check digits, each held to its places so that a missing digit prints as
// a blank where it belongs.
QString CNPJ_Estabelecimento(const QString &digitos)
{
    const QString raiz = Cadeia::Apara(Texto(Registro_Declaracao.Campo(QStringLiteral("Nu_CNPJ")))).left(8);
    // The root is padded on the right to eight characters, so "1234567" becomes "1234567 " and the
    // branch still starts at the ninth place. Without the padding the branch digits would slide
    // into the root's places of the mask. The flag on the second call also cuts longer digits down
    // to six; the root was already cut by left(8).
    return Mascara::formata(raiz.leftJustified(8, u' ') + Cadeia::Apara(digitos).leftJustified(6, u' ', true),
                            Mascara::Padrao_CNPJ);
}

// Reads the establishment from the shared Estabelecimento_Corrente, not from the row being
// printed. The blocks of sheet 20 and the headings of sheets 23 to 26 depend on it, so it must
// already name the establishment whose records are printed.
QString CNPJ_Estabelecimento_Corrente()
{
    return CNPJ_Estabelecimento(User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento);
}

// An exact "S" is the one answer that gives "SIM"; an empty field or another text prints as "NÃO",
// with no third wording for a missing answer.
QString Sim_Nao_Maiusculo(const QVariant &campo)
{
    return Aparado(campo) == u"S" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// ---------------------------------------------------------------- sheet 19

enum class Modo { Tela, Pasta };

// The substitution line: which text, or none for a field left empty.
QString Texto_Substituicao(const QVariant &substituto, const QVariant &substituido, Modo modo, int &caso)
{
    const QString regime = QStringLiteral("Regime Especial de Substituição Tributária.      Substituto: ");
    const bool stSim = Sim(substituto), sdSim = Sim(substituido);
    // A null field counts neither as yes nor as no, which is what lets a question without an
    // answer drop the line. With a null Substituto and a "no" Substituído, stNao is false, no
    // branch below matches and caso ends at 0.
    const bool stNao = !substituto.isNull() && !stSim, sdNao = !substituido.isNull() && !sdSim;
    if (stSim && sdSim) {
        caso = 1;
        return regime + QStringLiteral("Sim     Substituído: Sim");
    }
    // The other field is not a yes here, since both being yes has already returned. A null
    // Substituído therefore also prints as "Não" in this branch.
    if (stSim) {
        caso = 2;
        return regime + QStringLiteral("Sim     Substituído: Não");
    }
    if (stNao && sdNao) {
        caso = 3;
        return regime + QStringLiteral("Não     Substituído: Não");
    }
    // Substituto is a "no" or null by this point, and both print as "Não". The run of blanks
    // differs by mode: six on screen, five on a folder run.
    if (sdSim) {
        caso = 4;
        return regime + QStringLiteral("Não") + (modo == Modo::Tela ? Brancos(6) : Brancos(5))
            + QStringLiteral("Substituído: Sim");
    }
    // What remains is a pair with no yes and at least one null.
    caso = 0;
    return QString();
}

void Substituicao(const Registros &r, Modo modo)
{
    // The text is chosen before any move, because caso decides both whether the line exists and
    // how far down it goes. Returning on 0 before the moves keeps an absent line from leaving a
    // gap in the block.
    int caso = 0;
    const QString texto = Texto_Substituicao(r.Campo(QStringLiteral("In_Substituto")),
                                             r.Campo(QStringLiteral("In_Substituido")), modo, caso);
    if (caso == 0)
        return;
    if (modo == Modo::Tela) {
        Desce(-0.1);
        Avanca(0.3, 3);
    } else {
        Avanca(caso == 2 ? 0.25 : 0, 3);
    }
    Texto_Linha(texto);
}

QString Periodo_Atividade(const Registros &r)
{
    // The stored dates are completed with a year before the mask is applied: the exercise year
    // when the declaration's situation is "1", the calendar year otherwise. A stored "0103" thus
    // reaches the date mask as those four digits followed by the year. Both ends of the period
    // take the same year.
    const QString ano = Aparado(Registro_Declaracao.Campo(QStringLiteral("In_Situacao_Declaracao"))) == u"1"
                            ? VarPublica::Ano_Exercicio
                            : VarPublica::Ano_Calendario;
    const auto data = [&](const char *campo) {
        return Mascara::formata(Aparado(r.Campo(QLatin1String(campo))) + ano, Mascara::Padrao_Data);
    };
    return QStringLiteral("Período de Atividade: ") + data("Da_Periodo_Inicial") + QStringLiteral("  a  ")
        + data("Da_Periodo_Final");
}

void Bloco_Estabelecimento(const Registros &r, const QString &digitos, Modo modo)
{
    // The CNPJ digits come as a parameter because the two callers take them from different places:
    // the list from its row, the folder run from the current establishment. All other values of
    // the block are read from the row or the declaration.
    Fonte(9, false);
    Avanca(0, 3);
    Texto_Linha(QStringLiteral("CNPJ do Estabelecimento: ") + CNPJ_Estabelecimento(digitos));
    Avanca(0.25, 3);
    Texto_Linha(QStringLiteral("Código-Tipo de Estabelecimento:"));
    Avanca(0.25, 3);
    const QString tipo = Aparado(r.Campo(QStringLiteral("Co_Tipo_Estabelecimento")));
    if (tipo == u"10") {
        Texto_Linha(QStringLiteral("10 - Equiparados a Industrial / Comerciantes e demais estabelecimentos equiparados"));
        Desce(0.05);
    } else {
        // The code is printed with the line left open so that the name looked up for it follows on
        // the same line. Type "10" skips the lookup and prints a fixed text instead.
        Texto_Aberto(tipo + QStringLiteral(" - "));
        Impressao::Imprime_Texto_Quebrado(92, RetornaDados::Obtem_Nome_Codigo_Tabela(tipo, 1), 8);
    }
    Substituicao(r, modo);
    Avanca(0.25, 3);
    // A value other than "1" or "2" prints no text, but the moves before and after it still run,
    // so the activity period keeps its distance from the lines above.
    const QString escrituracao = Aparado(r.Campo(QStringLiteral("In_Escrit_Eletronico")));
    if (escrituracao == u"1")
        Texto_Linha(QStringLiteral("Escrituração por Processamento Eletrônico: Sim"));
    else if (escrituracao == u"2")
        Texto_Linha(QStringLiteral("Escrituração por Processamento Eletrônico: Não"));
    Avanca(0.25, 3);
    Texto_Linha(Periodo_Atividade(r));
}

// ---------------------------------------------------------------- sheet 20

QString Texto_Periodo(const QString &periodo)
{
    // The codes are compared as exact two-character texts: "1" is not "01" and gives an empty
    // name, after which Bloco_Apuracao prints the "Período:" label with nothing behind it.
    if (periodo == u"00")
        return QStringLiteral("Mensal");
    if (periodo == u"01")
        return QStringLiteral("1º Decêndio");
    if (periodo == u"02")
        return QStringLiteral("2º Decêndio");
    if (periodo == u"03")
        return QStringLiteral("3º Decêndio");
    return QString();
}

// A row's month by its name; a month the row does not hold (a text, 0, 13,
// a blank) by its place as stored, never by a month's name.
QString Nome_Mes(const QVariant &mes)
{
    // The month number is used directly as the index, with nothing subtracted, so the names are
    // held from position 1: month 3 reads entry 3.
    if (const std::optional<int> m = Leitura_Lugar::Mes(mes))
        return VarPublica::Nomes_Meses[*m];
    return Leitura_Lugar::Texto(mes);
}

// The rows of the sheet with no month, and the second row of a month and
// period of an establishment another row holds (the period read as the
// writer's key reads it), each by its place as stored: what the sheet's
// note names before its blocks.
QStringList Lugares_Incertos_20(Registros &r)
{
    QStringList incertos;
    QSet<QString> lugares;
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        const QVariant mes = r.Campo(QStringLiteral("In_Mes"));
        const QVariant periodo = r.Campo(QStringLiteral("In_Periodo"));
        const QString lugar = QStringLiteral("Mês %1 - Período %2").arg(Leitura_Lugar::Texto(mes),
                                                                           Leitura_Lugar::Texto(periodo));
        const std::optional<int> m = Leitura_Lugar::Mes(mes);
        if (!m) {
            // The row is reported and left out of the set of places, so it cannot make a later row
            // look like a duplicate.
            incertos << lugar + QStringLiteral(": fora do lugar");
            continue;
        }
        // The separators keep neighbouring numbers apart: establishment 1 in month 11 gives
        // "1|11|", establishment 11 in month 1 gives "11|1|". The key uses the month and period as
        // read, while the note uses them as stored, so two rows written differently can still meet
        // in one place.
        const QString chave = QStringLiteral("%1|%2|%3").arg(Texto(r.Campo(QStringLiteral("In_Seq_Estabelecimento"))))
                                  .arg(*m)
                                  .arg(Leitura_Lugar::Decendio(periodo));
        if (lugares.contains(chave))
            incertos << lugar + QStringLiteral(": lugar ocupado por outro registro");
        // The first row of a place is its holder and is not reported; a second and a third row
        // with the same key both are.
        lugares.insert(chave);
    }
    // The scan leaves the records at their end. Imprime_Ficha_Apuracao_IPI prints from the current
    // position, so without this rewind its loop would stop at once and no block would be printed.
    r.Primeiro();
    return incertos;
}

void Valor_Apuracao(double deslocamento, const QString &rotulo, const QVariant &valor)
{
    Avanca(deslocamento, 3);
    Texto_Aberto(rotulo);
    A_Direita(Montante(valor));
}

void Bloco_Apuracao(const Registros &r)
{
    Fonte(10, false);
    const QString periodo = Texto_Periodo(Aparado(r.Campo(QStringLiteral("In_Periodo"))));
    Regua();
    Avanca(0.25, 3);
    Texto_Linha(QStringLiteral("CNPJ do Estabelecimento: ") + CNPJ_Estabelecimento_Corrente());
    Avanca(0.25, 0);
    Regua();
    Avanca(0.25, 3);
    Texto_Aberto(QStringLiteral("Mês: ") + Nome_Mes(r.Campo(QStringLiteral("In_Mes"))));
    A_Direita(QStringLiteral("Período:  ") + periodo);
    Avanca(0.25, 0);
    Regua();
    Avanca(0.25, 3);
    Texto_Aberto(Aparado(r.Campo(QStringLiteral("In_Movimento"))) == u"1"
                     ? QStringLiteral("Existe Movimento no Período: Sim")
                     : QStringLiteral("Existe Movimento no Período: Não"));
    const QString saldo = Aparado(r.Campo(QStringLiteral("In_Credor_Devedor")));
    // A balance that is neither "1" nor "2" still sends a blank through A_Direita, so the line
    // that Texto_Aberto left open gets its right-hand part as in the other cases.
    A_Direita(saldo == u"1"   ? QStringLiteral("Credor/Devedor: CREDOR")
              : saldo == u"2" ? QStringLiteral("Credor/Devedor:  DEVEDOR")
                              : QStringLiteral(" "));
    // The four amounts are printed as stored: "Saldo Apurado" comes from Linha_04 and is not
    // worked out from the three above it.
    Valor_Apuracao(0.5, QStringLiteral("Saldo Credor Período Anterior"), r.Campo(QStringLiteral("Linha_01")));
    Valor_Apuracao(0.25, QStringLiteral("Débito"), r.Campo(QStringLiteral("Linha_02")));
    Valor_Apuracao(0.25, QStringLiteral("Crédito"), r.Campo(QStringLiteral("Linha_03")));
    Valor_Apuracao(0.25, QStringLiteral("Saldo Apurado"), r.Campo(QStringLiteral("Linha_04")));
    Avanca(0.25, 0);
    Avanca(0.25, 3);
    Linha_Em_Branco();
}

// ---------------------------------------------------------------- sheets 23 to 26

bool De_Pessoas(const QString &ficha)
{
    // This one test picks the column headings, the row printer and the position of the total. The
    // three must agree, or amounts would stand under the wrong caption.
    return ficha == u"23" || ficha == u"25";
}

void Cabecalho_Mercadorias(const QString &ficha)
{
    Fonte(10, false);
    Avanca(0.25, 3);
    Texto_Linha(QStringLiteral("CNPJ do Estabelecimento: ") + CNPJ_Estabelecimento_Corrente());
    Avanca(0.25, 0);
    Regua();
    if (De_Pessoas(ficha)) {
        Avanca(0.25, 4);
        Texto_Linha(QStringLiteral("Ordem") + Brancos(10) + QStringLiteral("CNPJ/CPF") + Brancos(13)
                    + QStringLiteral("Valor") + Brancos(13) + QStringLiteral("Substituição") + Brancos(7)
                    + QStringLiteral("Há Relação de"));
        // The second caption line starts at column 0 and is placed by counting characters. Above
        // it, "Substituição" begins at 4 + 5 + 10 + 8 + 13 + 5 + 13 = 58, so 59 blanks put
        // "Tributária" under it. A change to one line's blanks needs the matching change in the
        // other.
        Linha_Na_Coluna(0, Brancos(59) + QStringLiteral("Tributária") + Brancos(7) + QStringLiteral("Interdependência"));
    } else {
        Fonte(9, false);
        Avanca(0.25, 3);
        Texto_Aberto(QStringLiteral("Ordem") + Brancos(2) + QStringLiteral("Classif.") + Brancos(2) + QStringLiteral("Ex")
                     + (ficha == u"24" ? Brancos(2) + QStringLiteral("Insumos/Mercadorias")
                                       : Brancos(3) + QStringLiteral("Produtos/Mercadorias/Insumos")));
        A_Direita(QStringLiteral("Valor") + Brancos(5) + QStringLiteral("Subst."));
        Na_Coluna(3, Brancos(7) + QStringLiteral("Fiscal"));
        A_Direita(QStringLiteral("Tribut."));
    }
    Avanca_Na_Coluna(0.25);
    Regua();
    Avanca_Na_Coluna(ficha == u"26" ? 0.5 : 0.25);
}

// A CPF of 11 characters or a CNPJ of 14; nothing for any other length.
QString Identificador(const QString &numero)
{
    if (numero.size() == 11)
        return Mascara::formata(numero, Mascara::Padrao_CPF);
    if (numero.size() == 14)
        return Mascara::formata(numero, Mascara::Padrao_CNPJ);
    return QString();
}

// The row printed; its stored amount, for the total.
QVariant Linha_Pessoa(const Registros &r)
{
    const QVariant valor = r.Campo(QStringLiteral("Va_Remet_Desti_Mercad_Insumos"));
    Fonte(9, false);
    Desce(0.15);
    Na_Coluna(5, Ordem(r.Campo(QStringLiteral("N")), 3));
    Na_Coluna(14, Identificador(Aparado(r.Campo(QStringLiteral("Nu_CNPJ_CPF")))));
    // The distance 42 is the one Total_Mercadorias passes for the sheets of persons; both must
    // change together for the total to stay under its column.
    Antes_Da_Direita(42, Montante(valor));
    Na_Coluna(62, Sim_Nao_Maiusculo(r.Campo(QStringLiteral("IN_SUBSTITUICAO_TRIBUTARIA"))));
    Linha_Na_Coluna(82, Sim_Nao_Maiusculo(r.Campo(QStringLiteral("In_Relacao_Interdependencia"))));
    return valor;
}

// The Ex code in three places; an empty one stays empty.
QString Codigo_Ex(const QVariant &campo)
{
    const QString ex = Aparado(campo);
    // Emptiness is tested on the trimmed text, so a field of blanks also stays empty and is not
    // passed to Ordem as a number.
    return ex.isEmpty() ? QString() : Ordem(campo, 3);
}

// The row printed; its stored amount, for the total.
QVariant Linha_Mercadoria(const Registros &r)
{
    const QVariant valor = r.Campo(QStringLiteral("Va_Mercadoria_Insumo"));
    Fonte(8.9, false);
    Avanca(0.15, 3);
    Texto_Aberto(Ordem(r.Campo(QStringLiteral("N")), 3));
    Na_Coluna(8, Mascara::formata(Aparado(r.Campo(QStringLiteral("CO_CLASSIFICACAO_FISCAL"))), Mascara::Padrao_NCM));
    // The Ex code is padded to five characters and followed by two blanks, so the description
    // starts seven characters in whether or not there is a code.
    Na_Coluna(17, Codigo_Ex(r.Campo(QStringLiteral("Co_Ex"))).rightJustified(5, u' ') + Brancos(2)
                      + Texto(r.Campo(QStringLiteral("NO_MERCADORIA_INSUMO"))));
    const QString montante = Montante(valor);
    // The start is measured back from the right edge, so amounts of different lengths end at the
    // same place: with a width of 80 and an amount 10 wide, the text starts at 62. The space left
    // after it holds the "SIM" or "NÃO" set at the right edge.
    Na_Coluna(PrintSurface::printer().width() - PrintSurface::printer().textWidth(montante) - 8,
              Brancos(3) + montante);
    A_Direita(Sim_Nao_Maiusculo(r.Campo(QStringLiteral("IN_SUBSTITUICAO_TRIBUTARIA"))));
    return valor;
}

void Total_Mercadorias(const QString &ficha, const Soma_Armazenada &total)
{
    if (ficha == u"23") {
        Desce(0.3);
        PrintSurface::printer().setX(3);
    } else {
        Avanca(0.5, 3);
    }
    Texto_Aberto(QStringLiteral("T O T A L"));
    const QString texto = total.formata(Padrao_Montante);
    Antes_Da_Direita(De_Pessoas(ficha) ? 42 : 5.5, texto);
    Linha_Em_Branco();
}

}

void Imprime_Ficha_Estabelecimentos(Registros &estabelecimentos)
{
    // Set before the protected body, so that a failure inside it finds the routine already named.
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Estabelecimentos)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("19"));
        if (!Nova_Pagina(QStringLiteral("19")))
            return;
        Linhas_Pagina = 0;
        // The loop starts wherever the records stand and does not rewind them; the caller
        // positions them. The page is already open, so an empty set gives a page without
        // establishments.
        for (; !estabelecimentos.Fim(); estabelecimentos.Proximo()) {
            if (Cancelado())
                return;
            // Seven establishments a page.
            if (Linhas_Pagina >= 49) {
                if (!Nova_Pagina(QStringLiteral("19")))
                    return;
                Linhas_Pagina = 0;
            }
            Bloco_Estabelecimento(estabelecimentos,
                                  Texto(estabelecimentos.Campo(QStringLiteral("Nu_CNPJ_Estabelecimento"))), Modo::Tela);
            Linha_Em_Branco();
            // Each block counts as a fixed seven lines, with or without its substitution line.
            // Seven blocks reach 49, and the eighth then opens a new page.
            Linhas_Pagina += 7;
        }
    });
}

void Imprime_Estabelecimento(Registros &estabelecimentos)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Estabelecimento)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("19"));
        if (!Nova_Pagina(QStringLiteral("19")))
            return;
        // The CNPJ comes from the current establishment and the rest from the current row, so the
        // caller must keep both on the same establishment. No loop runs here: one call prints one
        // record.
        Bloco_Estabelecimento(estabelecimentos, User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento,
                              Modo::Pasta);
    });
}

// Neither parameter is read: the sheet is fixed as "20" and the rows come from Registros_Ficha.
void Imprime_Ficha_Apuracao_IPI(const QString &, int)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Apuracao_IPI)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("20"));
        Config_Fichas::Avisa_Gravados(QStringLiteral("20"), {}, Lugares_Incertos_20(Registros_Ficha));
        if (!Nova_Pagina(QStringLiteral("20")))
            return;
        // Blocks are counted by row, so a month stored in three periods takes three of the five
        // places. The test comes before the printing, so exactly five rows do not open a second
        // page.
        int blocos = 0;
        for (Registros &r = Registros_Ficha; !r.Fim(); r.Proximo()) {
            if (Cancelado())
                return;
            // Five months a page.
            if (blocos == 5) {
                if (!Nova_Pagina(QStringLiteral("20")))
                    return;
                blocos = 0;
            }
            Bloco_Apuracao(r);
            ++blocos;
        }
    });
}

void Imprime_Fichas_Mercadorias_IPI(const QString &ficha)
{
    if (ficha != u"23" && ficha != u"24" && ficha != u"25" && ficha != u"26")
        return;
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Fichas_Mercadorias_IPI)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(ficha);
        Soma_Armazenada total;
        int linhas = 0;
        // Makes the first row open a page, which the row count of 0 would not do. Afterwards the
        // count decides: it stands at 55 once 55 rows are printed, so the 56th opens the next
        // page.
        bool primeira = true;
        for (Registros &r = Registros_Ficha; !r.Fim(); r.Proximo()) {
            // Leaving here also skips the total, so a cancelled run does not print a partial sum
            // as the sheet's total.
            if (Cancelado())
                return;
            // Fifty-five rows a page, each page under its column headings.
            if (primeira || linhas > 54) {
                if (!Nova_Pagina(ficha))
                    return;
                Cabecalho_Mercadorias(ficha);
                linhas = 0;
                primeira = false;
            }
            // The call both prints the row and returns its amount, so each printed row is added
            // once. The sum lives outside the page handling and runs on across page breaks.
            Acumula(total, De_Pessoas(ficha) ? Linha_Pessoa(r) : Linha_Mercadoria(r));
            ++linhas;
        }
        Avanca_Na_Coluna(0.25);
        Regua();
        Total_Mercadorias(ficha, total);
    });
}

}
