#include "Geral.h"

#include "Banco.h"
#include "User_Types_Public.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Geral {

namespace {

constexpr QChar Sim = u'1';
constexpr QChar Nao = u'0';

// The month of a ddmm text: the number in its third and fourth characters, 0
// when they hold none.
int Mes_Ddmm(const QString &ddmm)
{
    return ddmm.mid(2, 2).trimmed().toInt();
}

int Trimestre_Do_Mes(int mes)
{
    return (mes - 1) / 3 + 1;
}

// Each month of the quarters marked in the quarter mask that lies in the
// period gets "1" in the month mask.
void Marca_Meses(const tpMarcas<4> &trimestres, const tpMarcas<12> &periodo, tpMarcas<12> &meses)
{
    for (int m = 1; m <= 12; ++m)
        if (trimestres[Trimestre_Do_Mes(m)] == Sim && periodo[m] == Sim)
            meses[m] = Sim;
}

// The estimate quarters of a combination of quarter assessments of forms 8 and
// 9; "0000" when the combination is not allowed.
QString Trimestres_Estimativa(const tpNovaDeclaracao &d)
{
    // A normal declaration that leaves the Simples (or its immunity) mid-year
    // takes the combinations of the special situation.
    QString situacao = d.In_Situacao_Declaracao.trimmed();
    if (situacao == u"0" && d.In_Desenquadramento.trimmed() == u"1")
        situacao = QStringLiteral("1");
    const tpMarcas<4> &apuracao = d.In_Trimestres_Apuracao_IR_CSLL;
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT Trimestres_Estimativa FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL "
                                       "WHERE In_Refis = ? AND In_Forma_Tributacao = ? AND In_Situacao = ? "
                                       "AND Trimestre1 = ? AND Trimestre2 = ? AND Trimestre3 = ? AND Trimestre4 = ?"),
                        {d.In_Refis.trimmed(), d.In_Forma_Tributacao.trimmed(), situacao, QString(apuracao[1]),
                         QString(apuracao[2]), QString(apuracao[3]), QString(apuracao[4])},
                        &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next() ? q.value(0).toString() : QStringLiteral("0000");
}

}

void Calcula_Mascaras_Periodo(const QString &inicio, const QString &fim)
{
    tpNovaDeclaracao &d = User_Types_Public::Nova_Declaracao;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    const bool porTrimestre = forma == u"8" || forma == u"9";
    // A limit whose month lies outside the year is held to the year.
    const int primeiroMes = std::max(1, Mes_Ddmm(inicio.trimmed().isEmpty() ? QStringLiteral("0101") : inicio));
    const int ultimoMes = std::min(12, Mes_Ddmm(fim));

    d.In_Trimestres_Real.Preenche(Nao);
    d.In_Trimestres_Presumido.Preenche(Nao);
    d.In_Trimestres_Periodo.Preenche(Nao);
    d.In_Periodos_Estimativa.Preenche(Nao);
    // Forms 4 and 5 hold here the quarters the user ticked as arbitrated.
    if (forma != u"3" && forma != u"4" && forma != u"5")
        d.In_Trimestres_Arbitramento.Preenche(Nao);
    d.In_Meses_Real.Preenche(Nao);
    d.In_Meses_Presumido.Preenche(Nao);
    d.In_Meses_Arbitramento.Preenche(Nao);
    d.In_Meses_Periodo.Preenche(Nao);
    d.In_Meses_Apuracao_IR_CSLL.Preenche(Nao);
    d.Pri_Trimestre_Periodo = d.Ult_Trimestre_Periodo = 0;
    d.Pri_Mes_Periodo = d.Ult_Mes_Periodo = 0;
    d.Pri_Trimestre_Arbitramento = 0;

    for (int m = primeiroMes; m <= ultimoMes; ++m)
        d.In_Trimestres_Periodo[Trimestre_Do_Mes(m)] = Sim;
    int trimestres = 0;
    for (int q = 1; q <= 4; ++q) {
        if (d.In_Trimestres_Periodo[q] != Sim)
            continue;
        ++trimestres;
        if (d.Pri_Trimestre_Periodo == 0)
            d.Pri_Trimestre_Periodo = static_cast<short>(q);
        d.Ult_Trimestre_Periodo = static_cast<short>(q);
    }
    d.In_Qtd_Trimestres_Periodo = QString::number(trimestres);

    tpMarcas<4> &real = d.In_Trimestres_Real;
    tpMarcas<4> &presumido = d.In_Trimestres_Presumido;
    tpMarcas<4> &arbitramento = d.In_Trimestres_Arbitramento;
    tpMarcas<4> &apuracao = d.In_Trimestres_Apuracao_IR_CSLL;
    const tpMarcas<4> &periodo = d.In_Trimestres_Periodo;
    for (int q = 1; q <= 4; ++q) {
        const bool fora = arbitramento[q] == Nao && periodo[q] == Sim;
        if (forma == u"1" || forma == u"6" || forma == u"7") {
            real[q] = periodo[q];
        } else if (forma == u"2") {
            presumido[q] = periodo[q];
        } else if (forma == u"3") {
            arbitramento[q] = periodo[q];
        } else if (forma == u"4") {
            real[q] = fora ? Sim : Nao;
        } else if (forma == u"5") {
            presumido[q] = fora ? Sim : Nao;
        } else if (porTrimestre) {
            const QChar escolha = apuracao[q];
            if (escolha == u'2') {
                real[q] = Sim;
            } else if (escolha == u'3') {
                presumido[q] = Sim;
            } else if (escolha == u'4' && forma == u"9") {
                arbitramento[q] = Sim;
            } else {
                real[q] = presumido[q] = Nao;
                if (forma == u"9")
                    arbitramento[q] = Nao;
            }
        }
    }

    for (int q = 1; q <= 4 && d.Pri_Trimestre_Arbitramento == 0; ++q)
        if (arbitramento[q] == Sim)
            d.Pri_Trimestre_Arbitramento = static_cast<short>(q);

    int meses = 0;
    for (int m = primeiroMes; m <= ultimoMes; ++m) {
        d.In_Meses_Periodo[m] = Sim;
        ++meses;
        if (d.Pri_Mes_Periodo == 0)
            d.Pri_Mes_Periodo = static_cast<short>(m);
        d.Ult_Mes_Periodo = static_cast<short>(m);
    }
    d.In_Qtd_Meses_Periodo = User_Types_Public::Texto_Fixo(QString::number(meses), 2);

    Marca_Meses(presumido, d.In_Meses_Periodo, d.In_Meses_Presumido);
    Marca_Meses(arbitramento, d.In_Meses_Periodo, d.In_Meses_Arbitramento);

    const bool anual = d.In_Forma_Apuracao.trimmed() == u"1";
    if (!porTrimestre) {
        // A quarter taxed in none of the three ways keeps its assessment.
        for (int q = 1; q <= 4; ++q) {
            if (arbitramento[q] == Sim)
                apuracao[q] = u'4';
            else if (presumido[q] == Sim)
                apuracao[q] = u'3';
            else if (real[q] == Sim)
                apuracao[q] = anual ? u'1' : u'2';
        }
    }

    if (forma == u"2" || forma == u"3" || forma == u"5" || porTrimestre)
        d.In_Forma_Apuracao = QStringLiteral("2");

    if (!porTrimestre) {
        Marca_Meses(real, d.In_Meses_Periodo, d.In_Meses_Real);
        // An annual assessment is held as the fourth quarter alone.
        if (d.In_Forma_Apuracao.trimmed() == u"1")
            real.Define(QStringLiteral("0001"));
        return;
    }

    d.In_Periodos_Estimativa.Define(Trimestres_Estimativa(d));
    for (int m = 1; m <= 12; ++m) {
        const QChar escolha = apuracao[Trimestre_Do_Mes(m)];
        if ((escolha == u'1' || escolha == u'2') && d.In_Meses_Periodo[m] == Sim)
            d.In_Meses_Real[m] = Sim;
    }
    // Presumed profit from the second quarter on: the first quarter is closed
    // in March, which has no estimate of its own.
    if (apuracao[1] == u'1' && apuracao[2] == u'3')
        d.In_Meses_Real[3] = Nao;
}

}
