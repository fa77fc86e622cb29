// What the cells of the record-list grids show for the values they store.
#include "Formularios.h"

#include "Banco.h"
#include "Cadeia.h"
#include "Leitura_Valor.h"
#include "Mascara.h"
#include "RetornaDados.h"
#include "User_Types_Public.h"
#include "VarPublica.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <cmath>
#include <functional>
#include <optional>

namespace Formularios {

namespace {

enum class Formato {
    CNPJ,                     // the CNPJ pattern
    CNPJ_14,                  // the CNPJ pattern when 14 characters, else unchanged
    CPF_CNPJ,                 // CPF for 11 characters, CNPJ for 14, else unchanged
    CPF_11,                   // the CPF pattern when 11 characters, else unchanged
    Nome,                     // the name of the code in its code table
    Valor,                    // an amount, or a count, by the rule's pattern
    Data,                     // DDMMYYYY in the date pattern
    Sim_Nao,                  // 1 "Sim", 2 "Não", other values unchanged
    Sim_Nao_Vazio,            // 1 "Sim", 2 "Não", other values empty
    Marca,                    // a ticked box "SIM", any other value "NÃO"
    Sim_1,                    // 1 "SIM", any other value "NÃO"
    NCM,                      // blank empty, 8 characters the NCM pattern, else unchanged
    CNC,                      // blank or "00000" empty, else unchanged
    Metodo,                   // the adjustment method of the open sheet's direction
    CNPJ_Raiz,                // the declarant's root and the stored branch digits
    CNPJ_Estabelecimento,     // the current IPI establishment, whatever the row
    Mes,                      // the month's first three letters, upper case
    Tipo_Estabelecimento,     // code, group and name of the establishment type
    Data_Periodo,             // DDMM and the declaration's year in the date pattern
};

struct Regra
{
    int coluna;               // -1: the columns that no other rule of the Tag names
    Formato formato;
    const char *tabela = nullptr;
    const char *chave = nullptr;
    const char *campo = nullptr;
    bool chaveNumerica = false;
    QStringView padrao = Mascara::Padrao_Valor;
    int aPartirDe = 0;        // for coluna -1: only columns from this one on
};

struct Colunas_Ficha
{
    const char *tag;
    QList<Regra> regras;
};

Regra nome(int coluna, const char *tabela, const char *chave, const char *campo, bool numerica = false)
{
    return Regra{coluna, Formato::Nome, tabela, chave, campo, numerica};
}

Regra simples(int coluna, Formato formato)
{
    return Regra{coluna, formato};
}

Regra valor(int coluna, QStringView padrao = Mascara::Padrao_Valor)
{
    Regra r{coluna, Formato::Valor};
    r.padrao = padrao;
    return r;
}

Regra valores_a_partir(int primeira)
{
    Regra r{-1, Formato::Valor};
    r.aPartirDe = primeira;
    return r;
}

// The column order of each grid is the one its form keeps; column 0 of most
// grids is the list order, shown as it is.
const QList<Colunas_Ficha> &Tabela_Colunas()
{
    static const QList<Colunas_Ficha> tabela = {
        {"AIN01", {nome(1, "CB_BENEFICIO_FISCAL", "Co_Beneficio_Fiscal", "No_Beneficio_Fiscal"),
                   nome(2, "CB_PROJETO", "Co_Projeto", "No_Projeto"),
                   simples(4, Formato::Data), simples(5, Formato::Data)}},
        {"BE01", {valor(3), valor(4)}},
        {"CE01", {simples(2, Formato::Sim_Nao), simples(3, Formato::Sim_Nao)}},
        {"COM01", {simples(1, Formato::CNPJ), simples(2, Formato::NCM), valor(3), valor(4)}},
        {"DEL01", {simples(1, Formato::CNPJ),
                   nome(2, "CB_TIPO_BENEFICIARIO", "Co_Tipo_Beneficiario", "No_Tipo_Beneficiario"),
                   nome(3, "CB_FORMA_DOACAO", "Co_Forma_Doacao", "No_Forma_Doacao"), valor(4)}},
        {"DEM01", {simples(1, Formato::CNPJ), nome(3, "CB_SIM_NAO", "Co_SimNao", "No_SimNao", true),
                   nome(4, "CB_RECEITA_IR_CSLL_RET_FONTE", "Co_Receita", "No_Receita"),
                   valor(5), valor(6), valor(7), valor(8)}},
        {"DS01", {simples(1, Formato::CNPJ_14)}},
        {"FCI01", {simples(1, Formato::CNPJ), valor(2, Mascara::Padrao_Valor_Inteiro),
                   valor(3, Mascara::Padrao_Valor_Inteiro), valor(4), simples(5, Formato::Data),
                   simples(6, Formato::Data)}},
        {"IPI01", {simples(0, Formato::CNPJ_Raiz), simples(1, Formato::Tipo_Estabelecimento), simples(5, Formato::Sim_1),
                   simples(6, Formato::Data_Periodo), simples(7, Formato::Data_Periodo)}},
        {"IPI02", {simples(0, Formato::CNPJ_Estabelecimento), simples(1, Formato::Mes),
                   nome(2, "CB_PERIODO", "Co_Periodo", "No_Periodo"),
                   nome(7, "CB_CREDOR_DEVEDOR", "Co_Credor_Devedor", "No_Credor_Devedor"), valores_a_partir(0)}},
        {"LE01", {simples(3, Formato::Sim_Nao_Vazio), valor(4, Mascara::Padrao_Percentual), valores_a_partir(5)}},
        {"PC01", {simples(1, Formato::CNPJ), simples(4, Formato::CNPJ), valor(3), valor(5),
                  nome(2, "CB_CONDICAO_CONSORCIO", "Co_Condicao_Consorcio", "No_Condicao_Consorcio")}},
        {"PP01", {nome(1, "CB_PAIS", "Co_Pais", "No_Pais"), simples(2, Formato::CNPJ), valor(4), valor(7),
                  valor(5, Mascara::Padrao_Percentual), valor(6, Mascara::Padrao_Percentual)}},
        {"PR01", {valores_a_partir(2)}},
        {"PR02", {valores_a_partir(2)}},
        {"RO01", {valores_a_partir(2)}},
        {"RPEXT01", {nome(1, "CB_PAIS", "Co_Pais", "No_Pais"),
                     nome(2, "CB_FORMA_RECEBIMENTO", "Co_Forma_Recebimento", "No_Forma_Recebimento"),
                     nome(3, "CB_NATUREZA_OPERACAO", "Co_Operacao", "No_Operacao")}},
        {"SO01", {simples(1, Formato::CPF_CNPJ),
                  nome(3, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio", "No_Qualificacao_Socio"),
                  nome(4, "CB_PAIS", "Co_Pais", "No_Pais"), simples(7, Formato::CPF_11),
                  nome(8, "CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre", "No_Qualificacao_Repre")}},
        {"SO02", {nome(1, "CB_PAIS", "Co_Pais", "No_Pais"), simples(2, Formato::CPF_CNPJ),
                  nome(4, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio", "No_Qualificacao_Socio")}},
        {"SO03", {simples(1, Formato::CPF_11),
                  nome(3, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio", "No_Qualificacao_Socio")}},
        {"TC01", {valor(2), valor(3), valor(8), simples(4, Formato::NCM), simples(5, Formato::CNC), simples(6, Formato::Marca),
                  simples(7, Formato::Metodo), valor(9, Mascara::Padrao_Quantidade_Inteira)}},
        {"RECB01", {simples(0, Formato::CNPJ_Raiz), valor(1),
                    nome(2, "CB_ATIVIDADE_ECONOMICA", "Co_Atividade", "No_Atividade")}},
        {"VC01", {simples(1, Formato::CNPJ), simples(2, Formato::NCM), valor(3)}},
    };
    return tabela;
}

const Regra *Regra_Da_Coluna(const QString &tag, int coluna)
{
    for (const Colunas_Ficha &f : Tabela_Colunas()) {
        if (tag != QLatin1String(f.tag))
            continue;
        for (const Regra &r : f.regras)
            if (r.coluna == coluna)
                return &r;
        for (const Regra &r : f.regras)
            if (r.coluna == -1 && coluna >= r.aPartirDe)
                return &r;
        return nullptr;
    }
    return nullptr;
}

bool Numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The number a text or a number holds, for the 1/2 answers.
std::optional<double> Numero(const QVariant &v)
{
    if (Numerico(v))
        return v.toDouble();
    bool ok = false;
    const double n = Cadeia::Apara(v.toString()).toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

// The names behind the codes, once per code for as long as the same database
// is open: the grid asks for them at every repaint of every cell.
struct Cache_Nomes
{
    QString banco;
    QHash<QString, QString> nomes;
};

Cache_Nomes &Cache()
{
    static Cache_Nomes cache;
    const QString banco = Banco::db().databaseName();
    if (cache.banco != banco) {
        cache.banco = banco;
        cache.nomes.clear();
    }
    return cache;
}

QString Nome_Em_Cache(const QString &chave, const std::function<QString()> &consulta)
{
    Cache_Nomes &cache = Cache();
    const auto it = cache.nomes.constFind(chave);
    if (it != cache.nomes.cend())
        return *it;
    const QString nome = consulta();
    cache.nomes.insert(chave, nome);
    return nome;
}

QString Nome_Codigo(const Regra &r, const QVariant &valor)
{
    const QString codigo = valor.toString();
    QVariant chave = codigo;
    if (r.chaveNumerica) {
        bool ok = false;
        const qlonglong n = Cadeia::Apara(codigo).toLongLong(&ok);
        if (!ok)
            return QString();
        chave = n;
    }
    const QString tabela = QLatin1String(r.tabela);
    const QString coluna = QLatin1String(r.chave);
    const QString campo = QLatin1String(r.campo);
    return Nome_Em_Cache(QStringList{tabela, coluna, campo, codigo}.join(QChar(0x1f)), [&] {
        return RetornaDados::Obtem_Descricao(tabela, coluna, chave, campo);
    });
}

// Sheet 30 lists exports, 32 imports; other sheets have no method to show.
std::optional<QString> Nome_Metodo(const QString &codigo)
{
    const QString ficha = VarPublica::Ficha_Corrente;
    int sentido = 0;
    if (ficha == u"30")
        sentido = 1;
    else if (ficha == u"32")
        sentido = 2;
    if (sentido == 0 || Cadeia::Apara(codigo).isEmpty())
        return std::nullopt;
    return Nome_Em_Cache(QStringLiteral("CB_METODO\x1f%1\x1f").arg(sentido) + codigo, [&] {
        return RetornaDados::Obtem_Valor_Consulta(
            {{QStringLiteral("In_Entr_Saida"), sentido}, {QStringLiteral("Co_Metodo"), codigo}},
            QStringLiteral("No_Metodo"), QStringLiteral("CB_METODO"));
    });
}

QString Raiz_Declarante()
{
    return User_Types_Public::Declaracao_Corrente.Nu_CNPJ.left(8);
}

QString CPF_Ou_CNPJ(const QString &texto)
{
    const QString n = Cadeia::Apara(texto);
    if (n.size() == 11)
        return Mascara::formata(n, Mascara::Padrao_CPF);
    if (n.size() == 14)
        return Mascara::formata(n, Mascara::Padrao_CNPJ);
    return texto;
}

// Found in the form's own list of establishment types, as the form shows them.
std::optional<QString> Nome_Tipo_Estabelecimento(const QString &codigo, const QSqlQueryModel *tipos)
{
    if (!tipos)
        return std::nullopt;
    for (int linha = 0; linha < tipos->rowCount(); ++linha) {
        const QSqlRecord r = tipos->record(linha);
        if (r.value(QStringLiteral("Co_Tipo_Estabelecimento")).toString() != codigo)
            continue;
        const bool industrial = Cadeia::Apara(r.value(QStringLiteral("Id_Grupo_Tipo")).toString()) == u"1";
        return codigo + (industrial ? QStringLiteral(" - Industrial / ") : QStringLiteral(" - Equiparados a Industrial / "))
            + Cadeia::Apara(r.value(QStringLiteral("No_Tipo_Estabelecimento")).toString());
    }
    return std::nullopt;
}

std::optional<QVariant> Aplica(const Regra &r, const QVariant &valor, const QSqlQueryModel *tipos)
{
    const QString texto = valor.toString();
    const QString aparado = Cadeia::Apara(texto);
    switch (r.formato) {
    case Formato::Nome:
        return Nome_Codigo(r, valor);
    case Formato::Metodo:
        if (const auto nome = Nome_Metodo(texto))
            return *nome;
        return std::nullopt;
    case Formato::Mes:
        return Nome_Codigo(Regra{1, Formato::Nome, "CB_PAMES", "In_Mes", "No_NoMes"}, valor).left(3).toUpper();
    case Formato::Tipo_Estabelecimento:
        if (const auto nome = Nome_Tipo_Estabelecimento(texto, tipos))
            return *nome;
        return std::nullopt;
    case Formato::CNPJ_Estabelecimento: {
        const QString numero =
            Raiz_Declarante() + Cadeia::Apara(User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento);
        return CPF_Ou_CNPJ(numero);
    }
    case Formato::Sim_Nao:
    case Formato::Sim_Nao_Vazio: {
        const auto n = Numero(valor);
        if (n == 1.0)
            return QStringLiteral("Sim");
        if (n == 2.0)
            return QStringLiteral("Não");
        return r.formato == Formato::Sim_Nao_Vazio ? std::optional<QVariant>(QString()) : std::nullopt;
    }
    case Formato::Sim_1:
        return Numero(valor) == 1.0 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    case Formato::Marca: {
        // Stored by other programs as -1 for ticked.
        const auto n = Numero(valor);
        return n && *n != 0.0 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    }
    default:
        break;
    }

    // The patterns leave an empty cell empty.
    if (valor.isNull())
        return std::nullopt;
    switch (r.formato) {
    case Formato::CNPJ:
        return Mascara::formata(texto, Mascara::Padrao_CNPJ);
    case Formato::CNPJ_14:
        if (aparado.size() == 14)
            return Mascara::formata(aparado, Mascara::Padrao_CNPJ);
        return std::nullopt;
    case Formato::CPF_CNPJ:
        return CPF_Ou_CNPJ(texto);
    case Formato::CPF_11:
        if (aparado.size() == 11)
            return Mascara::formata(aparado, Mascara::Padrao_CPF);
        return std::nullopt;
    case Formato::Valor:
        return Formata_Numero(valor, r.padrao);
    case Formato::Data:
        return Mascara::formata(texto, Mascara::Padrao_Data);
    case Formato::Data_Periodo:
        return Mascara::formata(texto + RetornaDados::Obtem_Ano_Declaracao(), Mascara::Padrao_Data);
    case Formato::NCM:
        if (aparado.isEmpty())
            return QString();
        if (aparado.size() == 8)
            return Mascara::formata(aparado, Mascara::Padrao_NCM);
        return std::nullopt;
    case Formato::CNC:
        if (aparado.isEmpty() || aparado == u"00000")
            return QString();
        return std::nullopt;
    case Formato::CNPJ_Raiz:
        return Mascara::formata(Raiz_Declarante() + texto, Mascara::Padrao_CNPJ);
    default:
        return std::nullopt;
    }
}

// A code table the grid cannot read is reported once per run, after the
// repaint that met it: a box must not open in the middle of painting.
void Informa_Falha_Consulta(const RuntimeError::Error &erro, const QString &tag)
{
    static QSet<QString> informados;
    if (informados.contains(tag))
        return;
    informados.insert(tag);
    const auto informa = [erro] { Trata_Erro_Execucao(erro.number, erro.description); };
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, informa, Qt::QueuedConnection);
    else
        informa();
}

}

QString Formata_Numero(const QVariant &v, QStringView padrao)
{
    const Leitura_Valor::Leitura leitura = Leitura_Valor::Le_Valor(v);
    if (leitura.branco)
        return QString();
    if (leitura.Danificado())
        return leitura.texto;
    return Mascara::formata(leitura.numero.bruto(), padrao);
}

bool Coluna_Ficha_Texto(const QString &tag, int coluna)
{
    const Regra *regra = Regra_Da_Coluna(tag, coluna);
    return !regra || regra->formato == Formato::Nome || regra->formato == Formato::Tipo_Estabelecimento;
}

void Formata_Coluna_Ficha(const QString &tag, int coluna, QVariant &valor, const QSqlQueryModel *tiposEstabelecimento)
{
    const Regra *regra = Regra_Da_Coluna(tag, coluna);
    if (!regra)
        return;
    try {
        if (const auto novo = Aplica(*regra, valor, tiposEstabelecimento))
            valor = *novo;
    } catch (const RuntimeError::Raised &e) {
        Informa_Falha_Consulta(e.error, tag);
    }
}

}
