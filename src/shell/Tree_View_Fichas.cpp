/*
 * Answers the tree's questions about sheets: which form a code opens, which parent rows exist, and
 * whether a dependent sheet may open. The form lookup runs on a table built once. The row
 * questions go to the database, filtered by the declaration in Declaracao_Corrente. Prepara_Raiz
 * and Verifica_Ficha_Dependente also write the current-row keys in VarPublica, so calling them can
 * change which row a dependent sheet shows. A table missing from the schema raises an error
 * instead of counting as empty.
 */
#include "Tree_View.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace Tree_View {

namespace {

const QString Uma = QStringLiteral("frmGenericoUmaColuna");
const QString Duas = QStringLiteral("frmGenericoDuasColunas");
const QString Estimativa = QStringLiteral("frmGenericoEstimativa");
const QString Bound = QStringLiteral("frmGenericoBound");
const QString Tres_Colunas = QStringLiteral("frmIPIGenericoTresColunas");

// Sheets 30 and 32 keep their rows in this one table, told apart by In_Ficha. The table for sheet
// 34 below is queried by declaration alone.
const QString Tabela_Comercio_Exterior = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
const QString Tabela_Lucros_Exterior = QStringLiteral("LE_LUCROS_EXTERIOR");

// One source row of the form table. The form is held as a pointer, so the string it points to must
// still exist when the rows are copied into the hash. An empty pai marks a sheet that opens
// without looking at any parent.
struct Linha_Formulario
{
    const char16_t *ficha;
    int contexto;
    const QString *formulario;
    const char16_t *pai = u"";
};

// Every sheet code with its help topic and form; -1 keeps the topic of the
// sheet opened before (the registration sheets).
QHash<QString, tpFormularioFicha> Monta_Tabela_Formularios()
{
    // The rows below take the addresses of these strings, and many sheets share one string.
    static const QString DadContr = QStringLiteral("frmDadContr"), DadPJ = QStringLiteral("frmDadPJ"),
                         DadRepre = QStringLiteral("frmDadRepre"), IPIEstab = QStringLiteral("frmIPIEstabelecimento"),
                         ApuracaoIPI = QStringLiteral("frmApuracaoIPI"), Incentivos = QStringLiteral("frmIncentivosFiscais"),
                         Atividades = QStringLiteral("frmAtividadesIncentivadas"),
                         Resumo = QStringLiteral("frmResumoEntradaSaida"), ExpImp = QStringLiteral("frmTC_ExpImp"),
                         LucroExterior = QStringLiteral("frmLE_LucroExterior"), Resultado = QStringLiteral("frmLE_Resultado"),
                         Comercio = QStringLiteral("frmComercioEletronico"),
                         Royalties = QStringLiteral("frmRoyaltiesRecebidosPagos"),
                         Relativos = QStringLiteral("frmRendimentosRelativos"),
                         Remessas = QStringLiteral("frmPagamentosRemessas"),
                         NResidentes = QStringLiteral("frmRendimentosPagamentosExtNResidentes"),
                         ReceitaBruta = QStringLiteral("frmReceitaBrutaEstabelecimento"),
                         VendasExportadora = QStringLiteral("frmEfetuouVendasExportadora"),
                         ComExportadora = QStringLiteral("frmPjComExportadora"),
                         RetFonte = QStringLiteral("frmDemIRCSLLRetFonte"), Doacoes = QStringLiteral("frmDoacoesEleitorais"),
                         Bens = QStringLiteral("frmBE_RelBensExterior"), Socios = QStringLiteral("frmIdentificacaoSocios"),
                         RendSocios = QStringLiteral("frmRendimentosSocios"),
                         RendDirigentes = QStringLiteral("frmRendimentosDirigentes"),
                         Coligadas = QStringLiteral("frmParticipacaoColigadaControlada"),
                         Fundos = QStringLiteral("frmFundosClubesInvestimento"),
                         Consorcios = QStringLiteral("frmParticipacoesConsorcios"),
                         Sucessora = QStringLiteral("frmDadosSucessora"), InfReal = QStringLiteral("frmInformacoesReal"),
                         InfPresumido = QStringLiteral("frmInformacoesPresuArbit"),
                         Previdenciarias = QStringLiteral("frmInformacoesPrevidenciarias");

    // Only 31, 33, 35 and 65 name a parent, and that is what makes Abre_Ficha ask
    // Verifica_Ficha_Dependente before opening them. For example, 31 opens frmGenericoBound with
    // topic 7220 and parent 30. A new dependent sheet needs its parent here and also a rule in
    // Pai_Da_Ficha or Verifica_Ficha_Dependente.
    const Linha_Formulario linhas[] = {
        {u"01", -1, &DadContr}, {u"02", -1, &DadPJ}, {u"03", -1, &DadRepre},
        {u"04A", 7205, &Duas}, {u"04AR", 7205, &Duas}, {u"04B", 8205, &Uma}, {u"04C", 8290, &Uma},
        {u"05A", 7206, &Duas}, {u"05AR", 7206, &Duas}, {u"05B", 8206, &Duas}, {u"05C", 8294, &Duas},
        {u"06A", 7207, &Uma}, {u"06AR", 7207, &Duas}, {u"06B", 8207, &Uma}, {u"06C", 8298, &Uma},
        {u"07A", 4004, &Uma}, {u"07AR", 4004, &Duas}, {u"07B", 4006, &Uma}, {u"07C", 4008, &Uma},
        {u"08", 7209, &Uma},
        {u"09A", 7210, &Uma}, {u"09AR", 7210, &Duas}, {u"09B", 8300, &Uma}, {u"09C", 8302, &Uma},
        {u"10", 7211, &Uma}, {u"11", 7212, &Estimativa}, {u"12A", 7213, &Uma}, {u"12B", 8304, &Uma},
        {u"13", 7232, &Uma}, {u"14A", 7214, &Uma}, {u"14B", 7000, &Uma}, {u"15", 7215, &Uma},
        {u"16", 7329, &Estimativa}, {u"17", 7330, &Uma}, {u"17R", 7330, &Duas}, {u"18A", 7331, &Uma},
        {u"18B", 7332, &Uma},
        {u"19", 7634, &IPIEstab}, {u"20", 7635, &ApuracaoIPI}, {u"21", 7636, &Tres_Colunas},
        {u"22", 7637, &Tres_Colunas}, {u"23", 7638, &Bound}, {u"24", 7639, &Bound}, {u"25", 7640, &Bound},
        {u"26", 7641, &Bound},
        {u"27", 7216, &Incentivos}, {u"28", 7217, &Atividades}, {u"29A", 7218, &Resumo}, {u"29B", 8242, &Uma},
        {u"30", 7219, &ExpImp}, {u"31", 7220, &Bound, u"30"}, {u"32", 7221, &ExpImp}, {u"33", 7222, &Bound, u"32"},
        {u"34", 7223, &LucroExterior}, {u"35", 7224, &Resultado, u"34"},
        {u"36A", 7225, &Duas}, {u"36B", 8244, &Duas}, {u"36C", 8245, &Duas}, {u"36D", 8255, &Duas},
        {u"36E", 8348, &Duas}, {u"37A", 7226, &Duas}, {u"37B", 8246, &Duas}, {u"37C", 8247, &Duas},
        {u"37D", 8256, &Duas}, {u"37E", 8349, &Duas},
        {u"38", 7227, &Uma}, {u"38A", 7229, &Uma}, {u"39", 7853, &Uma}, {u"40", 7901, &Uma},
        {u"41", 7903, &Comercio}, {u"42", 7905, &Royalties}, {u"43", 7907, &Relativos}, {u"44", 7909, &Royalties},
        {u"45", 7911, &Remessas}, {u"46", 5006, &Uma}, {u"47", 5007, &Uma}, {u"48", 5008, &Uma},
        {u"49", 5009, &Uma}, {u"50", 8248, &Uma}, {u"51", 7850, &Uma},
        {u"52", 7851, &NResidentes}, {u"53", 8250, &NResidentes}, {u"54", 7856, &ReceitaBruta},
        {u"55", 7888, &VendasExportadora}, {u"56", 7852, &ComExportadora}, {u"57", 7858, &RetFonte},
        {u"58", 7860, &Doacoes}, {u"59", 7862, &Bens}, {u"60", 7864, &Socios}, {u"61A", 7228, &RendSocios},
        {u"61B", 7230, &RendDirigentes}, {u"62", 7854, &Coligadas}, {u"63", 5800, &Fundos},
        {u"64", 5802, &Consorcios}, {u"65", 4010, &Bound, u"64"}, {u"66", 4012, &Sucessora},
        {u"67A", 4014, &InfReal}, {u"67B", 4016, &InfPresumido}, {u"68A", 4018, &Uma}, {u"68B", 4020, &Uma},
        {u"69", 4022, &Uma}, {u"70", 4024, &Previdenciarias},
    };
    QHash<QString, tpFormularioFicha> tabela;
    // Each insert turns the row into strings of the table's own. Inserting a code twice would keep
    // only the later row, so the codes must stay unique.
    for (const Linha_Formulario &l : linhas)
        tabela.insert(QString::fromUtf16(l.ficha), {*l.formulario, l.contexto, QString::fromUtf16(l.pai)});
    return tabela;
}

int Declaracao_Aberta()
{
    return User_Types_Public::Declaracao_Corrente.In_Declaracao;
}

// The table's name quoted for SQL text; a name the schema lacks is raised.
QString Tabela_Segura(const QString &tabela)
{
    // A table name cannot be bound as a query parameter, so it has to be put into the SQL text.
    // That is why each name passes through here first, while the values go in as bound parameters.
    const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
    if (nome.isEmpty())
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::TableNotFound, QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(tabela)});
    return nome;
}

using Banco::Consulta;

// The first column of the first row; the fallback when there is no row.
QVariant Primeiro_Valor(const QString &sql, const QVariantList &valores, const QVariant &nenhum = 0)
{
    // With the default fallback a missing row converts to 0, which the callers read as "no key" or
    // "no rows". A caller that must tell a missing row from a real value passes its own fallback.
    QSqlQuery q = Consulta(sql, valores);
    return q.next() ? q.value(0) : nenhum;
}

int Conta(const QString &sql, const QVariantList &valores)
{
    return Primeiro_Valor(sql, valores).toInt();
}

QString Tabela_Consorcios()
{
    return Tabela_Segura(VarPublica::Tabela_Ficha[64]);
}

// The parent rows of the dependent sheets: the sheet the rows belong to, the
// table that holds them and the current key the dependent sheet shows.
struct Pai_Ficha
{
    // The pointer aims at the VarPublica variable itself, so writing through it changes the row
    // the dependent sheet shows. The reason in motivo is the text shown when the parent sheet has
    // no rows.
    QString ficha;
    QString tabela;
    int *corrente;
    QString motivo;
};

// Sheet 65 is left out on purpose of this shared rule: it depends on a condition of the
// consortium, not just on a row being there, and Verifica_Ficha_Dependente treats it separately.
std::optional<Pai_Ficha> Pai_Da_Ficha(const QString &ficha)
{
    if (ficha == u"31")
        return Pai_Ficha{QStringLiteral("30"), Tabela_Comercio_Exterior, &VarPublica::Seq_Exportacao_Corrente,
                         QStringLiteral("Nenhuma Operação de Exportação incluída")};
    if (ficha == u"33")
        return Pai_Ficha{QStringLiteral("32"), Tabela_Comercio_Exterior, &VarPublica::Seq_Importacao_Corrente,
                         QStringLiteral("Nenhuma Operação de Importação incluída")};
    if (ficha == u"35")
        return Pai_Ficha{QStringLiteral("34"), Tabela_Lucros_Exterior, &VarPublica::Seq_Empresa_Corrente,
                         QStringLiteral("Nenhuma Empresa incluída")};
    return std::nullopt;
}

bool Consorcio_Existe(int chave)
{
    return Existe_Linha_Pai(QStringLiteral("64"), chave);
}

const QString Sem_Consorcio_Lider =
    QStringLiteral("Nenhum Consórcio em que o declarante participa como empresa líder incluído na ficha 64");
const QString Consorcio_Nao_Lider = QStringLiteral("Informações sobre Participantes do Consórcio apenas para "
                                                   "declarante na condição de empresa líder do consórcio");

}

namespace {

// The table is built at the first call and kept for the life of the program, so callers may hold
// references and iterators into it. Nothing changes it after that.
const QHash<QString, tpFormularioFicha> &Tabela_Formularios()
{
    static const QHash<QString, tpFormularioFicha> tabela = Monta_Tabela_Formularios();
    return tabela;
}

}

// Blanks around the code are ignored, so " 31 " finds "31". An unknown code gives an empty result,
// and the caller must test it before using the form's name.
std::optional<tpFormularioFicha> Formulario_Ficha(const QString &ficha)
{
    const auto it = Tabela_Formularios().constFind(ficha.trimmed());
    if (it == Tabela_Formularios().constEnd())
        return std::nullopt;
    return *it;
}

// Many sheets share a form, so each name is taken once. The hash has no useful order of its own,
// and the sort gives the same list on each run.
QStringList Formularios_Arvore()
{
    QStringList nomes;
    for (const tpFormularioFicha &f : Tabela_Formularios())
        if (!nomes.contains(f.Formulario))
            nomes << f.Formulario;
    nomes.sort();
    return nomes;
}

// Codes begin with two digits, so sorting them as text also puts them in number order: "04A",
// "04AR", "04B", "05A".
QStringList Fichas_Formulario(const QString &formulario)
{
    QStringList fichas;
    for (auto it = Tabela_Formularios().cbegin(); it != Tabela_Formularios().cend(); ++it)
        if (it->Formulario == formulario)
            fichas << it.key();
    fichas.sort();
    return fichas;
}

int Conta_Registros_Declaracao(const QString &tabela)
{
    return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(Tabela_Segura(tabela)),
                 {Declaracao_Aberta()});
}

// For sheet 34 the declaration alone selects the rows. For other sheets the code is part of the
// filter, so an import of sheet 32 is not counted as an export of sheet 30.
int Conta_Linhas_Ficha(const QString &ficha, const QString &tabela)
{
    const QString nome = Tabela_Segura(tabela);
    if (ficha == u"34")
        return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(nome), {Declaracao_Aberta()});
    return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ?").arg(nome),
                 {Declaracao_Aberta(), ficha});
}

// Returns the key of the row that comes first, or 0 when there is none. Outside sheet 34 the order
// is Nu_Ordem and then the key: with key 5 at order 2 and key 9 at order 1, the result is 9.
int Obtem_Primeira_Sequencia(const QString &ficha, const QString &tabela)
{
    const QString nome = Tabela_Segura(tabela);
    if (ficha == u"34")
        return Primeiro_Valor(QStringLiteral("SELECT In_Seq_Empresa FROM %1 WHERE In_Declaracao = ? "
                                             "ORDER BY In_Seq_Empresa LIMIT 1")
                                  .arg(nome),
                              {Declaracao_Aberta()})
            .toInt();
    return Primeiro_Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ? "
                                         "ORDER BY Nu_Ordem, In_Seq_Ent_Sai LIMIT 1")
                              .arg(nome),
                          {Declaracao_Aberta(), ficha})
        .toInt();
}

// Condition "1" is the declarant as leading company; Consorcio_Corrente_Nao_Lider tests for "2".
int Conta_Consorcios_Lider()
{
    return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND In_Condicao_Declarante = ?")
                     .arg(Tabela_Consorcios()),
                 {Declaracao_Aberta(), QStringLiteral("1")});
}

// The null fallback makes a missing row read as empty text, so the answer is false both for no
// current consortium and for a condition not filled in. Only a stored "2" gives true.
bool Consorcio_Corrente_Nao_Lider()
{
    const QVariant condicao =
        Primeiro_Valor(QStringLiteral("SELECT In_Condicao_Declarante FROM %1 WHERE In_Declaracao = ? "
                                      "AND In_Seq_Participacoes = ?")
                           .arg(Tabela_Consorcios()),
                       {Declaracao_Aberta(), VarPublica::Seq_Participacao_Corrente}, QVariant());
    return condicao.toString().trimmed() == u"2";
}

// Takes the lowest key whatever the declarant's condition, so the consortium chosen may be one the
// declarant does not lead. Verifica_Ficha_Dependente checks that afterwards.
int Obtem_Primeiro_Consorcio()
{
    return Primeiro_Valor(QStringLiteral("SELECT In_Seq_Participacoes FROM %1 WHERE In_Declaracao = ? "
                                         "ORDER BY In_Seq_Participacoes LIMIT 1")
                              .arg(Tabela_Consorcios()),
                          {Declaracao_Aberta()})
        .toInt();
}

// Key 0 stands for "no row chosen" and is refused without a query. Any parent other than 64 and 34
// is looked up in the foreign trade table under its own sheet code, so an export's key is not
// accepted for sheet 32.
bool Existe_Linha_Pai(const QString &fichaPai, int chave)
{
    if (chave == 0)
        return false;
    if (fichaPai == u"64")
        return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND In_Seq_Participacoes = ?")
                         .arg(Tabela_Consorcios()),
                     {Declaracao_Aberta(), chave})
            > 0;
    if (fichaPai == u"34")
        return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND In_Seq_Empresa = ?")
                         .arg(Tabela_Segura(Tabela_Lucros_Exterior)),
                     {Declaracao_Aberta(), chave})
            > 0;
    return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?")
                     .arg(Tabela_Segura(Tabela_Comercio_Exterior)),
                 {Declaracao_Aberta(), fichaPai, chave})
        > 0;
}

// Numbers start at 1 and the array at 0. From the node's entry it walks back to the nearest one
// without a parent: for number 5, if entries 4 and 3 have a parent and entry 2 has none, the title
// of entry 2 is returned. This relies on children being stored right after their root.
QString Titulo_Raiz(int pasta, int numero)
{
    if (pasta < 0 || pasta >= Qtd_Pastas || numero < 1 || numero > Qtd_Nos_Pasta)
        return QString();
    const tpNosPasta &nos = Nos_Pastas[pasta];
    int i = numero - 1;
    while (i > 0 && !nos[i].No_Pai.isEmpty())
        --i;
    return nos[i].No_Titulo;
}

// The result says whether the group may be expanded. A current key is filled in only while it is
// 0, so a row the user chose earlier is kept. A group with no rows leaves the key at 0 and still
// expands; the sheet itself then explains what is missing.
bool Prepara_Raiz(const QString &raiz)
{
    if (raiz.isEmpty())
        return false;
    if (raiz == u"Preços de Transferência") {
        if (VarPublica::Seq_Exportacao_Corrente == 0)
            VarPublica::Seq_Exportacao_Corrente = Obtem_Primeira_Sequencia(QStringLiteral("30"), Tabela_Comercio_Exterior);
        if (VarPublica::Seq_Importacao_Corrente == 0)
            VarPublica::Seq_Importacao_Corrente = Obtem_Primeira_Sequencia(QStringLiteral("32"), Tabela_Comercio_Exterior);
        return true;
    }
    if (raiz == u"Participações no Exterior") {
        if (VarPublica::Seq_Empresa_Corrente == 0)
            VarPublica::Seq_Empresa_Corrente = Obtem_Primeira_Sequencia(QStringLiteral("34"), Tabela_Lucros_Exterior);
        return true;
    }
    if (raiz == u"Informações Gerais") {
        if (VarPublica::Seq_Participacao_Corrente == 0)
            VarPublica::Seq_Participacao_Corrente = Obtem_Primeiro_Consorcio();
        return true;
    }
    // This group needs both an establishment in the declaration and one loaded as current, and
    // nothing is chosen here when the second is missing.
    if (raiz == Titulo_Estabelecimentos)
        return Conta_Registros_Declaracao(QStringLiteral("IPI_ESTABELECIMENTOS")) != 0
            && User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento != 0;
    return true;
}

// An empty result means the sheet may open; otherwise it is the reason to show in its place. On
// the way the current parent key is put right, so it must run before the form is created.
QString Verifica_Ficha_Dependente(const QString &ficha)
{
    const QString codigo = ficha.trimmed();
    if (const std::optional<Pai_Ficha> pai = Pai_Da_Ficha(codigo)) {
        // With no parent rows left, the key is cleared so that it does not go on naming a deleted
        // row.
        if (Conta_Linhas_Ficha(pai->ficha, pai->tabela) == 0) {
            *pai->corrente = 0;
            return pai->motivo;
        }
        // A key that still exists is kept. One that is 0 or was deleted gives way to the first row
        // of the parent sheet.
        if (!Existe_Linha_Pai(pai->ficha, *pai->corrente))
            *pai->corrente = Obtem_Primeira_Sequencia(pai->ficha, pai->tabela);
        return QString();
    }
    // The consortium is settled first, because the last test reads it. With a first consortium of
    // condition "2", a second of "1" and no current key, the first is chosen, the count of led
    // ones is 1, and the reason returned is Consorcio_Nao_Lider.
    if (codigo == u"65") {
        if (!Consorcio_Existe(VarPublica::Seq_Participacao_Corrente))
            VarPublica::Seq_Participacao_Corrente = Obtem_Primeiro_Consorcio();
        if (Conta_Consorcios_Lider() == 0)
            return Sem_Consorcio_Lider;
        if (Consorcio_Corrente_Nao_Lider())
            return Consorcio_Nao_Lider;
    }
    return QString();
}

// A number shorter than 14 characters is taken as the ending and gets the first 8 of the
// declarant's CNPJ in front. With a CNPJ starting 00012345 and number 000276, the digits are
// 00012345000276, the leading zeros go, and the result is 123450002-76. An empty number gives an
// empty text, which the caller replaces with a standing title.
QString Texto_No_Estabelecimento(const QString &cnpjDeclarante, const QString &numero)
{
    const QString proprio = numero.trimmed();
    if (proprio.isEmpty())
        return QString();
    QString digitos = proprio.size() < 14 ? cnpjDeclarante.trimmed().left(8) + proprio : proprio;
    // One character that is not a digit is enough to give back the trimmed number as it was typed,
    // without prefix or hyphen.
    for (const QChar c : digitos)
        if (!c.isDigit())
            return proprio;
    // Read as a number: no leading zeros, but never fewer digits than "0000-00" shows.
    while (digitos.size() > 6 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return digitos.left(digitos.size() - 2) + u'-' + digitos.right(2);
}

}
