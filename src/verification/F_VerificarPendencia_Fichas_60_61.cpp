// The checks of partners, directors and their income (sheets 60 and 61).
#include "verification/F_VerificarPendencia.h"

#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "verification/Linhas_Lista.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>

#include <iterator>
#include <optional>

namespace F_VerificarPendencia {

namespace {

const QString Pais_Brasil = QStringLiteral("105");
const QString Pessoa_Juridica = QStringLiteral("01");
const QString Pessoa_Fisica = QStringLiteral("02");

// A row of the partners' table, as the checks of its three sheets read it.
struct Socio
{
    int n = 0;
    QString pais;
    QString pessoa;          // In_PF_PJ
    QString identificador;   // CPF or CNPJ, trimmed
    QString nome;
    QString qualificacao;
    // The amounts: none where the stored value was named damaged (Listas::Lida).
    Listas::Quantia_Lida percentualTotal;
    Listas::Quantia_Lida percentualVotante;
    QString cpfRepresentante;
    QString qualificacaoRepresentante;
    Listas::Quantia_Lida trabalho;
    Listas::Quantia_Lida lucro;
    Listas::Quantia_Lida juros;
    Listas::Quantia_Lida rendimentos;
    Listas::Quantia_Lida irRetido;

    bool Do_Pais() const { return pais == Pais_Brasil; }
    bool CPF() const { return identificador.size() == 11 && Criticas::Valida_CPF(identificador); }
    bool CNPJ() const { return identificador.size() == 14 && Criticas::Valida_CNPJ(identificador); }
};

// The rows of one sheet of the shared table, in their order, read at once;
// nothing when the table is missing (reported once by the read). Each field
// is taken straight from the query: a sheet holds up to 999 partners.
std::optional<QList<Socio>> Le_Socios(const QString &codigo)
{
    Leitura_Lista lista(60, codigo, QStringLiteral("N"));
    if (!lista.Existe())
        return std::nullopt;
    QList<Socio> socios;
    if (!lista.Proxima())
        return socios;
    // The fields' columns, found once for every row (in the order the fields
    // are read, so that a missing one is the same one reported).
    const char *const campos[] = {"N", "Co_Pais", "In_PF_PJ", "Nu_CPF_CNPJ", "No_Nome_Empresarial",
                                  "In_Qualificacao_Socio", "Va_Percentual_Total", "Va_Percentual_Votante",
                                  "Nu_CPF_Representante", "In_Qualificacao_Repre", "Va_Trabalho", "Va_Lucro",
                                  "Va_Juros_Capital", "Va_Rendimentos", "Va_IR_Retido_Fonte"};
    int c[std::size(campos)];
    for (std::size_t k = 0; k < std::size(campos); ++k)
        c[k] = lista.Coluna(QString::fromLatin1(campos[k]));
    do {
        const auto texto = [&](int k) { return lista.Texto(c[k]); };
        const auto quantia = [&](int k) { return Listas::Le_Quantia([&] { return lista.Quantia(c[k]); }); };
        socios << Socio{lista.Inteiro(c[0]), texto(1),    texto(2),    texto(3),    texto(4),
                        texto(5),            quantia(6),  quantia(7),  texto(8),    texto(9),
                        quantia(10),         quantia(11), quantia(12), quantia(13), quantia(14)};
    } while (lista.Proxima());
    return socios;
}

// How many rows of the sheet hold each identifier, and each CNPJ root among
// the legal persons: a row is repeated when the count of its own is above 1.
struct Repeticoes
{
    QHash<QString, int> identificadores;
    QHash<QString, int> raizes;

    explicit Repeticoes(const QList<Socio> &socios)
    {
        for (const Socio &s : socios) {
            ++identificadores[s.identificador];
            if (s.pessoa == Pessoa_Juridica && s.identificador.size() == 14)
                ++raizes[s.identificador.left(8)];
        }
    }

    // A CNPJ (14 characters) by its root among the legal persons, the row itself
    // counting as one of them; anything else by the same identifier. An empty
    // identifier is never repeated.
    bool Repetido(const Socio &s) const
    {
        if (s.identificador.isEmpty())
            return false;
        if (s.identificador.size() == 14)
            return raizes.value(s.identificador.left(8)) + (s.pessoa == Pessoa_Juridica ? 0 : 1) > 1;
        return identificadores.value(s.identificador) > 1;
    }
};

class Verificacao_Lista
{
public:
    Verificacao_Lista(const QString &ficha, const Socio &socio) : ficha(ficha), socio(socio) {}

    void Registra(const char *codigo) const
    {
        Registra_Pendencia(QString::fromLatin1(codigo), ficha, QString(), socio.n);
    }

    // The name of a person: empty, of 1 to 3 characters, made of digits.
    void Verifica_Nome(const char *vazio, const char *curto, const char *digitos) const
    {
        if (socio.nome.isEmpty())
            Registra(vazio);
        if (socio.nome.size() >= 1 && socio.nome.size() <= 3)
            Registra(curto);
        if (!socio.nome.isEmpty() && Somente_Digitos(socio.nome))
            Registra(digitos);
    }

    const QString &ficha;
    const Socio &socio;
};

// The codes of the identifier and name tests of sheets 60 and 61A, which
// differ only by their prefix.
struct Codigos_Identificacao
{
    const char *paisSemCPF, *paisSemCNPJ, *cpfInvalido, *cnpjInvalido, *cpfRepetido, *nomeVazio, *nomeCurto,
        *nomeDigitos, *raizRepetida, *raizPropria, *nomeEmpresaVazio, *nomeEmpresaCurto, *nomeEmpresaDigitos;
};

constexpr Codigos_Identificacao Codigos_60{"600010", "600020", "600030", "600040", "600050", "600080", "600100",
                                           "600120", "600070", "600060", "600090", "600110", "600130"};
constexpr Codigos_Identificacao Codigos_61A{"610010", "610020", "610030", "610040", "610050", "610080", "610100",
                                            "610120", "610070", "610060", "610090", "610110", "610130"};

// The identification of a partner: home-country rows without identifier, the
// identifier's own tests, and the name. Foreign rows without identifier get
// the name tests of a natural person; home-country ones, none.
void Verifica_Identificacao(const Verificacao_Lista &v, const Repeticoes &repeticoes,
                            const Codigos_Identificacao &c)
{
    const Socio &s = v.socio;
    const QString &id = s.identificador;
    if (s.Do_Pais() && id.isEmpty()) {
        if (s.pessoa == Pessoa_Fisica)
            v.Registra(c.paisSemCPF);
        else if (s.pessoa == Pessoa_Juridica)
            v.Registra(c.paisSemCNPJ);
    }
    if (id.size() == 11 && !s.CPF())
        v.Registra(c.cpfInvalido);
    if (id.size() == 14 && !s.CNPJ())
        v.Registra(c.cnpjInvalido);
    if (s.CPF()) {
        if (repeticoes.Repetido(s))
            v.Registra(c.cpfRepetido);
        v.Verifica_Nome(c.nomeVazio, c.nomeCurto, c.nomeDigitos);
    }
    if (s.CNPJ()) {
        if (repeticoes.Repetido(s))
            v.Registra(c.raizRepetida);
        if (id.left(8) == User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8))
            v.Registra(c.raizPropria);
        v.Verifica_Nome(c.nomeEmpresaVazio, c.nomeEmpresaCurto, c.nomeEmpresaDigitos);
    }
}

bool Sem_Qualificacao(const QString &qualificacao)
{
    return !Campo_Preenchido(qualificacao, 2);
}

// The representative's qualification left blank or at zero.
bool Sem_Qualificacao_Representante(const QString &qualificacao)
{
    return qualificacao.count(u'0') == qualificacao.size();
}

// ---- Sheet 60 ------------------------------------------------------------------------------------------

void Verifica_Socio(const Verificacao_Lista &v, const Repeticoes &repeticoes)
{
    const Socio &s = v.socio;
    const bool semIdentificador = s.identificador.isEmpty();
    if (!s.Do_Pais() && semIdentificador && s.cpfRepresentante.isEmpty())
        v.Registra(s.pessoa == Pessoa_Fisica ? "600180" : "600185");
    Verifica_Identificacao(v, repeticoes, Codigos_60);
    if (!s.Do_Pais() && semIdentificador)
        v.Verifica_Nome("600080", "600100", "600120");
    if (Sem_Qualificacao(s.qualificacao))
        v.Registra("600140");
    const Valor cem = Valor::deInteiro(100);
    Listas::Regra_Lista([&] {
        if (Listas::Lida(s.percentualTotal) == Valor())
            v.Registra("600150");
        if (Listas::Lida(s.percentualTotal) > cem)
            v.Registra("600160");
    });
    Listas::Regra_Lista([&] {
        if (Listas::Lida(s.percentualVotante) > cem)
            v.Registra("600170");
    });
    if (!s.cpfRepresentante.isEmpty() && !Criticas::Valida_CPF(s.cpfRepresentante))
        v.Registra("600190");
    else if (!s.cpfRepresentante.isEmpty() && Sem_Qualificacao_Representante(s.qualificacaoRepresentante))
        v.Registra("600200");
}

// ---- Sheet 61 ------------------------------------------------------------------------------------------

void Verifica_Rendimento_Socio(const Verificacao_Lista &v, const Repeticoes &repeticoes)
{
    const Socio &s = v.socio;
    Verifica_Identificacao(v, repeticoes, Codigos_61A);
    if (!s.Do_Pais() && s.identificador.isEmpty())
        v.Verifica_Nome("610080", "610100", "610120");
    if (Sem_Qualificacao(s.qualificacao))
        v.Registra("610140");
    Listas::Regra_Lista([&] {
        if (Listas::Lida(s.trabalho) == Valor() && Listas::Lida(s.lucro) == Valor() && Listas::Lida(s.juros) == Valor()
            && Listas::Lida(s.rendimentos) == Valor())
            v.Registra("610150");
    });
}

// A director is identified by a CPF: an identifier of any length other than
// that of a CPF or a CNPJ is no valid CPF either.
void Verifica_Dirigente(const Verificacao_Lista &v, const Repeticoes &repeticoes)
{
    const Socio &s = v.socio;
    const qsizetype tamanho = s.identificador.size();
    if (s.identificador.isEmpty())
        v.Registra("611010");
    else if ((tamanho == 11 && !s.CPF()) || (tamanho != 11 && tamanho != 14))
        v.Registra("611030");
    if (repeticoes.Repetido(s))
        v.Registra("611050");
    v.Verifica_Nome("611080", "611100", "611120");
    if (Sem_Qualificacao(s.qualificacao))
        v.Registra("611130");
    Listas::Regra_Lista([&] {
        if (Listas::Lida(s.trabalho) == Valor() && Listas::Lida(s.rendimentos) == Valor()
            && Listas::Lida(s.irRetido) == Valor())
            v.Registra("611150");
    });
}

using Verifica_Linha = void (*)(const Verificacao_Lista &, const Repeticoes &);

// The rows of one sheet of the partners' table, each checked; false when the
// sheet has none (recorded with its empty-sheet code).
bool Verifica_Socios(const QString &codigo, const QList<Socio> &socios, const char *vazia, Verifica_Linha verifica)
{
    if (socios.isEmpty()) {
        Registra_Pendencia(QString::fromLatin1(vazia), codigo);
        return false;
    }
    const Repeticoes repeticoes(socios);
    for (const Socio &s : socios)
        verifica(Verificacao_Lista(codigo, s), repeticoes);
    return true;
}

}

void Verifica_Ficha_60()
{
    const QString codigo = Obtem_Codigo_Ficha(QStringLiteral("60"));
    if (codigo.isEmpty())
        return;
    const std::optional<QList<Socio>> socios = Le_Socios(codigo);
    if (!socios || !Verifica_Socios(codigo, *socios, "600210", Verifica_Socio))
        return;
    // The shares of all partners together, added exactly; a sum that reads a
    // damaged share is skipped.
    const Valor cem = Valor::deInteiro(100);
    const auto soma = [&](Listas::Quantia_Lida Socio::*percentual) {
        Valor total;
        for (const Socio &s : *socios)
            total += Listas::Lida(s.*percentual);
        return total;
    };
    Listas::Regra_Lista([&] {
        if (soma(&Socio::percentualTotal) > cem)
            Registra_Pendencia(QStringLiteral("600220"), codigo);
    });
    Listas::Regra_Lista([&] {
        if (soma(&Socio::percentualVotante) > cem)
            Registra_Pendencia(QStringLiteral("600230"), codigo);
    });
}

void Verifica_Ficha_61()
{
    const QString codigo = Obtem_Codigo_Ficha(QStringLiteral("61"));
    if (codigo != u"61A" && codigo != u"61B")
        return;
    if (const std::optional<QList<Socio>> socios = Le_Socios(codigo)) {
        if (codigo == u"61A")
            Verifica_Socios(codigo, *socios, "610160", Verifica_Rendimento_Socio);
        else
            Verifica_Socios(codigo, *socios, "611160", Verifica_Dirigente);
    }
}

}
