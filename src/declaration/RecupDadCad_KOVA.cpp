/*
 * Finds last year's declarations of a CNPJ and carries their data into a declaration of this year.
 * Localiza_Declaracao_Ano_Anterior opens last year's database read-only on its own connection and
 * leaves the rows found in VarPublica; the Consulta functions need that connection open. The Copia
 * functions work from records in VarPublica instead, so they can run after it is closed, each
 * writing to this year's database in its own TransactionScope. A failed query on last year's data
 * counts as no data, while a failed write is raised.
 */
#include "RecupDadCad_KOVA.h"

#include "Linhas_Tabela.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFiles.h"
#include "platform/ProgramSettings.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace RecupDadCad_KOVA {

namespace {

// The folder a lookup left open, "" when none.
QString pastaAberta;

const QString Tabela_Ativo = QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO");
const QString Tabela_Passivo = QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO");
const QString Tabela_Bens = QStringLiteral("PJ_BENS_EXTERIOR");
// The balance lines carried over: the values of the balance sheet, not the
// lines that follow them.
constexpr int Linhas_Ativo = 102;
constexpr int Linhas_Passivo = 104;

// The columns the registration copy writes, by table, in the order written.
const QStringList Colunas_Empresa = {
    "No_Nome_Empresarial", "Co_Natureza_Juridica", "Co_Atividade_Economica", "No_Logradouro", "Nu_Numero",
    "No_Complemento", "No_Bairro", "Co_Municipio", "Co_Tipo_Logradouro", "Co_UF_Logradouro",
    "Nu_CEP_UF_Logradouro", "Nu_DDD_Logradouro", "Nu_Telefone", "Nu_DDD_Fax", "Nu_Fax", "Nu_Caixa_Postal",
    "Co_UF_Caixa_Postal", "Nu_CEP_Caixa_Postal", "No_Email"};
// Nu_Fax_responsavel may keep its lower-case r: the source record, tem and SQLite find columns
// without regard to case.
const QStringList Colunas_Representante = {
    "No_Representante", "Nu_CPF_Representante", "Nu_DDD_Telefone_Representante", "Nu_Telefone_Representante",
    "Nu_Ramal_Representante", "Nu_DDD_Fax_Representante", "Nu_Fax_Representante", "No_Email_Representante",
    "No_Responsavel", "Nu_CPF_Responsavel", "Nu_CRC_Responsavel", "Co_UF_CRC_Responsavel",
    "Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel", "Nu_Ramal_Responsavel", "Nu_DDD_Fax_Responsavel",
    "Nu_Fax_responsavel", "No_Email_Responsavel"};

void Fecha_Conexao()
{
    pastaAberta.clear();
    if (!QSqlDatabase::contains(NomeConexao))
        return;
    {
        // The handle has to be gone before removeDatabase, which would otherwise find the
        // connection in use; hence the block. The false keeps the call from opening a connection
        // just to close it.
        QSqlDatabase banco = QSqlDatabase::database(NomeConexao, false);
        banco.close();
    }
    QSqlDatabase::removeDatabase(NomeConexao);
}

// The rows a query on last year's database gives; none when it fails.
QList<QSqlRecord> Linhas(const QString &sql, const QVariantList &valores)
{
    QList<QSqlRecord> linhas;
    QSqlDatabase banco = Banco_Ano_Anterior();
    // A closed connection, a refused statement and a failed run give the same empty list as no
    // match, because last year's data are optional. The records returned are copies that outlive
    // the query and the connection.
    if (!banco.isOpen())
        return linhas;
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return linhas;
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

bool Tem_Tabela(const QString &tabela)
{
    return Schema::tabelaExiste(Banco_Ano_Anterior(), tabela);
}

bool Tem_Coluna(const QString &tabela, const QString &coluna)
{
    return Schema::colunaExiste(Banco_Ano_Anterior(), tabela, coluna);
}

// The declarations of last year's program that are whole: those it left in
// the middle of a replacement are skipped.
QString Filtro_Diario()
{
    // A column is tested only where last year's table has it, since naming a missing one would
    // fail the whole query. Null counts as 0. Each condition begins with AND, so the SQL before it
    // must already have a WHERE; with neither column present the filter is empty.
    QString filtro;
    for (const char *coluna : {"In_Operacao", "In_Decla_Excluida"})
        if (Tem_Coluna(QStringLiteral("DECLARACAO"), QString::fromLatin1(coluna)))
            filtro += QStringLiteral(" AND COALESCE(DECLARACAO.%1, 0) = 0").arg(QString::fromLatin1(coluna));
    return filtro;
}

// Special declarations come before normal ones, rectifying before original, then the lowest key.
// Of keys 3 (normal, original), 5 (normal, rectifying) and 8 (special, original), 8 comes first.
// Declaracao_Escolhida and Consulta_Declaracoes_Ano_Anterior share this order, so the balances,
// the assets and the first registration record come from the same declaration.
const QString Ordem_Declaracoes = QStringLiteral(
    " ORDER BY DECLARACAO.In_Situacao_Declaracao DESC, DECLARACAO.In_Retificadora DESC, DECLARACAO.In_Declaracao");

// The key of the declaration the data come from: the first of the CNPJ; 0 when none.
qint64 Declaracao_Escolhida(const QString &cnpj)
{
    if (!Tem_Tabela(QStringLiteral("DECLARACAO")))
        return 0;
    const QList<QSqlRecord> linhas =
        Linhas(QStringLiteral("SELECT DECLARACAO.In_Declaracao FROM DECLARACAO WHERE DECLARACAO.Nu_CNPJ = ?")
                   + Filtro_Diario() + Ordem_Declaracoes + QStringLiteral(" LIMIT 1"),
               {cnpj.trimmed()});
    return linhas.isEmpty() ? 0 : linhas.first().value(0).toLongLong();
}

QList<QSqlRecord> Saldo_Final(const QString &tabela, const QString &cnpj)
{
    const qint64 chave = Declaracao_Escolhida(cnpj);
    if (chave == 0 || !Tem_Tabela(tabela))
        return {};
    // Takes the row of quarter 4 and column 2, whose values Copia_Saldos_Balanco writes into
    // quarter 4 and column 1 of the new declaration.
    return Linhas(QStringLiteral("SELECT * FROM \"%1\" WHERE In_Declaracao = ? AND In_Trimestre = 4 AND In_Coluna = 2 "
                                 "ORDER BY rowid")
                      .arg(tabela),
                  {chave});
}

QVariant Valor_Fonte(const QSqlRecord &fonte, int indice)
{
    // A Null of whatever column type becomes an empty QVariant, which is bound as NULL.
    return fonte.isNull(indice) ? QVariant() : fonte.value(indice);
}

// A value of last year's database as this year's column takes it. SQLite
// keeps a text that is no number in a numeric column: one that last year's
// file holds there is refused, not carried into this year's declaration.
QVariant Valor_Copiado(const Linhas_Tabela::tpTabela &t, const QString &coluna, QVariant valor)
{
    // The type tested is the one this year's table declares. The raise comes before the row's
    // UPDATE or INSERT, and the copy under way does not reach its commitOrRaise.
    if (!Schema::valorDoTipo(t.numero(coluna), valor))
        Linhas_Tabela::Levanta(RuntimeError::TypeMismatch,
                               QStringLiteral("O campo %1 de %2 no banco do ano anterior não é um número: \"%3\".")
                                   .arg(coluna, t.nome, valor.toString()));
    return valor;
}

// Writes into the row of this year's table that the key column selects the
// columns given that the source row also has.
void Atualiza_Linha(const QString &tabela, const QStringList &colunas, const QSqlRecord &fonte,
                    const QString &condicao, const QVariantList &chaves)
{
    const Linhas_Tabela::tpTabela t = Linhas_Tabela::Tabela(tabela);
    QStringList atribuicoes;
    QVariantList valores;
    for (const QString &coluna : colunas) {
        const int i = fonte.indexOf(coluna);
        // A column missing on either side is left out, and this year's row keeps its value. One
        // that is present but Null in the source does overwrite it with NULL.
        if (i < 0 || !t.tem(coluna))
            continue;
        atribuicoes << Linhas_Tabela::Coluna(t, coluna) + QStringLiteral(" = ?");
        valores << Valor_Copiado(t, coluna, Valor_Fonte(fonte, i));
    }
    if (atribuicoes.isEmpty())
        return;
    // The keys follow the values because the condition's placeholders stand after SET.
    valores << chaves;
    QSqlQuery q = Linhas_Tabela::Executa(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.sql, atribuicoes.join(QStringLiteral(", ")), condicao), valores);
    // SQLite counts matched rows even when their values stay the same, so 0 means the row is not
    // there. The copy only updates: the declaration's rows must exist before it runs.
    if (q.numRowsAffected() < 1)
        Linhas_Tabela::Levanta(RuntimeError::NoCurrentRecord,
                               QStringLiteral("A declaração %1 não tem a linha de %2 a copiar.")
                                   .arg(chaves.value(0).toString(), t.nome));
}

QString Texto_Campo(const QSqlRecord &fonte, const QString &coluna, int largura)
{
    const int i = fonte.indexOf(coluna);
    const QString texto = i < 0 || fonte.isNull(i) ? QString() : fonte.value(i).toString();
    return User_Types_Public::Texto_Fixo(texto, largura);
}

}

QString Pasta_Ano_Anterior()
{
    // The final slash matters to absolutePath below: for /x/Prog it gives /x, so KOVA2010 is
    // looked for beside the program's folder, whereas /x/Prog/ would give the program's folder
    // itself. The folder in the settings, when there is one, comes first.
    const QString programa = Banco::Normaliza_Pasta_Sem_Barra(VarPublica::Pasta_Aplicativo);
    QString pasta = ProgramSettings::value(programa, Chave_Pasta_Ano_Anterior).toString().trimmed();
    pasta.replace(u'\\', u'/');
    if (pasta.isEmpty())
        pasta = ProgramFiles::localiza(QFileInfo(programa).absolutePath(), QStringLiteral("KOVA2010"));
    return Banco::Normaliza_Pasta_Sem_Barra(pasta);
}

QSqlDatabase Banco_Ano_Anterior()
{
    // The false returns the connection as it is, without opening it. When none is registered the
    // handle is invalid and isOpen gives false, which is what Linhas tests.
    return QSqlDatabase::database(NomeConexao, false);
}

bool Existe_Arquivo(const QString &pasta, const QString &nome)
{
    const QFileInfo arquivo(ProgramFiles::localiza(pasta, nome));
    return arquivo.exists() && !arquivo.isDir();
}

// Gives -1 with the connection open and 0 otherwise. The previous connection is closed first in
// either case, and after a 0 none is left registered.
short Abre_Banco_Ano_Anterior(const QString &pasta)
{
    Fecha_Conexao();
    // Without its workgroup file last year's database cannot be opened: there
    // are no data of last year, and the new declaration goes on without them.
    if (!Existe_Arquivo(pasta, Nome_Grupo_Ano_Anterior))
        return 0;
    // The opening can fail by its result or by EncerramentoPrograma. Caught here, the exception
    // means only that there are no data of last year, instead of ending the program.
    try {
        if (Banco::Abre_Espaco_Trabalho_Seguro(pasta, u'/' + Nome_Grupo_Ano_Anterior, VarPublica::Usuario_Banco,
                                               VarPublica::Senha_Banco, Espaco_Trabalho_Ano_Anterior)
            != 0)
            return 0;
    } catch (const EncerramentoPrograma &) {
        // The file went between the test and the opening.
        return 0;
    }
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NomeConexao);
        banco.setDatabaseName(ProgramFiles::localiza(pasta, Nome_Banco_Ano_Anterior));
        // Has to be set before open. Read-only also keeps SQLite from creating an empty database
        // when the file is missing.
        banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (banco.open()) {
            QSqlQuery q(banco);
            // SQLite opens a file without reading its content, so one that is no database shows
            // itself only at the first query. The table test then refuses a database without
            // DECLARACAO. On success the connection stays open under its name after the handle
            // goes.
            if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next()
                && Schema::tabelaExiste(banco, QStringLiteral("DECLARACAO")))
                return -1;
        }
    }
    Fecha_Conexao();
    return 0;
}

QString Localiza_Declaracao_Ano_Anterior(const QString &cnpj)
{
    // Cleared before anything can fail, so rows of a CNPJ looked up earlier cannot be copied into
    // this declaration. A folder is returned only with the database open and a declaration found;
    // the other ways out close the connection and give "".
    VarPublica::Declaracao_Ano_Anterior.clear();
    const QString pasta = Pasta_Ano_Anterior();
    if (!Existe_Arquivo(pasta, Nome_Banco_Ano_Anterior)) {
        Fecha_Conexao();
        return QString();
    }
    if (Abre_Banco_Ano_Anterior(pasta) == 0)
        return QString();
    VarPublica::Declaracao_Ano_Anterior = Consulta_Declaracoes_Ano_Anterior(cnpj);
    if (VarPublica::Declaracao_Ano_Anterior.isEmpty()) {
        Fecha_Conexao();
        return QString();
    }
    // Set last because Abre_Banco_Ano_Anterior, through Fecha_Conexao, clears it.
    pastaAberta = pasta;
    return pasta;
}

void Fecha_Banco_Ano_Anterior(const QString &pasta)
{
    // Expects the text Localiza_Declaracao_Ano_Anterior returned; "" or another folder closes
    // nothing. A second call does nothing either, as the first one cleared pastaAberta.
    if (!pasta.isEmpty() && pasta == pastaAberta)
        Fecha_Conexao();
}

QList<QSqlRecord> Consulta_Declaracoes_Ano_Anterior(const QString &cnpj)
{
    if (!Banco_Ano_Anterior().isOpen() || !Tem_Tabela(QStringLiteral("DECLARACAO")))
        return {};
    // A declaration without its representative row still has its registration data.
    const bool representante = Tem_Tabela(QStringLiteral("REPRESENTANTE_RESPONSAVEL"));
    // One record holds the columns of both tables, so the registration copy can fill two tables
    // from it. Without the representative table those columns are simply absent, and
    // Atualiza_Linha skips them.
    const QString sql = representante
        ? QStringLiteral("SELECT DECLARACAO.*, REPRESENTANTE_RESPONSAVEL.* FROM DECLARACAO "
                         "LEFT JOIN REPRESENTANTE_RESPONSAVEL ON DECLARACAO.In_Declaracao = "
                         "REPRESENTANTE_RESPONSAVEL.In_Declaracao WHERE DECLARACAO.Nu_CNPJ = ?")
        : QStringLiteral("SELECT DECLARACAO.* FROM DECLARACAO WHERE DECLARACAO.Nu_CNPJ = ?");
    return Linhas(sql + Filtro_Diario() + Ordem_Declaracoes, {cnpj.trimmed()});
}

QList<QSqlRecord> Consulta_Ativo_Ano_Anterior(const QString &cnpj)
{
    return Saldo_Final(Tabela_Ativo, cnpj);
}

QList<QSqlRecord> Consulta_Passivo_Ano_Anterior(const QString &cnpj)
{
    return Saldo_Final(Tabela_Passivo, cnpj);
}

QList<QSqlRecord> Consulta_Bens_Exterior_Ano_Anterior(const QString &cnpj)
{
    const qint64 chave = Declaracao_Escolhida(cnpj);
    if (chave == 0 || !Tem_Tabela(Tabela_Bens))
        return {};
    return Linhas(QStringLiteral("SELECT * FROM \"%1\" WHERE In_Declaracao = ? ORDER BY rowid").arg(Tabela_Bens), {chave});
}

void Copia_Dados_Cadastrais(int declaracao, const QString &)
{
    if (VarPublica::Declaracao_Ano_Anterior.isEmpty())
        return;
    const QSqlRecord fonte = VarPublica::Declaracao_Ano_Anterior.first();
    // Both tables are updated in one scope: a raise in either update skips the commit.
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    const QString condicao = QStringLiteral("In_Declaracao = ?");
    Atualiza_Linha(QStringLiteral("DECLARACAO"), Colunas_Empresa, fonte, condicao, {declaracao});
    Atualiza_Linha(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), Colunas_Representante, fonte, condicao, {declaracao});
    escopo.commitOrRaise();

    tpDeclaracao &corrente = User_Types_Public::Declaracao_Corrente;
    // The declaration in memory follows only after the commit, and only when it is the one
    // written, so a failed copy leaves it as it was.
    if (corrente.In_Declaracao == declaracao) {
        corrente.No_Nome_Empresarial = Texto_Campo(fonte, QStringLiteral("No_Nome_Empresarial"), 150);
        corrente.Co_Natureza_Juridica = Texto_Campo(fonte, QStringLiteral("Co_Natureza_Juridica"), 4);
        corrente.Co_Atividade_Economica = Texto_Campo(fonte, QStringLiteral("Co_Atividade_Economica"), 7);
        corrente.Co_UF_Logradouro = Texto_Campo(fonte, QStringLiteral("Co_UF_Logradouro"), 2);
    }
    // Used up: a further call finds the list empty and returns at once.
    VarPublica::Declaracao_Ano_Anterior.clear();
}

void Copia_Saldos_Balanco(int declaracao)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    struct Lado
    {
        const QString &tabela;
        const QList<QSqlRecord> &linhas;
        int ultimaLinha;
    };
    // The sides hold references, not copies, to constants and lists that outlive the loop.
    const Lado lados[] = {{Tabela_Ativo, VarPublica::Ativo_Ano_Anterior, Linhas_Ativo},
                          {Tabela_Passivo, VarPublica::Passivo_Ano_Anterior, Linhas_Passivo}};
    for (const Lado &lado : lados) {
        // Each side stands alone: one without last year's row is skipped and the other is still
        // copied.
        if (lado.linhas.isEmpty())
            continue;
        // Column names are padded to at least two digits: 1 gives Linha_01 and 100 gives
        // Linha_100.
        QStringList valores;
        for (int i = 1; i <= lado.ultimaLinha; ++i)
            valores << QStringLiteral("Linha_%1").arg(i, 2, 10, QChar(u'0'));
        Atualiza_Linha(lado.tabela, valores, lado.linhas.first(),
                       QStringLiteral("In_Declaracao = ? AND In_Trimestre = 4 AND In_Coluna = 1"), {declaracao});
    }
    escopo.commitOrRaise();
}

void Copia_Bens_Exterior(int declaracao)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    const Linhas_Tabela::tpTabela t = Linhas_Tabela::Tabela(Tabela_Bens);
    for (const QSqlRecord &fonte : std::as_const(VarPublica::Bens_Exterior_Ano_Anterior)) {
        QList<std::pair<QString, QVariant>> valores;
        for (const QString &coluna : t.colunas) {
            // The own number comes from the database, and Va_AnoCalendario is left to its default
            // because last year's figure belongs in Va_AnoAnterior. A source row with
            // Va_AnoAnterior 100 and Va_AnoCalendario 150 gives a new row with Va_AnoAnterior 150.
            if (coluna.compare(t.numeroProprio, Qt::CaseInsensitive) == 0
                || coluna.compare(QStringLiteral("Va_AnoCalendario"), Qt::CaseInsensitive) == 0)
                continue;
            if (coluna.compare(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive) == 0) {
                valores.append({coluna, declaracao});
                continue;
            }
            // The value at the end of last year is this year's previous-year value.
            const QString origem = coluna.compare(QStringLiteral("Va_AnoAnterior"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("Va_AnoCalendario")
                : coluna;
            const int i = fonte.indexOf(origem);
            // A column last year's table lacks is left out of the INSERT and takes its default.
            if (i >= 0)
                valores.append({coluna, Valor_Copiado(t, coluna, Valor_Fonte(fonte, i))});
        }
        Linhas_Tabela::Insere(t, valores);
    }
    escopo.commitOrRaise();
    // Emptied after the commit, so a second call adds no duplicate rows, while a raise before this
    // point leaves the records in place.
    VarPublica::Bens_Exterior_Ano_Anterior.clear();
}

}
