#include "Banco.h"

#include "UiHooks.h"
#include "User_Types_Public.h"
#include "Leitura_Lugar.h"
#include "VarPublica.h"
#include "platform/MessageService.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "platform/Workgroup.h"

#include <QFileInfo>
#include <QSettings>
#include <QSqlError>

#include <set>
#include <vector>

namespace Banco {

namespace {

// The account of the delivered workgroup file, spelt out of a fixed alphabet so
// that it never stands whole in the program. A setting of the program folder
// ("KOVA2011.ini", [Banco] Usuario and Senha) replaces it.
constexpr char Alfabeto[] = "q7wme3rtyu9iop2asdfg4hjklzxc8";
constexpr int PosicoesSenha[10] = {5, 12, 1, 20, 29, 8, 16, 3, 24, 11};
constexpr int PosicoesUsuario[8] = {14, 7, 22, 2, 27, 18, 10, 25};

template <std::size_t N>
QString monta(const int (&posicoes)[N])
{
    QString texto;
    for (int p : posicoes)
        texto += QChar::fromLatin1(Alfabeto[p - 1]).toUpper();
    return texto;
}

}

QSqlDatabase db()
{
    return QSqlDatabase::database(NomeConexao, false);
}

void Monta_Credenciais_Banco()
{
    VarPublica::Senha_Banco = monta(PosicoesSenha);
    VarPublica::Usuario_Banco = monta(PosicoesUsuario);
    const QString ini = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, QStringLiteral("KOVA2011.ini"));
    if (VarPublica::Pasta_Aplicativo.isEmpty() || !QFileInfo::exists(ini))
        return;
    QSettings ajustes(ini, QSettings::IniFormat);
    VarPublica::Usuario_Banco = ajustes.value(QStringLiteral("Banco/Usuario"), VarPublica::Usuario_Banco).toString();
    VarPublica::Senha_Banco = ajustes.value(QStringLiteral("Banco/Senha"), VarPublica::Senha_Banco).toString();
}

int Abre_Espaco_Trabalho_Seguro(const QString &pasta, const QString &arquivoGrupo, const QString &usuario,
                                const QString &senha, EspacoTrabalho &espaco)
{
    if (arquivoGrupo.isEmpty())
        return 0;
    const QString base = Normaliza_Pasta_Sem_Barra(pasta);
    QString nome = arquivoGrupo;
    while (nome.startsWith(u'/') || nome.startsWith(u'\\'))
        nome.remove(0, 1);
    const QString caminho = ProgramFiles::localiza(base, nome);
    if (!QFileInfo::exists(caminho)) {
        MessageService::show(QStringLiteral("Arquivo ") + base + u'/' + nome + QStringLiteral(" não encontrado.\n")
                                 + QStringLiteral("Reinstale o Programa KOVA") + VarPublica::Ano_Exercicio.trimmed() + u'.',
                             MessageService::vbCritical);
        throw EncerramentoPrograma();
    }
    const int erro = Workgroup::confere(caminho, usuario, senha);
    if (erro != 0)
        return erro;
    espaco = EspacoTrabalho{caminho, usuario, true};
    return 0;
}

bool Conecta(const QString &arquivo, QString *erro)
{
    Fecha_Banco_Dados();
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NomeConexao);
    banco.setDatabaseName(arquivo);
    // Opening never creates: a missing file is an error, not an empty database.
    banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!QFileInfo::exists(arquivo) || !banco.open()) {
        if (erro)
            *erro = banco.lastError().text();
        return false;
    }
    QSqlQuery q(banco);
    // A page cache of 16 MB in place of SQLite's 2 MB: the largest
    // declaration's rows span more than 2 MB of pages, and an import or a
    // recalculation that replaces them would otherwise write pages out to the
    // journal and read them back within the same transaction.
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")) || !q.exec(QStringLiteral("PRAGMA cache_size = -16384"))
        || !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    return true;
}

void Fecha_Banco_Dados()
{
    if (!QSqlDatabase::contains(NomeConexao))
        return;
    {
        QSqlDatabase banco = db();
        // SQLite does not close a connection that has a statement open.
        StatementCache::release(banco);
        banco.close();
    }
    QSqlDatabase::removeDatabase(NomeConexao);
}

void Abre_Banco_Dados()
{
    const int erro = Abre_Espaco_Trabalho_Seguro(VarPublica::Pasta_Aplicativo, QStringLiteral("/KOVA2011.mdw"),
                                                 VarPublica::Usuario_Banco, VarPublica::Senha_Banco, Espaco_Trabalho);
    if (erro != 0) {
        MessageService::show(QStringLiteral("Banco KOVA") + VarPublica::Ano_Exercicio.trimmed()
                                 + QStringLiteral(" não encontrado ou corrompido.\nImpossível abrir Base."),
                             MessageService::vbCritical);
        throw EncerramentoPrograma();
    }
    const QString arquivo = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, VarPublica::Nome_Banco);
    if (!Conecta(arquivo)) {
        MessageService::show(QStringLiteral("Erro na abertura do banco de dados. Reinstale o aplicativo."),
                             MessageService::vbCritical);
        throw EncerramentoPrograma();
    }
}

// Paths keep their case here: the file system tells "Kova" from "KOVA".
QString Normaliza_Pasta_Sem_Barra(const QString &caminho)
{
    QString pasta = caminho;
    if (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    return pasta;
}

QString Normaliza_Pasta_Com_Barra(const QString &caminho)
{
    if (caminho.endsWith(u'/') || caminho.endsWith(u'\\'))
        return caminho;
    return caminho + u'/';
}

bool Executa(const QString &sql, const QVariantList &valores, QSqlQuery *consulta)
{
    QSqlQuery local(db());
    QSqlQuery &q = consulta ? *consulta : local;
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return q.exec();
}

QSqlQuery Consulta(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!Executa(sql, valores, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q;
}

int Conta_Declaracoes_Ativas()
{
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Operacao = 0 AND In_Decla_Excluida = 0")) || !q.next())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.value(0).toInt();
}

void Carrega_Declaracao_Por_Id(int chave)
{
    QSqlQuery q(db());
    if (!Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next())
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::NoCurrentRecord, QStringLiteral("Declaração inexistente: %1").arg(chave)});
    User_Types_Public::Carrega_Declaracao_Corrente(q);
    q.finish();
    UiHooks::Monta_Arvore_Fichas();
}

QStringList Lista_Tabelas_Declaracao()
{
    return {
        "DECLARACAO", "REPRESENTANTE_RESPONSAVEL", "GRUPO_IRPJ", "PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS",
        "PJ_DEMONSTRACAO_RESULTADO", "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS", "PJ_LUCRO_EXPLORACAO", "PJ_LUCRO_REAL",
        "PJ_CALCULO_ISENCAO_REDUCAO", "PJ_IR_MENSAL_ESTIMATIVA", "PJ_IR_LUCRO_REAL", "PJ_RECEITAS_INCENTIVADAS",
        "PJ_IR_LUCRO_PRESUMIDO", "PJ_IR_LUCRO_ARBITRADO", "PJ_CSLL_MENSAL_ESTIMATIVA", "PJ_CSLL_LUCRO_REAL",
        "PJ_CSLL_PRESUMIDO_ARBITRADO", "GRUPO_INFO", "PJ_APLICACOES_INCENTIVOS_FISCAIS", "PJ_ATIVIDADES_INCENTIVADAS",
        "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR", "PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_PASSIVO",
        "PJ_LUCROS_PREJUIZOS_ACUMULADOS", "PJ_ORIGEM_APLICACAO_RECURSOS", "PJ_DIRIGENTES_SOCIOS_TITULAR",
        "PJ_DADOS_SUCESSORAS", "PJ_IR_FONTE", "PJ_COLIGADAS_CONTROLADAS", "PJ_BENS_EXTERIOR",
        "PJ_FUNDOS_CLUBES_INVESTIMENTO", "PJ_INFORMACOES_GERAIS_LUCRO_REAL", "PJ_INFORMACOES_GERAIS_PRESUMIDO",
        "PJ_INFORMACOES_REFIS", "PJ_INFORMACOES_REFIS_IMUNES_ISENTAS", "PJ_INFORMACOES_PAES",
        "PJ_CE_TECNOLOGIA_INFORMACAO", "PJ_COMERCIO_ELETRONICO", "PJ_ROYALTIES_RECEBIDOS_PAGOS",
        "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "PJ_PAGAMENTOS_SERVICOS", "PJ_INOVACAO_TECNOLOGICA",
        "PJ_CAPACITACAO_INFO", "PJ_REPES_RECAP", "PJ_POLO_INDUSTRIAL_MANAUS", "GRUPO_INFO_2", "PJ_ZPE", "PJ_ALC",
        "PJ_DOACOES_ELEITORAIS", "PJ_DETALHAMENTO_EXPORTACOES_CE", "PJ_VENDAS_CE",
        "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES",
        "PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS", "PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS",
        "PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS", "GRUPO_INFO_PREV", "PJ_INFORMACOES_PREVIDENCIARIAS",
        "TC_ENTRADAS_SAIDAS_EXTERIOR", "TC_REMETENTES_DESTINATARIO_DIVISAS", "LE_LUCROS_EXTERIOR",
        "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "IPI_ESTABELECIMENTOS", "IPI_APURACAO_SALDO",
        "IPI_CREDITOS_DEBITOS", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS",
        "PJ_PARTICIPACOES_CONSORCIOS", "PJ_PARTICIPANTES_CONSORCIO", "TRANSPORTE",
    };
}

void Carrega_Tabelas_Fichas()
{
    VarPublica::Tabela_Ficha.fill(QString());
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS ORDER BY Nu_Ficha")))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    int ultimo = 0;
    while (q.next()) {
        bool numero = false;
        const QString ficha = q.value(0).toString();
        const int n = ficha.left(2).toInt(&numero);
        // The dictionary also holds the record types of the delivery file ("R01"...).
        if (ficha.size() < 2 || !ficha[0].isDigit() || !ficha[1].isDigit() || !numero || n > 70)
            break;
        if (n > 3 && n != ultimo) {
            VarPublica::Tabela_Ficha[n] = q.value(1).toString().trimmed();
            ultimo = n;
        }
    }
}

namespace {

// A statement run once for each of many rows (an import makes the rows below
// for every establishment and company it reads): through the operation's
// statement cache when one is open, prepared once for all the rows.
bool Executa_Repetida(const QString &sql, std::initializer_list<QVariantList> linhas)
{
    const StatementCache::Statement q(db(), sql);
    for (const QVariantList &valores : linhas) {
        for (int i = 0; i < valores.size(); ++i)
            q->bind(i, valores[i]);
        if (!q->exec())
            return false;
    }
    return true;
}

}

bool Insere_Resultado_Lucro_Exterior(int seqEmpresa)
{
    return Executa_Repetida(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)"),
                   {{seqEmpresa}});
}

bool Insere_Declarante_Participante(int seqConsorcio, double receita)
{
    const QString tabela = Schema::tabelaSegura(db(), VarPublica::Tabela_Ficha[65]);
    if (tabela.isEmpty())
        return false;
    return Executa(QStringLiteral("INSERT INTO %1 (In_Seq_Pai, Nu_CNPJ_Participante, Va_Receita_Participante, In_Lider_64) "
                                  "VALUES (?, ?, ?, '0')").arg(tabela),
                   {seqConsorcio, User_Types_Public::Declaracao_Corrente.Nu_CNPJ, receita});
}

bool Insere_Creditos_Debitos_IPI(int seqEstabelecimento)
{
    const int s = seqEstabelecimento;
    return Executa_Repetida(QStringLiteral("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, In_Trimestre, "
                                           "In_Coluna) VALUES (?, ?, 4, ?)"),
                            {{s, 21, 1}, {s, 22, 1}, {s, 21, 2}, {s, 22, 2}, {s, 21, 3}, {s, 22, 3}});
}

QSqlError Repara_Formas_Gravadas(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET Linha_04 = abs(Linha_04) WHERE Linha_04 < 0")))
        return q.lastError();
    if (!q.exec(QStringLiteral("UPDATE DECLARACAO SET In_Qtd_Meses_Periodo = In_Qtd_Meses_Periodo || ' ' "
                               "WHERE length(In_Qtd_Meses_Periodo) = 1")))
        return q.lastError();
    // Entity types under codes their form no longer admits, which no file
    // could carry: each goes to the code its type has now. Its form admits
    // none of the old codes, so a row already moved is left as it is.
    struct Tipo_Recodificado
    {
        const char *forma, *antigo, *novo;
    };
    static constexpr Tipo_Recodificado recodificados[] = {
        {"6", "04", "99"}, {"6", "05", "99"}, // workers' unions and the other immune entities
        {"7", "01", "07"}, {"7", "02", "08"}, {"7", "03", "09"}};
    if (!q.prepare(QStringLiteral("UPDATE DECLARACAO SET In_Tipo_Entidade_Imunes_Isentas = ? "
                                  "WHERE In_Forma_Tributacao = ? AND In_Tipo_Entidade_Imunes_Isentas = ?")))
        return q.lastError();
    for (const Tipo_Recodificado &t : recodificados) {
        q.addBindValue(QLatin1String(t.novo));
        q.addBindValue(QLatin1String(t.forma));
        q.addBindValue(QLatin1String(t.antigo));
        if (!q.exec())
            return q.lastError();
    }
    return QSqlError();
}

namespace {

// The sheet-20 rows of an establishment whose month, as the one reader of a
// place reads it, lies outside a period: each with its month and whether it
// holds a movement or an amount other than 0. The deletion and the question
// before it read the same rows. A row whose month is out of place ("10a",
// "00") lies in no period: it stays, for the verification to name.
struct Mes_Fora_Periodo
{
    qint64 rowid = 0;
    int mes = 0;
    bool comValores = false;
};

std::vector<Mes_Fora_Periodo> Meses_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm,
                                                     const QString &fimDdmm)
{
    const int primeiro = inicioDdmm.mid(2, 2).toInt();
    const int ultimo = fimDdmm.mid(2, 2).toInt();
    QSqlQuery q = Consulta(QStringLiteral("SELECT rowid, In_Mes, trim(In_Movimento) = '1' "
                                          "OR coalesce(Linha_01, 0) <> 0 OR coalesce(Linha_02, 0) <> 0 "
                                          "OR coalesce(Linha_03, 0) <> 0 OR coalesce(Linha_04, 0) <> 0 "
                                          "FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ?"),
                           {seqEstabelecimento});
    std::vector<Mes_Fora_Periodo> fora;
    while (q.next()) {
        const std::optional<int> mes = Leitura_Lugar::Mes(q.value(1));
        if (mes && (*mes < primeiro || *mes > ultimo))
            fora.push_back({q.value(0).toLongLong(), *mes, q.value(2).toBool()});
    }
    return fora;
}

}

bool Exclui_Meses_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm, const QString &fimDdmm)
{
    std::vector<Mes_Fora_Periodo> fora;
    try {
        fora = Meses_Fora_Periodo_IPI(seqEstabelecimento, inicioDdmm, fimDdmm);
    } catch (const RuntimeError::Raised &) {
        return false;
    }
    if (fora.empty())
        return true;
    QVariantList rowids;
    for (const Mes_Fora_Periodo &linha : fora)
        rowids << linha.rowid;
    return Executa(QStringLiteral("DELETE FROM IPI_APURACAO_SALDO WHERE rowid IN (%1)")
                       .arg(QStringList(rowids.size(), QStringLiteral("?")).join(u',')),
                   rowids);
}

QStringList Meses_Com_Valores_Fora_Periodo_IPI(int seqEstabelecimento, const QString &inicioDdmm, const QString &fimDdmm)
{
    std::set<int> meses;
    for (const Mes_Fora_Periodo &linha : Meses_Fora_Periodo_IPI(seqEstabelecimento, inicioDdmm, fimDdmm))
        if (linha.comValores)
            meses.insert(linha.mes);
    QStringList texto;
    for (const int mes : meses)
        texto << QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    return texto;
}

// Month m of a row of sheet 68B or 69 is the field at position m + 2.
bool Zera_Meses_Fora_Periodo(const QString &tabela, int declaracao, int priMes, int ultMes)
{
    const QString nome = Schema::tabelaSegura(db(), tabela);
    const QStringList colunas = Schema::colunas(db(), tabela);
    if (nome.isEmpty() || colunas.size() < 15)
        return false;
    QStringList atribuicoes;
    for (int m = 1; m <= 12; ++m)
        if (m < priMes || m > ultMes)
            atribuicoes << u'"' + colunas[m + 2] + QStringLiteral("\" = 0");
    if (atribuicoes.isEmpty())
        return true;
    return Executa(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(nome, atribuicoes.join(QStringLiteral(", "))),
                   {declaracao});
}

}
