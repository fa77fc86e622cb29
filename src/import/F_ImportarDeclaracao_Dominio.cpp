#include "F_ImportarDeclaracao_Dominio.h"
#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "F_ImportarDeclaracao_Linha.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace F_ImportarDeclaracao {

namespace {

// The field being checked, with what its rule may read.
struct tpCampo
{
    const QString &ficha;
    QStringView texto;      // read in place in the record: never kept
    QStringView aparado;
    int ordem = 0;
    const tpRegistro &linha;
};

using Regra = std::function<bool(const tpCampo &)>;

int Consulta_Codigo_Tabela(const QString &tabela, const QString &campo, const QString &valor);

struct tpRegra
{
    QStringList fichas;
    QList<int> ordens;
    Regra regra;
};

[[noreturn]] void Levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

bool Vazio(const tpCampo &c) { return c.aparado.isEmpty(); }
bool Zeros(QStringView t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar ch) { return ch == u'0'; });
}
bool Digitos(QStringView t) { return Criticas::Classifica_Caracteres(t) == Criticas::SoDigitos; }
// A membership in a list of values is a search of the field inside the list's
// text: an empty field, or one blank, is found in any list.
bool Em(const tpCampo &c, const QString &lista) { return lista.contains(c.texto); }
bool Um_Ou_Zero(const tpCampo &c) { return c.texto == u"0" || c.texto == u"1"; }
bool N_Zeros(const tpCampo &c, int n) { return c.aparado == QString(n, u'0'); }
bool Nome(const tpCampo &c) { return c.aparado.size() >= 4 && !Digitos(c.aparado); }
bool Situacao_Normal() { return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao == u"0"; }

// The year a day-and-month of the declaration's period belongs to.
QString Ano_Periodo()
{
    return Situacao_Normal() ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
}

// The rules' own answers, by the addresses of the table's and column's names
// (texts of the program, which live as long as it) and the value: the rules
// ask a few tables for every field, and this finds the answer without making
// the names into strings. Kept and forgotten with the run's other answers.
struct tpCodigoLiteral
{
    const char *tabela;
    const char *coluna;
    QString valor;
    bool operator==(const tpCodigoLiteral &) const = default;
};
size_t qHash(const tpCodigoLiteral &k, size_t semente = 0)
{
    return qHashMulti(semente, quintptr(k.tabela), quintptr(k.coluna), k.valor);
}
QHash<tpCodigoLiteral, int> Codigos_Literais;

bool Existe_Valor(const char *tabela, const char *coluna, QStringView valor)
{
    tpCodigoLiteral chave{tabela, coluna, valor.toString()};
    if (const auto it = Codigos_Literais.constFind(chave); it != Codigos_Literais.constEnd())
        return *it != 0;
    const int existe = Existe_Codigo_Tabela(QLatin1String(tabela), QLatin1String(coluna), chave.valor);
    if (Em_Importacao)
        Codigos_Literais.insert(std::move(chave), existe);
    return existe != 0;
}
bool Existe(const tpCampo &c, const char *tabela, const char *coluna) { return Existe_Valor(tabela, coluna, c.texto); }

bool Pais(const tpCampo &c) { return Existe(c, "CB_PAIS", "Co_Pais") && c.aparado != u"000"; }
bool Pais_Opcional(const tpCampo &c) { return Vazio(c) || Pais(c); }

// The field's first three characters as units and its last two as
// hundredths, in hundredths; nullopt when they are not digits.
std::optional<int> Percentual(const tpCampo &c)
{
    // Read in place: digits alone, as few as the field has.
    const auto numero = [](QStringView t) -> std::optional<int> {
        if (t.isEmpty())
            return std::nullopt;
        int n = 0;
        for (QChar d : t) {
            if (d < u'0' || d > u'9')
                return std::nullopt;
            n = n * 10 + (d.unicode() - u'0');
        }
        return n;
    };
    const auto inteiros = numero(QStringView(c.texto).left(3)), decimais = numero(QStringView(c.texto).right(2));
    if (!inteiros || !decimais)
        return std::nullopt;
    return *inteiros * 100 + *decimais;
}
bool Percentual_Ate_100(const tpCampo &c)
{
    const auto p = Percentual(c);
    return p && *p <= 10000;
}
bool Percentual_Positivo_Ate_100(const tpCampo &c)
{
    const auto p = Percentual(c);
    return p && *p > 0 && *p <= 10000;
}

// The number the field begins with (blanks skipped, a sign allowed); 0 when none.
qint64 Valor_Numerico(QStringView texto)
{
    // An ASCII text, nearly every field, is read in place: there the
    // expression's blanks and digits are the ASCII ones.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 128; })) {
        const QChar *c = texto.constData(), *fim = c + texto.size();
        while (c < fim && c->isSpace())
            ++c;
        const bool negativo = c < fim && *c == u'-';
        if (c < fim && (*c == u'-' || *c == u'+'))
            ++c;
        qint64 valor = 0;
        int digitos = 0;
        for (; c < fim && digitos < 18 && *c >= u'0' && *c <= u'9'; ++c, ++digitos)
            valor = valor * 10 + (c->unicode() - u'0');
        return digitos == 0 ? 0 : (negativo ? -valor : valor);
    }
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?\\d{1,18})"));
    const auto m = numero.match(texto);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

bool Dia_Mes(const tpCampo &c) { return Criticas::Valida_Data(c.texto.toString() + Ano_Periodo()); }
bool Raiz_CNPJ(const tpCampo &c)
{
    return Criticas::Valida_CNPJ(User_Types_Public::Declaracao_Corrente.Nu_CNPJ.left(8) + c.texto.toString());
}
bool CNPJ(const tpCampo &c) { return Criticas::Valida_CNPJ(c.aparado.toString()); }
bool CPF(const tpCampo &c) { return Criticas::Valida_CPF(c.aparado.toString()); }
bool CPF_CNPJ(const tpCampo &c) { return Criticas::Valida_CPF_CNPJ(c.aparado.toString()); }
bool Data(const tpCampo &c) { return Criticas::Valida_Data(c.texto.toString()); }
bool Dois_Digitos_Em(const tpCampo &c, const QString &lista)
{
    const QString dois = Digitos(c.aparado) ? QStringLiteral("%1").arg(c.aparado.toLongLong(), 2, 10, QLatin1Char('0'))
                                            : c.aparado.toString();
    return lista.contains(dois);
}

// The rules, by sheet and field order. A sheet code with a letter is told
// apart from its number only where the rules differ.
const QList<tpRegra> &Regras()
{
    using C = const tpCampo &;
    static const QList<tpRegra> regras{
        {{"02"}, {7}, [](C c) { return Nome(c); }},
        {{"02"}, {8}, [](C c) { return !Vazio(c) && !Zeros(c.texto) && Existe(c, "CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica"); }},
        {{"02"}, {9}, [](C c) { return !Vazio(c) && !Zeros(c.texto) && Existe(c, "CB_ATIVIDADE_ECONOMICA", "Co_Atividade"); }},
        {{"02"}, {10}, [](C c) { return !Vazio(c) && !Zeros(c.texto) && Existe(c, "CB_TIPO_LOGRADOURO", "Co_Tipo_Logradouro"); }},
        {{"02"}, {11}, [](C c) { return !Vazio(c); }},
        {{"02"}, {15}, [](C c) { return !Vazio(c) && Existe(c, "CB_UF", "Co_UF"); }},
        {{"02"}, {16}, [](C c) { return Digitos(c.aparado) && c.aparado.size() == 4 && Existe(c, "CB_MUNICIPIO", "Co_Municipio"); }},
        {{"02"}, {17}, [](C c) { return Digitos(c.aparado) && c.aparado.size() == 8; }},
        {{"02"}, {18, 19, 20, 21, 22}, [](C c) { return Vazio(c) || Digitos(c.aparado); }},
        {{"02"}, {23}, [](C c) { return Vazio(c) || Existe(c, "CB_UF", "Co_UF"); }},
        {{"02"}, {24}, [](C c) { return Vazio(c) || c.aparado.size() == 8; }},
        {{"03"}, {7, 15}, [](C c) { return !Vazio(c) && Nome(c); }},
        {{"03"}, {8, 16}, [](C c) { return !Vazio(c) && CPF(c); }},
        {{"03"}, {9, 10, 11, 12, 13}, [](C c) { return Vazio(c) || Digitos(c.aparado); }},
        {{"03"}, {18}, [](C c) { return Vazio(c) || Existe(c, "CB_UF", "Co_UF"); }},
        {{"11", "16"}, {8}, Um_Ou_Zero},
        {{"19"}, {7}, Raiz_CNPJ},
        {{"19"}, {9}, [](C c) { return c.texto == u"0000000"; }},
        {{"19"}, {10}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        {{"19"}, {11}, [](C c) { return Em(c, QStringLiteral("1 2")); }},
        {{"19"}, {12}, [](C c) { return !Vazio(c) && c.aparado != u"0000" && Dia_Mes(c); }},
        {{"19"}, {13}, [](C c) {
             if (Vazio(c) || c.aparado == u"0000" || !Dia_Mes(c))
                 return false;
             const QString ano = Ano_Periodo();
             const QString inicio = c.linha.value(QStringLiteral("Da_Periodo_Inicial")).toString() + ano;
             return Criticas::Compara_Datas(inicio, c.texto.toString() + ano, 8, 0) != 1;
         }},
        {{"20"}, {9}, [](C c) { return Em(c, QStringLiteral("1 2")); }},
        {{"20"}, {14}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        {{"23", "25"}, {8}, [](C c) { return !Vazio(c) && (Zeros(c.aparado) || CPF_CNPJ(c)); }},
        {{"23", "25"}, {10, 11}, Um_Ou_Zero},
        {{"24", "26"}, {8}, [](C c) { return Vazio(c) || !Situacao_Normal() || c.aparado.size() == 8; }},
        {{"24", "26"}, {10}, [](C c) { return !Vazio(c); }},
        {{"24", "26"}, {12}, Um_Ou_Zero},
        {{"28"}, {7}, [](C c) { return !Vazio(c) && Em(c, QStringLiteral("0 1 2 3 4 5 6 7 8 9")); }},
        {{"28"}, {8}, [](C c) { return !Vazio(c) && Em(c, QStringLiteral("0 1 2 3 4 5 6 7 8")); }},
        {{"28"}, {10, 11}, [](C c) { return N_Zeros(c, 8) || Data(c); }},
        {{"29A"}, {8}, [](C c) { return Valor_Numerico(c.texto) == 0 || Valor_Numerico(c.texto) == 1; }},
        {{"30", "32"}, {7}, [](C c) { return Em(c, QStringLiteral("1 2 3 4 5")); }},
        {{"30", "32"}, {10}, [](C c) { return c.texto.size() == 8; }},
        {{"30", "32"}, {12}, [](C c) { return Vazio(c) || Existe(c, "CB_UNIDADE_MEDIDA", "Co_Unidade_Medida"); }},
        {{"30"}, {13}, [](C c) { return Vazio(c) || c.aparado == u"0" || c.aparado == u"1"; }},
        {{"30", "32"}, {14}, [](C c) { return Em(c, QStringLiteral("0 1 2 3 4")); }},
        {{"30", "32"}, {21}, [](C c) {
             return !Vazio(c) && (c.aparado == u"00000" || !Situacao_Normal() || Existe(c, "CB_CNC", "Co_Natureza_CNC"));
         }},
        // An operation that is not a financing has no currency: the list
        // keeps it empty and the writer writes blanks (the cross checks
        // want one of a financing).
        {{"30", "32"}, {22}, [](C c) { return Vazio(c) || c.aparado == u"000" || Existe(c, "CB_MOEDA", "Co_Moeda"); }},
        {{"31", "33"}, {8}, [](C c) { return !Vazio(c) && Pais(c); }},
        {{"31", "33"}, {10}, [](C c) { return Em(c, QStringLiteral("1 2 3")); }},
        {{"34"}, {7}, [](C c) { return c.aparado.size() >= 4; }},
        {{"34"}, {8}, [](C c) { return Em(c, QStringLiteral("1 2 3 4")); }},
        {{"34"}, {9}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        {{"34"}, {10}, [](C c) { return !Vazio(c) && Pais(c); }},
        {{"34"}, {11}, Percentual_Positivo_Ate_100},
        // Sheets 42 to 45 hold a country and amounts only: the country is
        // their one field with a domain.
        {{"41", "42", "43", "44", "45"}, {7}, Pais_Opcional},
        {{"52", "53"}, {7}, Pais_Opcional},
        {{"52", "53"}, {8}, [](C c) {
             const qint64 proibido = c.ficha == u"52" ? 5 : 4;
             return !Vazio(c) && !Zeros(c.texto) && Existe(c, "CB_FORMA_RECEBIMENTO", "Co_Forma_Recebimento")
                    && Valor_Numerico(c.texto) != proibido;
         }},
        {{"52", "53"}, {9}, [](C c) { return !Vazio(c) && !Zeros(c.texto) && Existe(c, "CB_NATUREZA_OPERACAO", "Co_Operacao"); }},
        // The period's total, the record's one amount.
        {{"52", "53"}, {10}, [](C c) { return !N_Zeros(c, 14); }},
        {{"54"}, {7}, Raiz_CNPJ},
        {{"54"}, {9}, [](C c) {
             return !Vazio(c) && !Zeros(c.texto)
                    && Existe_Valor("CB_ATIVIDADE_ECONOMICA", "Left(Co_Atividade,7)", c.texto.left(7));
         }},
        {{"55"}, {7}, CNPJ},
        {{"55"}, {8}, [](C c) { return c.aparado.size() == 8; }},
        {{"55"}, {9}, [](C c) { return !N_Zeros(c, 14); }},
        {{"56"}, {7}, CNPJ},
        {{"56"}, {8}, [](C c) { return c.aparado.size() == 8; }},
        {{"57"}, {7}, [](C c) { return !Vazio(c) && CNPJ(c); }},
        {{"57"}, {8}, [](C c) { return !Vazio(c) && Nome(c); }},
        {{"57"}, {9}, [](C c) { return Vazio(c) || Em(c, QStringLiteral("1 2")); }},
        {{"57"}, {10}, [](C c) { return Vazio(c) || Existe(c, "CB_RECEITA_IR_CSLL_Ret_Fonte", "Co_Receita"); }},
        {{"57"}, {11}, [](C c) { return Vazio(c) || !N_Zeros(c, 14); }},
        {{"58"}, {8}, [](C c) { return !Vazio(c) && Dois_Digitos_Em(c, QStringLiteral("01 02 03")); }},
        {{"58"}, {9}, [](C c) { return !Vazio(c) && Dois_Digitos_Em(c, QStringLiteral("01 02 03 04 05 06 07")); }},
        {{"59"}, {7}, [](C c) { return Vazio(c) || (Existe(c, "CB_TIPO_BEM", "Co_Tipo_Bem") && c.aparado != u"0000"); }},
        {{"59"}, {8}, Pais_Opcional},
        {{"60"}, {8}, [](C c) { return QStringLiteral("01 02").contains(c.aparado); }},
        {{"60"}, {9}, [](C c) { return Vazio(c) || (!Zeros(c.aparado) && CPF_CNPJ(c)); }},
        {{"60"}, {11}, [](C c) {
             return !Vazio(c) && c.texto != u"00"
                    && Existe_Valor("CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio", c.texto.right(2));
         }},
        {{"60"}, {12}, Percentual_Positivo_Ate_100},
        {{"60"}, {13}, Percentual_Ate_100},
        {{"60"}, {15}, [](C c) { return Vazio(c) || Existe(c, "CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre"); }},
        {{"61A"}, {7}, [](C c) { return Vazio(c) || Existe(c, "CB_PAIS", "Co_Pais"); }},
        {{"61A"}, {8}, [](C c) { return c.aparado == u"01" || c.aparado == u"02"; }},
        {{"61A"}, {11}, [](C c) { return Vazio(c) || Existe(c, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio"); }},
        {{"61B"}, {9}, [](C c) { return Vazio(c) || Existe(c, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio"); }},
        {{"62"}, {7}, CNPJ},
        {{"62"}, {9}, [](C c) { return !N_Zeros(c, 14); }},
        {{"62"}, {10}, [](C c) { return Percentual_Ate_100(c) && c.aparado != u"00000"; }},
        {{"62"}, {11}, Percentual_Ate_100},
        {{"62"}, {13}, Pais},
        {{"63"}, {7}, CNPJ},
        {{"63"}, {8, 9}, [](C c) { return !N_Zeros(c, 12); }},
        {{"63"}, {10}, [](C c) { return !N_Zeros(c, 14); }},
        {{"63"}, {11}, [](C c) { return !N_Zeros(c, 8) && Data(c); }},
        {{"63"}, {12}, [](C c) { return N_Zeros(c, 8) || Data(c); }},
        {{"64"}, {7, 10}, CNPJ},
        {{"64"}, {8}, [](C c) { return Em(c, QStringLiteral("1 2")); }},
        {{"64"}, {11}, [](C c) { return c.aparado != u"0000"; }},
        {{"66"}, {7}, [](C c) { return c.aparado >= u"1" && c.aparado <= u"6"; }},
        {{"66"}, {8}, Data},
        {{"66"}, {11}, Percentual_Ate_100},
        {{"67A"}, {22, 23, 24}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        {{"67A"}, {25}, [](C c) { return Em(c, QStringLiteral("0 1 2 3")); }},
        {{"67B"}, {20, 21}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        {{"67B"}, {22}, [](C c) { return Em(c, QStringLiteral("0 1 2 3")); }},
        {{"70"}, {8}, [](C c) { return Em(c, QStringLiteral("0 1 2")); }},
        // The numbers of people, which the record writes as the sheet's
        // other amounts, with two decimals.
        {{"70"}, {42, 43}, [](C c) { return Valor_Numerico(c.texto) <= Campo_Entrega::Maior_Numero_Pessoas_70 * 100; }},
    };
    return regras;
}

// Sheets where an empty field passes on every order but those listed.
const QHash<QString, QList<int>> &Vazio_Aceito()
{
    static const QHash<QString, QList<int>> fichas{
        {QStringLiteral("03"), {7, 8, 15, 16}},
        {QStringLiteral("57"), {7, 8}},
        {QStringLiteral("62"), {}},
        {QStringLiteral("66"), {}},
    };
    return fichas;
}

QString Chave_Ficha(const QString &ficha)
{
    static const QStringList inteiras{"29A", "61A", "61B", "67A", "67B"};
    const QString codigo = ficha.trimmed().toUpper();
    return inteiras.contains(codigo) ? codigo : codigo.left(2);
}

}

// The rules of one sheet by field order (the first rule, in the table's
// order, of each), and the orders where an empty field is still checked:
// every field of every record asks, and the table holds hundreds of rules.
struct tpDominioFicha
{
    QString chave;
    QList<int> regras;                   // by order: the rule's place in the table, -1 for none
    const QList<int> *vazio = nullptr;   // null: an empty field is checked on every order
};

namespace {

const tpDominioFicha &Dominio_Da_Chave(const QString &chave)
{
    static const QHash<QString, tpDominioFicha> dominios = [] {
        QHash<QString, tpDominioFicha> porFicha;
        for (int i = 0; i < int(Regras().size()); ++i)
            for (const QString &ficha : Regras()[i].fichas) {
                tpDominioFicha &d = porFicha[ficha];
                for (int o : Regras()[i].ordens) {
                    if (o >= d.regras.size())
                        d.regras.resize(o + 1, -1);
                    if (d.regras[o] < 0)
                        d.regras[o] = i;
                }
            }
        for (auto it = porFicha.begin(); it != porFicha.end(); ++it) {
            it->chave = it.key();
            const auto vazio = Vazio_Aceito().constFind(it.key());
            it->vazio = vazio == Vazio_Aceito().constEnd() ? nullptr : &*vazio;
        }
        return porFicha;
    }();
    static const tpDominioFicha sem_regras;
    const auto it = dominios.constFind(chave);
    return it == dominios.constEnd() ? sem_regras : *it;
}

}

const tpDominioFicha &Dominio_Ficha(const QString &ficha)
{
    // Every record asks with one of a few sheet codes: each is looked up once.
    static QHash<QString, const tpDominioFicha *> feitas;
    if (const auto it = feitas.constFind(ficha); it != feitas.constEnd())
        return **it;
    const tpDominioFicha &dominio = Dominio_Da_Chave(Chave_Ficha(ficha));
    feitas.insert(ficha, &dominio);
    return dominio;
}

int Critica_Dominio(const tpDominioFicha &dominio, QStringView campo, int ordem, const tpRegistro &linha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Critica_Dominio)");
    const int indice = ordem >= 0 && ordem < dominio.regras.size() ? dominio.regras[ordem] : -1;
    if (indice < 0)
        return -1;
    const tpRegra *regra = &Regras()[indice];
    const tpCampo c{dominio.chave, campo, campo.trimmed(), ordem, linha};
    if (dominio.vazio && !dominio.vazio->contains(ordem) && Vazio(c))
        return -1;
    for (;;) {
        try {
            return regra->regra(c) ? -1 : 0;
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Falha(falha.error) != 1)
                return -1;
        }
    }
}

int Critica_Dominio(const QString &ficha, const QString &campo, int ordem, const tpRegistro &linha)
{
    return Critica_Dominio(Dominio_Ficha(ficha), campo, ordem, linha);
}

namespace {

// The answers of the code tables during one run: they do not change while
// a file is read, and every record asks them again.
struct tpCodigoLido
{
    QString tabela;
    QString campo;
    QString valor;
    bool operator==(const tpCodigoLido &) const = default;
};
size_t qHash(const tpCodigoLido &k, size_t semente = 0)
{
    return qHashMulti(semente, k.tabela, k.campo, k.valor);
}
QHash<tpCodigoLido, int> Codigos_Lidos;

}

QStringView Trecho_No_Lugar(const QString &registro, qsizetype p, qsizetype n)
{
    return QStringView(registro).mid(p, n);
}

void Esquece_Codigos()
{
    Codigos_Lidos.clear();
    Codigos_Literais.clear();
}

int Existe_Codigo_Tabela(const QString &tabela, const QString &campo, const QString &valor)
{
    tpCodigoLido chave{tabela, campo, valor};
    if (const auto it = Codigos_Lidos.constFind(chave); it != Codigos_Lidos.constEnd())
        return *it;
    const int existe = Consulta_Codigo_Tabela(tabela, campo, valor);
    if (Em_Importacao)
        Codigos_Lidos.insert(std::move(chave), existe);
    return existe;
}

namespace {

int Consulta_Codigo_Tabela(const QString &tabela, const QString &campo, const QString &valor)
{
    static const QRegularExpression prefixo(QStringLiteral("^\\s*Left\\s*\\(\\s*(\\w+)\\s*,\\s*(\\d+)\\s*\\)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = prefixo.match(campo);
    if (!m.hasMatch())
        return RetornaDados::Obtem_Descricao(tabela, {{campo, valor}}, campo).isEmpty() ? 0 : -1;

    // The first characters of a column: the one lookup a plain equality cannot make.
    const QString nomeTabela = Schema::tabelaSegura(Banco::db(), tabela);
    if (nomeTabela.isEmpty())
        Levanta(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente no banco de dados: ") + tabela);
    const QString coluna = Schema::colunaSegura(Banco::db(), tabela, m.captured(1));
    if (coluna.isEmpty())
        Levanta(RuntimeError::ItemNotFound, QStringLiteral("Campo inexistente na tabela %1: %2").arg(tabela, m.captured(1)));
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT count(*) FROM %1 WHERE substr(%2, 1, ?) = ?").arg(nomeTabela, coluna),
                        {m.captured(2).toInt(), valor}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next() && q.value(0).toInt() > 0 ? -1 : 0;
}

}

}
