// The rules that the editing forms apply to their fields: which keys reach a
// field, the colours of the fields by editing state, the mask of a CPF-or-CNPJ
// field and the tree's establishment nodes. The forms apply them through
// foundation/widgets; the rules themselves need no widget.
#include "Formularios.h"

#include "Banco.h"
#include "Mascara.h"
#include "UiHooks.h"
#include "User_Types_Public.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <iterator>

namespace Formularios {

namespace {

constexpr int Backspace = 8;

QChar caractere(int codigo)
{
    return QChar(char16_t(codigo));
}

// Free text refuses the codes below 32, the punctuation that the delivery file
// and the printouts reserve, the symbols of 123-191 and the letters above 191
// that the authority's character set lacks.
bool Recusado_Texto_Livre(int codigo)
{
    if (codigo < 32 || (codigo >= 34 && codigo <= 37) || (codigo >= 91 && codigo <= 93)
        || (codigo >= 123 && codigo <= 191))
        return true;
    switch (codigo) {
    case 59: case 61: case 94: case 96:
    case 197: case 198: case 208: case 209: case 215: case 216: case 221: case 222: case 223:
    case 229: case 230: case 240: case 241: case 247: case 248: case 253: case 254: case 255:
        return true;
    default:
        return false;
    }
}

const QString Digitos = QStringLiteral("0123456789");
const QString Codigo_Alfanumerico = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXWYZ ");

// Kinds 3 and 4 look the key up in upper case; a lower-case letter passes as typed.
bool Aceito_Codigo(int codigo, const QString &aceitos)
{
    if (codigo < 1 || codigo > 127)
        return false;
    return aceitos.contains(caractere(codigo).toUpper());
}

}

void Filtra_Tecla_Campo(int &KeyAscii, const QString &tipo, bool separadorDecimal, bool sinalMenos)
{
    if (KeyAscii == Backspace)
        return;
    // Every kind but the free ones works within the program's code page.
    const bool foraDaPagina = KeyAscii < 0 || KeyAscii > 255;
    if (tipo == u"1") {
        QString aceitos = Digitos + u' ';
        if (separadorDecimal)
            aceitos += QStringLiteral(",.");
        if (sinalMenos)
            aceitos += u'-';
        if (foraDaPagina || KeyAscii == 0 || !aceitos.contains(caractere(KeyAscii)))
            KeyAscii = 0;
        else if (KeyAscii == '.')
            KeyAscii = ',';
    } else if (tipo == u"2") {
        if (foraDaPagina || Recusado_Texto_Livre(KeyAscii))
            KeyAscii = 0;
    } else if (tipo == u"3") {
        if (!Aceito_Codigo(KeyAscii, Codigo_Alfanumerico))
            KeyAscii = 0;
    } else if (tipo == u"4") {
        if (!Aceito_Codigo(KeyAscii, Codigo_Alfanumerico + QStringLiteral("-._@")))
            KeyAscii = 0;
    }
}

void Bloqueia_Sinal_Menos(int &KeyAscii)
{
    if (KeyAscii == '-')
        KeyAscii = 0;
}

// Shift is compared as an exact value: Ctrl+Shift+V (3) is not Ctrl+V.
int Filtra_Teclas_Controle(int KeyCode, int Shift)
{
    if (KeyCode == 3 && Shift == 2)
        return 0;
    if (KeyCode == 45 && Shift == 1)
        return 0;
    if (KeyCode == 115 && Shift == 4)
        return KeyCode;
    if (KeyCode >= 113 && KeyCode <= 123)
        return 0;
    if (KeyCode > 0 && KeyCode < 256 && caractere(KeyCode).toUpper() == u'V' && Shift == 2)
        return 0;
    return KeyCode;
}

long Obtem_Cor_Campo(const QString &modo, int tipoCor)
{
    switch (tipoCor) {
    case 1:
        return modo == u"GRID" ? Cor_Cinza : Cor_Branca;
    case 2:
        return Cor_Branca;
    case 3:
        return Cor_Cinza;
    default:
        return Cor_Branca;
    }
}

namespace {

struct Grupo_Campos
{
    QStringList daCor;     // painted with the caller's colour kind
    QStringList cinza;     // painted light grey
};

const Grupo_Campos *Obtem_Grupo(int grupo)
{
    static const Grupo_Campos grupos[] = {
        {{}, {}},
        {{"CPO1"}, {}},
        {{"CPO2"}, {"CPO3", "CPO4"}},
        {{"CPO2", "CPO3"}, {}},
        {{"CPO1", "CPO2", "CPO3", "CPO4", "CPO5"}, {}},
        {{"CPO2", "CPO4"}, {}},
        {{"CPO2"}, {"CPO4"}},
        {{"CPO5"}, {}},
        {{"CPO3", "CPO4"}, {}},
        {{"CPO4"}, {}},
        {{"CPO1", "CPO2", "CPO3", "CPO6", "CPO7"}, {}},
        {{"CPO2"}, {"CPO3"}},
        {{"CPO1", "CPO4"}, {}},
        {{"CPO1", "CPO2", "CPO6", "CPO7"}, {}},
        {{"CPO1", "CPO6"}, {}},
        {{}, {}},  // 15: every Tag that begins with "CP"
        {{"CPO4"}, {}},
        {{"CPO8"}, {}},
        {{"CPO12"}, {}},
    };
    if (grupo < 1 || grupo >= int(std::size(grupos)))
        return nullptr;
    return &grupos[grupo];
}

}

std::optional<long> Obtem_Cor_Tag_Grupo(const QString &tag, const QString &modo, int grupo, int tipoCor)
{
    const QString t = tag.toUpper();
    if (grupo == 15)
        return t.startsWith(u"CP") ? std::optional<long>(Obtem_Cor_Campo(modo, tipoCor)) : std::nullopt;
    const Grupo_Campos *g = Obtem_Grupo(grupo);
    if (!g)
        return std::nullopt;
    if (g->daCor.contains(t))
        return Obtem_Cor_Campo(modo, tipoCor);
    if (g->cinza.contains(t))
        return Obtem_Cor_Campo(modo, 3);
    return std::nullopt;
}

std::optional<Mascara_Campo> Obtem_Mascara_CNPJ_CPF(const QString &numero)
{
    const QString n = numero.trimmed();
    if (n.size() == 14)
        return Mascara_Campo{Mascara::Entrada_CNPJ.toString(), n};
    if (n.size() == 11)
        return Mascara_Campo{Mascara::Entrada_CPF.toString(), n.left(11)};
    return std::nullopt;
}

namespace {

const QString Pasta_IPI = QStringLiteral("IPI");
const QString No_Estabelecimentos = QStringLiteral("Estabelecimentos Industriais ou Equiparados - F19");

}

void Atualiza_Estabelecimentos_Arvore(const QString &pasta, const QSqlQueryModel &estabelecimentos, int linhaCorrente)
{
    if (pasta != Pasta_IPI || estabelecimentos.rowCount() == 0)
        return;
    if (linhaCorrente >= 0 && linhaCorrente < estabelecimentos.rowCount())
        User_Types_Public::Carrega_Estabelecimento_Corrente(estabelecimentos.record(linhaCorrente));

    // The count of the tree's own routine, which lives above this module.
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q)
        || !q.next())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    UiHooks::Ajusta_Filhos_No(Pasta_IPI, No_Estabelecimentos, q.value(0).toInt());
    UiHooks::Atualiza_No_Estabelecimento_Corrente(No_Estabelecimentos,
                                                  User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento);
}

}
