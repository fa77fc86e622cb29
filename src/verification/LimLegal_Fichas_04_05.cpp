// The cross-sheet checks of sheets 04 and 05: the expenses against the
// answers and the lists of royalties and services (sheets 44 and 45), and the
// legal limits of the donations and of the non-deductible parts.
#include "verification/LimLegal.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"

#include <QHash>
#include <QSqlError>

#include <memory>
#include <optional>

namespace LimLegal {

namespace {

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// The sum of lines over every row of a sheet's value column 1 (all quarters).
Valor Soma_Coluna_1(int ficha, const QString &linhas)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], linhas, {{QStringLiteral("In_Coluna"), 1}});
}

Valor Royalties_Pais_04()
{
    return Soma_Coluna_1(4, QStringLiteral("Linha_17+Linha_41"));
}

Valor Royalties_Exterior_04()
{
    return Soma_Coluna_1(4, QStringLiteral("Linha_18+Linha_42"));
}

bool Sem_Royalties_Nem_Pagamentos()
{
    return Declaracao().In_Royalties_Pagos == u"0" && Declaracao().In_Pagamentos_Brasil_Exterior == u"0";
}

// ---- Against the answers (once) --------------------------------------------------------

// The expenses of a sheet hold royalties while the declaration says it paid
// none and made no payments for services.
void Verifica_Resposta(const QString &codigo, const std::function<Valor()> &soma)
{
    Executa_Verificacao(codigo, [&] {
        if (soma() > Valor() && Sem_Royalties_Nem_Pagamentos())
            Registra_Simples(codigo);
    });
}

// ---- Against sheets 44 and 45 (once) -------------------------------------------------------

// A list's value as a sum takes it, read as every stored value is
// (Campo_Entrega::Le_Valor): a blank adds 0, and a damaged value (no number,
// or none an amount holds) adds nothing, the check of stored values naming it.
Valor Parcela(const QVariant &v)
{
    return Campo_Entrega::Le_Valor(v).Montante().value_or(Valor());
}

// The rows of a list of the declaration, of one sheet where condicaoFicha
// names it, read through SQLite itself (a list holds up to 999 rows): the
// columns named as the schema names them. A failing database is raised.
std::unique_ptr<PreparedStatement> Consulta_Somas_Lista(const QSqlDatabase &db, const QString &nomeTabela,
                                                        const QStringList &colunas, const QString &condicaoFicha)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(colunas.join(u','), nomeTabela);
    QVariantList valores{Declaracao().In_Declaracao};
    if (!condicaoFicha.isEmpty()) {
        sql += QStringLiteral(" AND In_Ficha = ?");
        valores << condicaoFicha;
    }
    auto q = std::make_unique<PreparedStatement>(db, sql);
    for (int i = 0; i < valores.size(); ++i)
        q->bind(i, valores[i]);
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    return q;
}

// The amounts of the rows of a list of the home country, or of the other
// countries. "Brasil" is compared without regard to case: the lists store the
// name as the country table has it ("BRASIL").
Valor Le_Soma_Lista(int ficha, const QStringList &campos, const QString &condicaoFicha, bool doPais)
{
    const QSqlDatabase db = Banco::db();
    const QString tabela = VarPublica::Tabela_Ficha[ficha];
    const QString nomeTabela = Schema::tabelaSegura(db, tabela);
    if (nomeTabela.isEmpty())
        throw RuntimeError::Raised({RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela});
    QStringList colunas{QStringLiteral("No_Pais")};
    colunas << campos;
    for (QString &coluna : colunas) {
        const QString segura = Schema::colunaSegura(db, tabela, coluna);
        if (segura.isEmpty())
            throw RuntimeError::Raised(
                {RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, coluna)});
        coluna = segura;
    }
    const auto consulta = Consulta_Somas_Lista(db, nomeTabela, colunas, condicaoFicha);
    PreparedStatement &q = *consulta;
    Valor total;
    while (q.next()) {
        // A row without a country is neither of the home country nor of another.
        const QVariant pais = q.value(0);
        if (pais.isNull())
            continue;
        if ((pais.toString().trimmed().compare(u"Brasil", Qt::CaseInsensitive) == 0) != doPais)
            continue;
        for (int i = 1; i <= campos.size(); ++i)
            total += Parcela(q.value(i));
    }
    return total;
}

// The sums of a list's home-country rows and of its other rows, read in one
// pass (the checks ask for both sides of the same lists): nothing when the
// table or a column is missing, and a side whose sum leaves the range of an
// amount left out, so that reading that side alone raises as it always did.
struct Somas_Dos_Lados
{
    std::optional<Valor> pais, exterior;
};

std::optional<Somas_Dos_Lados> Le_Somas_Dos_Lados(int ficha, const QStringList &camposPais,
                                                   const QStringList &camposExterior, const QString &condicaoFicha)
{
    const QSqlDatabase db = Banco::db();
    const QString tabela = VarPublica::Tabela_Ficha[ficha];
    const QString nomeTabela = Schema::tabelaSegura(db, tabela);
    if (nomeTabela.isEmpty())
        return std::nullopt;
    QStringList colunas{QStringLiteral("No_Pais")};
    colunas << camposPais << camposExterior;
    for (QString &coluna : colunas) {
        coluna = Schema::colunaSegura(db, tabela, coluna);
        if (coluna.isEmpty())
            return std::nullopt;
    }
    const auto consulta = Consulta_Somas_Lista(db, nomeTabela, colunas, condicaoFicha);
    PreparedStatement &q = *consulta;
    Somas_Dos_Lados somas{Valor(), Valor()};
    while (q.next()) {
        // A row without a country is neither of the home country nor of another.
        const QVariant pais = q.value(0);
        if (pais.isNull())
            continue;
        const bool doPais = pais.toString().trimmed().compare(u"Brasil", Qt::CaseInsensitive) == 0;
        std::optional<Valor> &total = doPais ? somas.pais : somas.exterior;
        if (!total)
            continue;
        const int primeira = doPais ? 1 : 1 + int(camposPais.size());
        const int campos = int(doPais ? camposPais.size() : camposExterior.size());
        try {
            for (int i = primeira; i < primeira + campos; ++i)
                *total += Parcela(q.value(i));
        } catch (const FalhaCalculo &) {
            total.reset();
        }
    }
    return somas;
}

// The sums already read while the step's tables are open: sheets 04 and 05
// ask for the same sums of the same lists, which the step does not change.
struct Somas_Das_Listas
{
    bool abertas = false;
    QHash<QString, Valor> somas;
};
Somas_Das_Listas somasDasListas;

QString Chave_Soma_Lista(int ficha, const QStringList &campos, const QString &condicaoFicha, bool doPais)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(ficha)
        .arg(campos.join(u','), condicaoFicha, doPais ? QStringLiteral("1") : QStringLiteral("0"));
}

// The sum of the fields of one side of a list (camposPais for the home
// country, camposExterior for the others).
Valor Soma_Lista(int ficha, const QStringList &camposPais, const QStringList &camposExterior,
                 const QString &condicaoFicha, bool doPais)
{
    const QStringList &campos = doPais ? camposPais : camposExterior;
    if (!somasDasListas.abertas)
        return Le_Soma_Lista(ficha, campos, condicaoFicha, doPais);
    const QString chave = Chave_Soma_Lista(ficha, campos, condicaoFicha, doPais);
    const auto achada = somasDasListas.somas.constFind(chave);
    if (achada != somasDasListas.somas.cend())
        return *achada;
    if (const std::optional<Somas_Dos_Lados> lados = Le_Somas_Dos_Lados(ficha, camposPais, camposExterior, condicaoFicha)) {
        if (lados->pais)
            somasDasListas.somas.insert(Chave_Soma_Lista(ficha, camposPais, condicaoFicha, true), *lados->pais);
        if (lados->exterior)
            somasDasListas.somas.insert(Chave_Soma_Lista(ficha, camposExterior, condicaoFicha, false), *lados->exterior);
        if (const std::optional<Valor> &soma = doPais ? lados->pais : lados->exterior)
            return *soma;
    }
    const Valor soma = Le_Soma_Lista(ficha, campos, condicaoFicha, doPais);
    somasDasListas.somas.insert(chave, soma);
    return soma;
}

const QStringList Campos_Royalties{QStringLiteral("Va_Direitos_Rel_Software"), QStringLiteral("Va_Direitos_Exc_Software"),
                                   QStringLiteral("Va_Direitos_Marcas"), QStringLiteral("Va_Direitos_Patentes"),
                                   QStringLiteral("Va_Direitos_Cultivares")};

QStringList Campos_Servicos(bool doPais)
{
    return {QStringLiteral("Va_Servicos_Com_Transferencia"),
            doPais ? QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil")
                   : QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior")};
}

// The lines of sheets 04 and 05 are exactly zero while the lists hold amounts.
void Verifica_Listas(const QString &codigo, const Valor &linhas, bool doPais)
{
    if (linhas != Valor())
        return;
    const Valor listas = Soma_Lista(44, Campos_Royalties, Campos_Royalties, QStringLiteral("44"), doPais)
                         + Soma_Lista(45, Campos_Servicos(true), Campos_Servicos(false), QString(), doPais);
    if (listas != Valor())
        Registra_Simples(codigo);
}

void Verifica_Fichas_44_45_Pais(const QString &prefixo)
{
    Executa_Verificacao(prefixo + QStringLiteral("030"), [&] {
        Verifica_Listas(prefixo + QStringLiteral("030"), Royalties_Pais_04() + Soma_Coluna_1(5, QStringLiteral("Linha_27")),
                        true);
    });
}

void Verifica_Fichas_44_45_Exterior(const QString &prefixo)
{
    Executa_Verificacao(prefixo + QStringLiteral("040"), [&] {
        Verifica_Listas(prefixo + QStringLiteral("040"),
                        Royalties_Exterior_04() + Soma_Coluna_1(5, QStringLiteral("Linha_28")), false);
    });
}

// ---- Sheet 05 per quarter ---------------------------------------------------------------------

// A code of variant A that takes the digit 3 with rural activity.
QString Codigo_05A(const QString &sufixo)
{
    return (Atividade_Rural() ? QStringLiteral("053") : QStringLiteral("050")) + sufixo;
}

// The lines of a limit: the base line of sheet 07, the 1.5 % line (b) and its
// code, the 2 % line (b + 1) and its code.
struct Limite_Doacoes
{
    int linhaBase = 0;
    int linha = 0;
    QString codigo15;
    QString codigo2;
};

std::optional<Limite_Doacoes> Limite_Da_Variante()
{
    if (Variante_Ficha == u"05A")
        return Limite_Doacoes{57, 7, Codigo_05A(QStringLiteral("510")), Codigo_05A(QStringLiteral("520"))};
    if (Variante_Ficha == u"05B")
        return Limite_Doacoes{66, 8, QStringLiteral("051510"), QStringLiteral("051520")};
    if (Variante_Ficha == u"05C")
        return Limite_Doacoes{38, 14, QStringLiteral("052510"), QStringLiteral("052520")};
    return std::nullopt;
}

// Column 2 of a limited line must hold at least the part of column 1 above
// the limit, less 1, and all of column 1 when the base is negative. The limit
// is computed in floating point and taken to four decimals.
bool Excede_Limite(const Valor &base, double percentual, const Valor &coluna1, const Valor &coluna2)
{
    if (base < Valor())
        return coluna2 < coluna1;
    const Valor limite = Valor::deDouble(base.paraDouble() * percentual);
    return coluna2 < coluna1 - limite - Valor::deInteiro(1);
}

void Verifica_Limite_15(const Limite_Doacoes &l)
{
    const Valor u = Valor_Linha(Rs_Ficha_05, l.linha, 1);
    const Valor w = Valor_Linha(Rs_Ficha_05, l.linha, 2);
    const Valor s = Valor_Linha(Rs_Ficha_05, l.linha + 1, 1);
    const Valor base = Valor_Linha(Rs_Ficha_07, l.linhaBase, 1) + u + s;
    if (!Excede_Limite(base, 0.015, u, w))
        return;
    Registra_Periodo(l.codigo15);
    Marca_Parametro_Fiscal(1);
}

void Verifica_Limite_2(const Limite_Doacoes &l)
{
    const Valor u = Valor_Linha(Rs_Ficha_05, l.linha + 1, 1);
    const Valor w = Valor_Linha(Rs_Ficha_05, l.linha + 1, 2);
    const Valor base = Valor_Linha(Rs_Ficha_07, l.linhaBase, 1) + u;
    if (!Excede_Limite(base, 0.02, u, w))
        return;
    Registra_Periodo(l.codigo2);
    Marca_Parametro_Fiscal(2);
}

// A line whose non-deductible part (column 2) must cover its whole value.
struct Cobertura
{
    QString variante;
    int linha;
    QString codigo;
    int parametro;
};

QList<Cobertura> Coberturas()
{
    const bool rural = Atividade_Rural();
    QList<Cobertura> lista{
        {QStringLiteral("05A"), 9, Codigo_05A(QStringLiteral("530")), 3},
        {QStringLiteral("05B"), 10, QStringLiteral("051530"), 3},
        {QStringLiteral("05C"), 16, QStringLiteral("052530"), 3},
        {QStringLiteral("05A"), 25, Codigo_05A(QStringLiteral("540")), 4},
    };
    if (rural)
        lista << Cobertura{QStringLiteral("05A"), 49, QStringLiteral("053545"), 5};
    lista << Cobertura{QStringLiteral("05B"), 26, QStringLiteral("051540"), 4}
          << Cobertura{QStringLiteral("05A"), 26, Codigo_05A(QStringLiteral("550")), 6};
    if (rural)
        lista << Cobertura{QStringLiteral("05A"), 50, QStringLiteral("053555"), 7};
    lista << Cobertura{QStringLiteral("05B"), 24, QStringLiteral("051550"), 6}
          << Cobertura{QStringLiteral("05C"), 5, QStringLiteral("052550"), 6};
    return lista;
}

void Verifica_Trimestre_05()
{
    if (const auto limite = Limite_Da_Variante()) {
        Executa_Verificacao(limite->codigo15, [&] { Verifica_Limite_15(*limite); });
        Executa_Verificacao(limite->codigo2, [&] { Verifica_Limite_2(*limite); });
    }
    for (const Cobertura &c : Coberturas()) {
        if (c.variante != Variante_Ficha)
            continue;
        Executa_Verificacao(c.codigo, [&] {
            if (Valor_Linha(Rs_Ficha_05, c.linha, 2) < Valor_Linha(Rs_Ficha_05, c.linha, 1)) {
                Registra_Periodo(c.codigo);
                Marca_Parametro_Fiscal(c.parametro);
            }
        });
    }
}

}

void Guarda_Somas_Listas(bool guarda)
{
    somasDasListas = Somas_Das_Listas{guarda, {}};
}

void Verifica_Ficha_04()
{
    Localiza_Ficha(QStringLiteral("04"));
    if (Ficha_Atual.isEmpty() || Variante_Ficha != u"04A")
        return;
    const QString prefixo = Prefixo_Atividade(QStringLiteral("04"));
    Verifica_Resposta(prefixo + QStringLiteral("010"), Royalties_Pais_04);
    Verifica_Resposta(prefixo + QStringLiteral("020"), Royalties_Exterior_04);
    Verifica_Fichas_44_45_Pais(prefixo);
    Verifica_Fichas_44_45_Exterior(prefixo);
}

void Verifica_Ficha_05()
{
    Localiza_Ficha(QStringLiteral("05"));
    if (Ficha_Atual.isEmpty())
        return;
    const QString prefixo = Prefixo_Atividade(QStringLiteral("05"));
    Percorre_Trimestres(Rs_Ficha_05, Verifica_Trimestre_05);
    if (Variante_Ficha != u"05A")
        return;
    Verifica_Resposta(prefixo + QStringLiteral("010"), [] { return Soma_Coluna_1(5, QStringLiteral("Linha_27")); });
    Verifica_Resposta(prefixo + QStringLiteral("020"), [] { return Soma_Coluna_1(5, QStringLiteral("Linha_28")); });
    Verifica_Fichas_44_45_Pais(prefixo);
    Verifica_Fichas_44_45_Exterior(prefixo);
}

}
