#pragma once
#include <QSqlDatabase>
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

int Conta_Declaracoes_Ativas();
void Carrega_Declaracao_Por_Id(int chave);
QStringList Lista_Tabelas_Declaracao();
void Carrega_Tabelas_Fichas();

bool Insere_Resultado_Lucro_Exterior(int seqEmpresa);
bool Insere_Declarante_Participante(int seqConsorcio, const QString &receitaSql);
bool Insere_Creditos_Debitos_IPI(int seqEstabelecimento);
bool Exclui_Meses_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm, const QString &fimDdmm);
bool Zera_Meses_Fora_Periodo(const QString &tabela, int declaracao, int priMes, int ultMes);

// Runs a prepared statement with its values bound in order.
bool Executa(const QString &sql, const QVariantList &valores = {}, QSqlQuery *consulta = nullptr);

}
