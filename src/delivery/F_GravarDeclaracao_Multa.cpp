// The late-filing fine base: a kind and an amount from trimestral sums of the
// income-tax sheets 12, 14 and 15.
#include "F_GravarDeclaracao.h"

#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"
#include "verification/LimLegal.h"

#include <QSqlRecord>

#include <array>
#include <map>

namespace F_GravarDeclaracao {

namespace {

// A term of the base: a sheet, the lines added and the lines taken away.
struct Termo
{
    const char *nome;
    int ficha;
    std::initializer_list<int> mais;
    std::initializer_list<int> menos;
};

const Termo A12{"A12", 12, {1, 2, 22}, {3, 4, 5, 6, 7, 8, 9}};
const Termo B12{"B12", 12, {1, 2, 18}, {3, 4, 5, 6, 7, 8}};
const Termo R15{"R15", 15, {29, 30, 31, 40}, {}};
const Termo P14A{"P14A", 14, {26, 27, 28, 37}, {}};
const Termo P14B{"P14B", 14, {62, 63, 64, 76}, {}};

// A term beyond the range of a declaration, named in the description.
class Falha_Termo : public FalhaCalculo
{
public:
    using FalhaCalculo::FalhaCalculo;
};

constexpr int Todos = 0;     // every row of the sheet, whatever its quarter

QString Descricao(const Termo &termo, int trimestre)
{
    const QString periodo = trimestre == Todos ? QStringLiteral("todos os períodos")
                                               : QStringLiteral("%1º trimestre").arg(trimestre);
    return QStringLiteral("A base de cálculo da multa por atraso não pode ser gravada: o termo %1 (ficha %2, %3) "
                          "está fora dos limites de valor da declaração.")
        .arg(QLatin1StringView(termo.nome))
        .arg(termo.ficha)
        .arg(periodo);
}

// The rows of the sheets the base reads, each table read once for the open
// declaration. A line is summed on its own, each row's value read to four
// decimals: a Null line counts 0 and never drops the row's other lines.
class Fichas_Base
{
public:
    Valor Calcula(const Termo &termo, int trimestre)
    {
        try {
            const Valor valor = Soma(termo.ficha, termo.mais, trimestre) - Soma(termo.ficha, termo.menos, trimestre);
            if (valor.naFaixaDeclaracao())
                return valor;
        } catch (const FalhaCalculo &) {
        }
        throw Falha_Termo(Descricao(termo, trimestre));
    }

private:
    const LimLegal::Registros_Ficha &Registros(int ficha)
    {
        auto it = lidas.find(ficha);
        if (it == lidas.end())
            it = lidas.emplace(ficha, LimLegal::Registros_Ficha::Le(VarPublica::Tabela_Ficha[ficha])).first;
        if (it->second.Tabela().isEmpty())
            throw RuntimeError::Raised(RuntimeError::Error{
                RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + VarPublica::Tabela_Ficha[ficha]});
        return it->second;
    }

    Valor Soma(int ficha, std::initializer_list<int> linhas, int trimestre)
    {
        const LimLegal::Registros_Ficha &rs = Registros(ficha);
        const int periodo = rs.Coluna_Campo(QStringLiteral("In_Trimestre"));
        QList<int> campos;
        for (int linha : linhas)
            campos << rs.Coluna_Campo(QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
        Valor soma;
        for (int i = 0; i < rs.Quantidade(); ++i) {
            if (trimestre != Todos && !Leitura_Lugar::Le(rs.Campo(i, periodo), trimestre, trimestre))
                continue;
            for (int campo : campos) {
                // A damaged value (no number, or none an amount holds) leaves the term unknown.
                soma += Campo_Entrega::Le_Valor(rs.Campo(i, campo)).Quantia();
            }
        }
        return soma;
    }

    std::map<int, LimLegal::Registros_Ficha> lidas;
};

Valor Positivo(Valor v)
{
    return v > Valor() ? v : Valor();
}

QString Campo(const QSqlRecord &declaracao, const char *coluna)
{
    const QVariant v = declaracao.value(QLatin1StringView(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The declaration's answers that choose the kind.
struct Situacao
{
    QString qualificacao, forma;
    bool anual = false, trimestral = false;
    bool ri = false, re = false;       // Refis with exemption or reduction; Refis with exploration profit
    int primeiro = 1;                  // first quarter of the period

    explicit Situacao(const QSqlRecord &d)
        : qualificacao(Campo(d, "In_Qualificacao_PJ")), forma(Campo(d, "In_Forma_Tributacao"))
    {
        const QString apuracao = Campo(d, "In_Forma_Apuracao");
        anual = apuracao == u"1";
        trimestral = apuracao == u"2";
        const bool refis = Campo(d, "In_Refis") == u"1";
        ri = refis && Campo(d, "In_Isencao_Reducao") == u"1";
        re = refis && Campo(d, "In_Lucro_Exploracao") == u"1";
        // A mask without any "1" has no period to narrow: every quarter is summed.
        primeiro = int(Campo(d, "In_Trimestres_Periodo").indexOf(u'1')) + 1;
        if (primeiro < 1)
            primeiro = 1;
    }
};

// The sum over the period's quarters of what each quarter gives.
template<typename F>
Valor Soma_Periodo(const Situacao &s, F porTrimestre)
{
    Valor total;
    for (int q = s.primeiro; q <= 4; ++q)
        total += porTrimestre(q);
    return total;
}

struct Base
{
    QString tipo;
    Valor valor;
};

// Form 4 (real and arbitrated profit): sheet 15 over the period, and the real
// profit's term of sheet 12 added once for the year when it is a profit, or
// each quarter's profit when the assessment is quarterly. The kinds: with a
// profit, without one, quarterly.
Base Base_Forma_4(const Situacao &s, Fichas_Base &f, const Termo &real, std::array<const char *, 3> tipos)
{
    const auto r15 = [&f](int q) { return f.Calcula(R15, q); };
    if (!s.anual)
        return {QLatin1StringView(tipos[2]),
                Soma_Periodo(s, [&](int q) { return r15(q) + Positivo(f.Calcula(real, q)); })};
    const Valor lucro = f.Calcula(real, Todos);
    if (lucro > Valor())
        return {QLatin1StringView(tipos[0]), Soma_Periodo(s, r15) + lucro};
    return {QLatin1StringView(tipos[1]), Soma_Periodo(s, r15)};
}

Base Base_Qualificacao_1(const Situacao &s, Fichas_Base &f)
{
    const auto a12 = [&f](int q) { return Positivo(f.Calcula(A12, q)); };
    const auto r15 = [&f](int q) { return f.Calcula(R15, q); };
    // Forms 2 and 5 take the presumed profit's second block with Refis and an
    // exemption; forms 8 and 9 with Refis and the exploration profit.
    const bool blocoB = (s.forma == u"8" || s.forma == u"9") ? s.re : s.ri;
    const auto p14 = [&f, blocoB](int q) { return f.Calcula(blocoB ? P14B : P14A, q); };

    if (s.forma == u"1") {
        if (s.anual)
            return {QStringLiteral("01"), a12(4)};
        if (s.trimestral)
            return {QStringLiteral("02"), Soma_Periodo(s, a12)};
        return {};      // a stored declaration is always annual or trimestral
    }
    if (s.forma == u"2")
        return {s.ri ? QStringLiteral("03") : QStringLiteral("04"), Soma_Periodo(s, p14)};
    if (s.forma == u"3")
        return {QStringLiteral("05"), Soma_Periodo(s, r15)};
    if (s.forma == u"5")
        return {s.ri ? QStringLiteral("06") : QStringLiteral("07"),
                Soma_Periodo(s, [&](int q) { return p14(q) + r15(q); })};
    if (s.forma == u"4")
        return Base_Forma_4(s, f, A12, {"08", "09", "10"});
    if (s.forma == u"8")
        return {s.re ? QStringLiteral("11") : QStringLiteral("12"),
                Soma_Periodo(s, [&](int q) { return p14(q) + a12(q); })};
    if (s.forma == u"9")
        return {s.re ? QStringLiteral("13") : QStringLiteral("14"),
                Soma_Periodo(s, [&](int q) { return p14(q) + r15(q) + a12(q); })};
    return {};
}

Base Base_Qualificacao_2_3(const Situacao &s, Fichas_Base &f)
{
    const auto b12 = [&f](int q) { return Positivo(f.Calcula(B12, q)); };
    const auto r15 = [&f](int q) { return f.Calcula(R15, q); };
    if (s.forma == u"1")
        return s.anual ? Base{QStringLiteral("15"), b12(4)} : Base{QStringLiteral("16"), Soma_Periodo(s, b12)};
    if (s.forma == u"4")
        return Base_Forma_4(s, f, B12, {"17", "18", "19"});
    if (s.forma == u"3")
        return {QStringLiteral("21"), Soma_Periodo(s, [&](int q) { return Positivo(r15(q)); })};
    return {};
}

Base Calcula_Base(const Situacao &s)
{
    Fichas_Base fichas;
    if (s.qualificacao == u"1")
        return Base_Qualificacao_1(s, fichas);
    if (s.qualificacao == u"2" || s.qualificacao == u"3")
        return Base_Qualificacao_2_3(s, fichas);
    if (s.forma == u"6" || s.forma == u"7")
        return {QStringLiteral("20"), Valor()};
    return {};
}

}

QString Calcula_Base_Multa(const QSqlRecord &declaracao, QString &tipo)
{
    Base base;
    try {
        base = Calcula_Base(Situacao(declaracao));
    } catch (const Falha_Termo &) {
        throw;
    } catch (const FalhaCalculo &) {
        // Terms within range whose total is not.
        throw FalhaCalculo(QStringLiteral("A base de cálculo da multa por atraso está fora dos limites de valor "
                                          "da declaração e não pode ser gravada."));
    }
    // An amount is never written under a blank kind.
    const std::optional<QString> texto = Formata_Valor_Entrega(base.tipo.isEmpty() ? Valor() : base.valor);
    if (!texto)
        throw FalhaCalculo(QStringLiteral("A base de cálculo da multa por atraso (tipo %1) está fora dos limites de "
                                          "valor da declaração e não pode ser gravada.")
                               .arg(base.tipo));
    tipo = base.tipo;
    return *texto;
}

QString Calcula_Base_Multa(QString &tipo)
{
    return Calcula_Base_Multa(Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao), tipo);
}

}
