#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one database of the program and the declaration-level operations that
// several parts share.
namespace Banco {

// The secured workspace: the workgroup file and the account checked against it.
struct EspacoTrabalho
{
    QString arquivoGrupo;
    QString usuario;
    bool aberto = false;
};

inline EspacoTrabalho Espaco_Trabalho;

inline const QString NomeConexao = QStringLiteral("KOVA2011");

// The open database (invalid until Abre_Banco_Dados).
QSqlDatabase db();

void Monta_Credenciais_Banco();
int Abre_Espaco_Trabalho_Seguro(const QString &pasta, const QString &arquivoGrupo, const QString &usuario,
                                const QString &senha, EspacoTrabalho &espaco);
// Opens the database of the program folder; ends the program when it cannot.
void Abre_Banco_Dados();
// Opens a database file on the program's connection (PRAGMA foreign_keys on).
bool Conecta(const QString &arquivo, QString *erro = nullptr);
void Fecha_Banco_Dados();

QString Normaliza_Pasta_Sem_Barra(const QString &caminho);
QString Normaliza_Pasta_Com_Barra(const QString &caminho);

// These routines raise a failing database to the caller (RuntimeError::Raised).
int Conta_Declaracoes_Ativas();
// Loads a stored declaration into the current record and rebuilds its tree and
// table of enabled sheets. A key that is not stored raises NoCurrentRecord.
void Carrega_Declaracao_Por_Id(int chave);
QStringList Lista_Tabelas_Declaracao();
void Carrega_Tabelas_Fichas();

bool Insere_Resultado_Lucro_Exterior(int seqEmpresa);
// The declarant's own participant row of a consortium it leads, with its revenue.
bool Insere_Declarante_Participante(int seqConsorcio, double receita);
bool Insere_Creditos_Debitos_IPI(int seqEstabelecimento);
// The rows of an earlier release brought to the form this one stores, on the
// connection given, inside the caller's transaction, wherever such rows come
// in: the data refresh and a restored copy, over every declaration (a row
// already in that form is left as it is). Sheet 20 keeps its balance
// (Linha_04) without its sign, In_Credor_Devedor telling its side, where an
// earlier release stored a creditor balance with a minus; the period's month
// count is stored left-aligned in two characters ("6 "), where a restore of an
// earlier release gave it back trimmed ("6"); an immune or exempt
// company's entity type stored under a code its form no longer admits gets
// the code of its type (the immune 04 and 05 become 99, the exempt 01, 02
// and 03 become 07, 08 and 09). Every reader then reads the columns as
// stored. The failure, or an invalid error.
QSqlError Repara_Formas_Gravadas(QSqlDatabase db);
// Deletes sheet 20's months of an establishment outside a period (ddmm...),
// months read by the one reader of a place (Leitura_Lugar) however stored; a
// row whose month is out of place is left.
bool Exclui_Meses_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm, const QString &fimDdmm);
// The months the deletion above would take that hold a movement or an amount
// other than 0: two digits each, in order. A failing database raises
// RuntimeError::Raised.
QStringList Meses_Com_Valores_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm, const QString &fimDdmm);
// Sets to 0 the months (1 to 12) outside priMes..ultMes in a declaration's
// rows of sheet 68B or 69 (month m is the field at position m + 2); false for
// a table the schema lacks or a failure.
bool Zera_Meses_Fora_Periodo(const QString &tabela, int declaracao, int priMes, int ultMes);

// The quarters (4 characters) and the months (12) that a sheet has in the open
// declaration, by its form of taxation; sheet codes are compared exactly.
QString Obtem_Mascara_Trimestres_Ficha(const QString &ficha);
QString Obtem_Mascara_Meses_Ficha(const QString &ficha);
// The value columns per period of a sheet, from its column code (the sheet's
// Nu_Max_Colunas, 1 + periods x value columns); 0 for a code of no known shape.
int Colunas_Valor_Periodo(const QString &codigoColunas);
// Creates the rows of the open declaration, just loaded, from its table of
// enabled sheets, just built: its GRUPO_INFO, GRUPO_INFO_2, GRUPO_INFO_PREV and
// GRUPO_IRPJ rows, and one row per active period and value column of every
// quarterly, annual and monthly sheet, its amounts at their default 0. All in
// one transaction: a failing insert undoes them all and is raised
// (RuntimeError::Raised). A sheet whose column code, data table or key columns
// the dictionary gives wrong is reported through the central error routine
// and gets no rows.
void Cria_Registros_Declaracao();
// One sheet's rows, by quarter (periodicity "T", "A" or "TA"; an annual row is
// stored as quarter 4) or by month. VarPublica::Trimestres_Ficha takes the
// sheet's quarter mask. Failures as above.
void Cria_Linhas_Trimestrais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                             const QString &periodicidade);
void Cria_Linhas_Mensais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                         const QString &periodicidade);

// Runs a prepared statement with its values bound in order.
bool Executa(const QString &sql, const QVariantList &valores = {}, QSqlQuery *consulta = nullptr);
// A query read forward once, its values bound in order; a failing database
// raises RuntimeError::Raised.
QSqlQuery Consulta(const QString &sql, const QVariantList &valores);

}
