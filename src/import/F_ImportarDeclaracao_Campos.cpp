#include "F_ImportarDeclaracao_Campos.h"
#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Dominio.h"
#include "F_ImportarDeclaracao_Linha.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "sheets/model/Valor.h"

#include <QHash>

#include <optional>

namespace F_ImportarDeclaracao {

namespace {

const QString Invalido = QStringLiteral("900240");

// What one field gave: whether it passed, whether a value goes to the row,
// and how many characters of the record it took.
struct tpCampoLido
{
    bool aceito = true;
    bool armazena = true;
    QVariant valor;
    int largura = 0;
};

// What a sheet code gives the conversion, worked out once for a run of
// records of the same code (they come together).
struct tpFicha
{
    QString codigo;         // upper case, without blanks around ("19", "61B")
    int numero = 0;         // its two digits as a number
    // The sheets whose fields the conversion treats apart.
    bool ficha19 = false;
    bool ficha20 = false;
    bool ficha61 = false;   // "61" and its variants
    bool ficha61B = false;
    const tpDominioFicha *dominio = nullptr;    // the sheet's domain rules
};

struct tpContexto
{
    tpFicha ficha;          // a copy: the next record's code replaces the one kept
    QString registro;
    const tpLeiauteFicha &leiaute;
    tpRegistro &linha;
    const QStringList &tipos;   // the declared types of the table's columns
    const QList<Schema::Numero> &numeros;   // and the numeric type of each
    int indice = 0;         // the table field the value goes to
};

// Whether the field the value goes to holds text.
bool Coluna_Texto(const tpContexto &c)
{
    const QString tipo = c.tipos.value(c.indice);
    return tipo.startsWith(u"TEXT", Qt::CaseInsensitive) || tipo.startsWith(u"MEMO", Qt::CaseInsensitive);
}

int Classe(QStringView texto) { return Criticas::Classifica_Caracteres(texto); }
bool Digitos(QStringView texto) { return Classe(texto) == Criticas::SoDigitos; }
bool Brancos(QStringView texto) { return Classe(texto) == Criticas::SoBrancos; }
bool Negativo(QStringView texto) { return Classe(texto) == Criticas::NegativoDigitos; }
bool Zeros(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u'0'; });
}

}

std::optional<Valor> Le_Quantia(QStringView texto, int casas)
{
    // Digits only, with a "-" before them for a negative amount, read in the
    // one pass that tests them: every amount field of every record comes here.
    const QChar *t = texto.constData();
    const qsizetype n = texto.size();
    const bool negativo = n > 0 && t[0] == u'-';
    qsizetype i = negativo ? 1 : 0;
    if (i >= n)
        return std::nullopt;
    qint64 numero = 0;
    // Up to 18 digits cannot overflow: nearly every amount is read without the test.
    if (n - i <= 18) {
        for (; i < n; ++i) {
            const char16_t d = t[i].unicode();
            if (d < u'0' || d > u'9')
                return std::nullopt;
            numero = numero * 10 + int(d - u'0');
        }
    }
    for (; i < n; ++i) {
        const char16_t d = t[i].unicode();
        if (d < u'0' || d > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(numero, 10, &numero) || __builtin_add_overflow(numero, int(d - u'0'), &numero))
            return std::nullopt;
    }
    qint64 fator = Valor::Escala;
    for (int c = 0; c < casas; ++c)
        fator /= 10;
    if (__builtin_mul_overflow(numero, fator, &numero))
        return std::nullopt;
    return Valor::deBruto(negativo ? -numero : numero);
}

namespace {

// The columns of a sheet's table and their declared types, read once per
// table and database, with the numeric type of each worked out once: every
// stored field of every record is checked against it.
struct tpColunas
{
    QStringList nomes;
    QStringList tipos;
    QList<Schema::Numero> numeros;
};

tpColunas Le_Colunas(const QString &tabela)
{
    tpColunas t{Schema::colunas(Banco::db(), tabela), Schema::tipos(Banco::db(), tabela), {}};
    t.numeros.reserve(t.tipos.size());
    for (const QString &tipo : std::as_const(t.tipos))
        t.numeros << Schema::numero(tipo);
    return t;
}

const tpColunas &Colunas_Tabela(const QString &tabela)
{
    static QString banco;
    static QHash<QString, tpColunas> colunas;
    // The records of a sheet come together: the table last asked for is
    // nearly always the one asked again, without its name's key being made.
    static QString ultima;
    static const tpColunas *ultimas = nullptr;
    if (const QString atual = Conexao_Dos_Comandos().databaseName(); atual != banco) {
        colunas.clear();
        ultimas = nullptr;
        banco = atual;
    }
    if (ultimas && tabela == ultima)
        return *ultimas;
    const QString chave = tabela.trimmed().toUpper();
    auto it = colunas.constFind(chave);
    if (it == colunas.constEnd())
        it = colunas.insert(chave, Le_Colunas(tabela.trimmed()));
    ultima = tabela;
    ultimas = &*it;
    return *it;
}

const tpFicha &Ficha_Do_Codigo(const QString &ficha)
{
    static QString pedida;
    static tpFicha feita;
    if (feita.dominio && ficha == pedida)
        return feita;
    feita.codigo = ficha.trimmed().toUpper();
    feita.numero = QStringView(feita.codigo).left(2).toInt();
    feita.ficha19 = feita.codigo == u"19";
    feita.ficha20 = feita.codigo == u"20";
    feita.ficha61 = feita.codigo.startsWith(u"61");
    feita.ficha61B = feita.codigo == u"61B";
    feita.dominio = &Dominio_Ficha(feita.codigo);
    pedida = ficha;
    return feita;
}

void Pendencia(const QString &codigo, int ordem)
{
    grava_erro(QStringLiteral("2"), Sequencia_Registro, Id_Registro, ordem, codigo);
}

bool Dominio(const tpContexto &c, QStringView texto, int ordem)
{
    return Critica_Dominio(*c.ficha.dominio, texto, ordem, c.linha) != 0;
}

// A yes/no field as the forms store it.
QVariant Sim_Nao(bool sim) { return sim ? 1 : 0; }

tpCampoLido Recusa(tpCampoLido r, const QString &codigo, int ordem)
{
    Pendencia(codigo, ordem);
    r.aceito = false;
    return r;
}

// Cuts, tests and converts one field at the read position. The field's text
// is read in place in the record: the value kept from it is a text of its own.
tpCampoLido Converte(const tpContexto &c, const tpCampoLeiaute &campo, int formato, int posicao)
{
    tpCampoLido r;
    const int ordem = campo.Nu_Ordem_Layout;
    // The writer puts nothing in the record for these codes: neither does the reader take anything.
    if (formato == 9 || formato == 30 || formato == 40) {
        r.armazena = false;
        return r;
    }
    r.largura = campo.Nu_Tamanho;
    const QStringView texto = Trecho_No_Lugar(c.registro, posicao - 1, campo.Nu_Tamanho);
    const QStringView aparado = texto.trimmed();
    const auto amount = [&](int casas) -> tpCampoLido {
        const auto v = Le_Quantia(texto, casas);
        if (!v)
            return Recusa(r, Invalido, ordem);
        r.valor = v->paraDouble();
        return r;
    };
    const auto dominio = [&](QStringView t) { return Dominio(c, t, ordem); };

    switch (formato) {
    case 1:
        if (!Brancos(texto)) {
            if (ordem != c.leiaute.Nu_Ult_Cpo_Layout + 1)
                return Recusa(r, Invalido, ordem);
            r.armazena = false;
            return r;
        }
        if (!dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = texto.toString();
        return r;
    case 2:
        // The writer pads the text with blanks to the field's width: a code
        // shorter than its field ("R" of a street type) is checked as stored.
        if (!dominio(aparado))
            return Recusa(r, Invalido, ordem);
        r.valor = aparado.toString().toUpper();
        return r;
    case 3:
        if (!(Digitos(aparado) || Brancos(texto)) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = aparado.toString();
        return r;
    case 4:
        if (!Digitos(texto)) {
            const bool socio = c.registro.startsWith(u"R60") || c.registro.startsWith(u"R61A");
            return Recusa(r, socio && posicao == 25 && (Brancos(texto) || texto.isEmpty()) ? QStringLiteral("900920")
                                                                                           : Invalido,
                          ordem);
        }
        if (!dominio(texto))
            return Recusa(r, Invalido, ordem);
        // The writer fills an empty value with zeros: a text field (a date
        // not given) gets its empty value back. Digits are their own upper case.
        r.valor = Zeros(texto) && Coluna_Texto(c) ? QString(u""_qs) : aparado.toString();
        return r;
    case 5:
    case 14:
        if (!(Digitos(texto) || Brancos(texto)) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = Zeros(texto) ? QString(u""_qs) : aparado.toString();
        return r;
    case 6:
    case 7:
    case 8:
        if (!(Digitos(aparado) || Brancos(texto)) || !dominio(aparado))
            return Recusa(r, Invalido, ordem);
        r.valor = aparado.toString();
        return r;
    case 10:
        if (Negativo(texto))
            return Recusa(r, QStringLiteral("900245"), ordem);
        if (!Digitos(texto) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        return amount(2);
    case 11:
    case 15:
    case 17:
    case 32:
        // The writer puts a "-" before a negative amount under each of these.
        if (!(Digitos(texto) || Negativo(texto)) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        return amount(2);
    case 16:
        if (!(Digitos(texto) || Negativo(texto)) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        return amount(4);
    case 34:
        if (!Digitos(texto) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        return amount(3);
    case 12:
        if (!Digitos(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = 0.0;
        return r;
    case 13:
    case 31:
        if (!(Digitos(texto) || Negativo(texto)))
            return Recusa(r, Invalido, ordem);
        r.valor = 0.0;
        return r;
    case 20:
        if (c.registro.startsWith(u"R09A") && User_Types_Public::Declaracao_Corrente.In_AtivRural == u"1"
            && !Zeros(texto))
            return Recusa(r, QStringLiteral("900230"), ordem);
        if (!dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = texto.toString();
        return r;
    case 21:
        // Blanks, or digits with the blanks the writer puts on their left.
        if (!(Digitos(aparado) && texto.endsWith(aparado)) && !Brancos(texto))
            return Recusa(r, Invalido, ordem);
        if (!dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = Zeros(aparado) ? QString(u""_qs) : texto.toString();
        return r;
    case 22: {
        if (!Digitos(texto) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        const int n = c.ficha.numero;
        if ((n == 23 || n == 25) && (c.indice == 5 || c.indice == 6))
            r.valor = texto == u"1" ? QStringLiteral("S") : QStringLiteral("N");
        else if ((n == 24 || n == 26) && c.indice == 7)
            r.valor = texto == u"1" ? QStringLiteral("S") : QStringLiteral("N");
        else if (c.ficha.ficha19 && c.indice == 5)
            r.valor = texto.toInt();
        else
            r.valor = Sim_Nao(!Zeros(texto));
        return r;
    }
    case 23:
        if (!Digitos(texto) || !dominio(texto))
            return Recusa(r, Invalido, ordem);
        r.valor = texto.toString();
        return r;
    default:
        MessageService::show(QStringLiteral(" Registro: %1\n Campo Leiaute: %2\n  Formato: %3\n  sem tratamento.")
                                 .arg(Id_Registro)
                                 .arg(ordem)
                                 .arg(formato),
                             MessageService::vbCritical);
        r.aceito = false;
        r.armazena = false;
        return r;
    }
}

// Writes a value to the field at an index of the table; false when the table
// has no such field (the layout and the schema disagree) and the run stops.
bool Grava_Campo(const tpContexto &c, const QStringList &colunas, int indice, QVariant valor)
{
    // The row is laid out as the table: its field at the same index is the one
    // (names are unique in a table whatever their case), found without a search.
    const int i = indice < 0 || indice >= colunas.size() ? -1
                  : indice < c.linha.count() && c.linha.colunas()[indice] == colunas[indice]
                      ? indice
                      : c.linha.indexOf(colunas[indice]);
    if (i < 0) {
        Trata_Falha({RuntimeError::ItemNotFound,
                     QStringLiteral("A tabela %1 não tem o campo de posição %2 que o leiaute da ficha %3 pede")
                         .arg(c.leiaute.No_Tabela)
                         .arg(indice)
                         .arg(c.ficha.codigo)});
        return false;
    }
    c.linha.setValue(i, std::move(valor));
    return true;
}

bool Armazena(const tpContexto &c, const QStringList &colunas, QVariant &&valor)
{
    if (c.ficha.ficha19 && c.indice == 5) {
        // One digit of the file holds the two yes/no answers of the establishment.
        const int d = valor.toInt();
        if (d < 0 || d > 3)
            return true;
        return Grava_Campo(c, colunas, 5, Sim_Nao(d & 1)) && Grava_Campo(c, colunas, 6, Sim_Nao(d & 2));
    }
    return Grava_Campo(c, colunas, c.indice, std::move(valor));
}

// A text bound for a numeric column must be a number of its type: SQLite
// would keep any other text there as it came. False, with the field's
// pendency, for a text that is no such number.
bool Cabe_Na_Coluna(const tpContexto &c, const tpCampoLeiaute &campo, QVariant &valor)
{
    if (Schema::valorDoTipo(c.numeros.value(c.indice, Schema::Numero::Nenhum), valor))
        return true;
    Pendencia(Invalido, campo.Nu_Ordem_Layout);
    return false;
}

int Proximo_Indice(const tpContexto &c, int indice)
{
    if (c.ficha.ficha19 && indice == 5)
        return 7;
    if (c.ficha.ficha61 && indice == 7)
        return 12;
    if (c.ficha.ficha61B && indice == 12)
        return 15;
    return indice + 1;
}

// Sheet 27 keeps a line's percentage (column 1) and amount (column 2) in two
// layout rows; a record of one column holds zeros in the other's field, which
// is passed over. Gives how many layout rows were passed over (0 or 1).
int Passa_Campo_27(const tpContexto &c, qsizetype i, int &posicao)
{
    const auto &campos = c.leiaute.Campos;
    const int coluna = c.linha.value(QStringLiteral("In_Coluna")).toInt();
    const int ordem = campos[i].Nu_Ordem_Layout;
    int avanco = 0;
    if (coluna == 1 && QList<int>{9, 11, 13, 15, 17}.contains(ordem))
        avanco = 14;
    else if (coluna == 2 && QList<int>{8, 10, 12, 14, 16}.contains(ordem))
        avanco = 5;
    if (avanco == 0 || i + 1 >= campos.size())
        return 0;
    const tpCampoLeiaute &passado = campos[i + 1];
    if (!Zeros(c.registro.mid(passado.Nu_Pos_Inicial - 1, passado.Nu_Tamanho))) {
        Pendencia(QStringLiteral("900230"), passado.Nu_Ordem_Layout);
        Registro_Aceito = 0;
    }
    posicao += avanco;
    return 1;
}

}

void Importa_Registro(const QString &ficha, const QString &registro, tpRegistro &linha, int coluna)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Importa_Registro)");
    Registro_Aceito = -1;
    Define_Id_Registro(registro);
    const tpLeiauteFicha &leiaute = Layout_Ficha();
    const tpColunas &tabela = Colunas_Tabela(leiaute.No_Tabela);
    const QStringList &colunas = tabela.nomes;
    tpContexto c{Ficha_Do_Codigo(ficha), registro, leiaute, linha, tabela.tipos, tabela.numeros};

    const auto &campos = leiaute.Campos;
    qsizetype i = 0;
    while (i < campos.size() && campos[i].Nu_Ordem_Layout != leiaute.Nu_Pri_Cpo_Layout)
        ++i;
    if (i == campos.size()) {
        Registro_Aceito = 0;
        Trata_Falha({RuntimeError::NoCurrentRecord,
                     QStringLiteral("O leiaute da ficha %1 não tem o campo de ordem %2")
                         .arg(c.ficha.codigo)
                         .arg(leiaute.Nu_Pri_Cpo_Layout)});
        return;
    }
    c.indice = leiaute.Nu_Pri_Cpo_Tabela;
    int posicao = campos[i].Nu_Pos_Inicial;
    for (; i < campos.size(); ++i) {
        const tpCampoLeiaute &campo = campos[i];
        const int formato = c.ficha.ficha20 ? campo.Formato(1) : campo.Formato(coluna);
        // A field the record does not carry in this value column: the writer
        // writes nothing for it and does not move on to the next table field.
        if (formato == 0)
            continue;
        tpCampoLido lido = Converte(c, campo, formato, posicao);
        posicao += lido.largura;
        const bool armazena = lido.armazena && campo.Nu_Ordem_Layout >= leiaute.Nu_Pri_Cpo_Layout
                              && campo.Nu_Ordem_Layout <= leiaute.Nu_Ult_Cpo_Layout;
        if (!lido.aceito || (armazena && !Cabe_Na_Coluna(c, campo, lido.valor))) {
            Registro_Aceito = 0;
        } else if (armazena && !Armazena(c, colunas, std::move(lido.valor))) {
            Registro_Aceito = 0;
            return;
        }
        if (Posicao_Leitura >= Posicao_Parada) {
            Registro_Aceito = 0;
            return;
        }
        c.indice = Proximo_Indice(c, c.indice);
        if (c.ficha.numero == 27)
            i += Passa_Campo_27(c, i, posicao);
    }
}

}
