#pragma once
// What the round trips of a declaration share: the declaration the cases
// start from, its verification, and the check that a file imported into a
// fresh copy of the program comes back as it was written.
#include "Declaracao_Valida.h"
#include "Importacao_Teste.h"
#include "Janela_Progresso_Teste.h"
#include "verification/F_VerificarPendencia.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace Ida_Volta_Teste
{
using namespace F_ImportarDeclaracao;
using namespace Importacao_Teste;

class Teste_Ida_Volta : public Teste_Com_Programa
{
protected:
    // The sheet records of a file without their check values, sorted.
    static QStringList Registros(const QList<QByteArray> &arquivo)
    {
        QStringList r;
        for (const QByteArray &l : arquivo)
            if (l.startsWith('R'))
                r << QString::fromLatin1(l.left(l.size() - 10));
        r.sort();
        return r;
    }

    // A fresh copy of the program, as a new user installs it, imports the file.
    void Importa_Em_Programa_Novo(const QString &arquivo)
    {
        programa.reset();
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        Remove_Leitores();
        ScriptedResponder caixas;
        LerDisquete(arquivo);
    }

    // The pendencies of the import's last run: kind, code and field each ("4 901355@").
    static QStringList Pendencias_Importacao()
    {
        QStringList pendencias;
        for (const tpPendencia &p : Tabela_Pendencias)
            pendencias << p.In_Mensagem + u' ' + p.No_Mensagem.left(6) + u'@' + p.No_Descricao;
        return pendencias;
    }

    // The sheet records of a file written again are those it was read from,
    // but for their check values.
    static void Compara_Registros(const QList<QByteArray> &lidas, const QList<QByteArray> &escritas)
    {
        const QStringList lidos = Registros(lidas), escritos = Registros(escritas);
        for (qsizetype i = 0; i < qMin(lidos.size(), escritos.size()); ++i)
            QCOMPARE(escritos[i], lidos[i]);
        QCOMPARE(escritos.size(), lidos.size());
    }

    // The declaration's first establishment.
    static std::optional<QSqlRecord> Primeiro_Estabelecimento(int declaracao)
    {
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                           "ORDER BY In_Seq_Estabelecimento LIMIT 1"),
                            {declaracao}, &q)
            || !q.next())
            return std::nullopt;
        return q.record();
    }

    // The ledger of sheet 20 of the declaration's first establishment, typed
    // month by month into the list as the user types it: "month movement
    // previous-balance debits credits" a month.
    static QString Digita_Razao(int declaracao, const QStringList &meses)
    {
        const std::optional<QSqlRecord> primeiro = Primeiro_Estabelecimento(declaracao);
        if (!primeiro)
            return QStringLiteral("no establishment");
        User_Types_Public::Carrega_Estabelecimento_Corrente(*primeiro);
        const int estabelecimento = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        if (!Banco::Executa(QStringLiteral("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ?"),
                            {estabelecimento}))
            return QStringLiteral("the ledger was not cleared");
        QList<Registro> linhas;
        for (const QString &mes : meses) {
            const QStringList v = mes.split(u' ');
            linhas << Registro{{"In_Mes", v[0]}, {"In_Movimento", v[1]}, {"Linha_01", v[2]}, {"Linha_02", v[3]},
                               {"Linha_03", v[4]}};
        }
        const QString falha = Declaracao_Formularios::Inclui_Linhas(QStringLiteral("20"), IPI_Rotinas::Descricao_Apuracao,
                                                                    linhas);
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        return falha;
    }

    // Statements on the declaration (":d" its key, ":e" its first establishment's).
    static bool Executa_Comandos(int declaracao, const QStringList &comandos)
    {
        const std::optional<QSqlRecord> primeiro = Primeiro_Estabelecimento(declaracao);
        if (!primeiro)
            return false;
        const QVariant estabelecimento = primeiro->value(QStringLiteral("In_Seq_Estabelecimento"));
        for (const QString &comando : comandos) {
            QSqlQuery c(Banco::db());
            if (!c.prepare(comando))
                return false;
            if (comando.contains(QLatin1String(":d")))
                c.bindValue(QStringLiteral(":d"), declaracao);
            if (comando.contains(QLatin1String(":e")))
                c.bindValue(QStringLiteral(":e"), estabelecimento);
            if (!c.exec()) {
                qWarning("%s: %s", qPrintable(comando), qPrintable(c.lastError().text()));
                return false;
            }
        }
        return true;
    }

    // The open declaration verified: its issues, kind, code, sheet, line,
    // column, establishment and sequence each.
    static QStringList Verifica(int declaracao)
    {
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Tree_View::Monta_Arvore_Fichas();
        Janela_Progresso_Teste janela;
        F_VerificarPendencia::Verifica_Pendencias(janela);
        QStringList r;
        QSqlQuery q(Banco::db());
        if (Banco::Executa(QStringLiteral("SELECT In_Mensagem, Nu_Mensagem, Co_Ficha, Co_Linha, Co_Coluna, "
                                          "CO_ESTABELECIMENTO, CO_SEQUENCIA FROM ERRO_PENDENCIA "
                                          "WHERE In_Declaracao = ? AND In_Modulo = 1"),
                           {declaracao}, &q))
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < 7; ++i)
                    campos << q.value(i).toString().trimmed();
                r << campos.join(u' ');
            }
        r.sort();
        return r;
    }

    // What a write and a read change, each for its reason:
    // - texts written under the writer's character rule come back
    //   without accents and in capitals (the file holds only those);
    // - the import marks the row it made, and the journal columns are
    //   the import's own;
    // - the records of sheets 61A and 61B leave out the partner's share
    //   and representative, which the list fills with its defaults for
    //   those rows and the import leaves empty;
    // - a text left empty is written as blanks whether it was stored
    //   empty or Null, and read back empty.
    static QString Ajusta(const QString &coluna, const QString &valor, const QSqlRecord &linha)
    {
        static const QStringList dobradas{"No_Nome_Empresarial", "No_Logradouro", "No_Complemento", "No_Bairro",
                                          "No_Email", "No_Representante", "No_Email_Representante", "No_Responsavel",
                                          "No_Natureza_Ato", "No_Fonte_Pagadora", "No_Descricao", "No_Empresarial", "No_Empresa",
                                          "NO_MERCADORIA_INSUMO",
                                          "Linha_17"};
        static const QStringList doImportador{"In_Importacao", "In_Operacao", "In_Decla_Excluida"};
        static const QStringList foraDe61{"Va_Percentual_Total", "Va_Percentual_Votante", "Nu_CPF_Representante",
                                          "In_Qualificacao_Repre"};
        if (doImportador.contains(coluna))
            return QString();
        if (foraDe61.contains(coluna) && linha.value(QStringLiteral("In_Ficha")).toString().startsWith(u"61"))
            return QString();
        if (valor == u"<null>")
            return QString(u""_qs);
        QString v = valor;
        if (dobradas.contains(coluna))
            F_GravarDeclaracao::TestaCaracterValido(v, 1);
        return v;
    }

    // The tables the cases change, by the sheets they fill: the
    // declaration (02), the establishments and their ledgers (19, 20) and
    // the consortia with their participants (64, 65). The fixture fills the
    // others unlike the forms (numbers in the order rows were added, rows a
    // normal declaration never writes), and the other round trip compares
    // them as the forms store them.
    static QMap<QString, QStringList> Tabelas_Dos_Casos(int declaracao)
    {
        QMap<QString, QStringList> r;
        for (const char *tabela : {"DECLARACAO", "IPI_ESTABELECIMENTOS", "IPI_APURACAO_SALDO",
                                   "PJ_PARTICIPACOES_CONSORCIOS", "PJ_PARTICIPANTES_CONSORCIO"})
            r.insert(QLatin1String(tabela), Importacao_Teste::Linhas_Tabela(QLatin1String(tabela), declaracao, Ajusta));
        return r;
    }

    // Every declaration table holds what it held, column by column. The
    // pendencies and fiscal-parameter flags are the verification's, which
    // the file carries in records the import passes over.
    static void Compara_Tabelas(const QMap<QString, QStringList> &antes, const QMap<QString, QStringList> &depois)
    {
        const QStringList daVerificacao{"ERRO_PENDENCIA", "PARAMETROS_FISCAIS"};
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
            if (daVerificacao.contains(it.key()))
                continue;
            const QStringList &esperadas = it.value(), lidas = depois.value(it.key());
            for (qsizetype i = 0; i < qMin(esperadas.size(), lidas.size()); ++i)
                QVERIFY2(lidas[i] == esperadas[i], qPrintable(QStringLiteral("%1:\n  written %2\n  read    %3")
                                                                 .arg(it.key(), esperadas[i], lidas[i])));
            QVERIFY2(lidas.size() == esperadas.size(),
                     qPrintable(QStringLiteral("%1: %2 rows written, %3 read:\n  %4")
                                    .arg(it.key())
                                    .arg(esperadas.size())
                                    .arg(lidas.size())
                                    .arg((lidas.size() > esperadas.size() ? lidas : esperadas).mid(0, 5).join(u"\n  "))));
        }
    }

    // Sheet 20 of the first establishment as typed: creditor balances
    // carried from January to March, debtor ones after.
    static QStringList Razao()
    {
        QStringList razao{"01 1 0 1000 11000", "02 1 10000 5000 1000", "03 1 6000 8000 0", "04 1 0 100 50"};
        for (int mes = 5; mes <= 12; ++mes)
            razao << QStringLiteral("%1 1 0 100 0").arg(mes, 2, 10, QLatin1Char('0'));
        return razao;
    }

    // Two rows a list, two establishments, operations, parties, companies
    // and consortia, three participants each; the ledger typed, then the
    // statements run on it. Its key, 0 when it could not be made.
    static void Cria_Origem(const QStringList &razao, const QStringList &comandos, int &origem)
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        origem = Declaracao_Valida::Cria(Declaracao_Maxima_Bm::Dimensoes{2, 2, 2, 2, 2, 3});
        QVERIFY(origem != 0);
        const QString digitada = Digita_Razao(origem, razao);
        QVERIFY2(digitada.isEmpty(), qPrintable(digitada));
        QVERIFY(Executa_Comandos(origem, comandos));
        // What the lists' forms store and the fixture leaves out: the
        // consortia's order numbers and the companies' profit before tax.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET N = (SELECT count(*) FROM "
                                              "PJ_PARTICIPACOES_CONSORCIOS p WHERE p.In_Declaracao = ? AND "
                                              "p.rowid <= PJ_PARTICIPACOES_CONSORCIOS.rowid) WHERE In_Declaracao = ?"),
                               {origem, origem}));
        QVERIFY(Atualiza_Lucro_Liquido_Exterior(origem));
    }

    // The file imported into a fresh copy of the program, verified and
    // written again: the import's pendencies those given, the same issues
    // of the verification as the declaration written (`verificada`), the
    // same data records as `escritas`, and the same rows of the tables the
    // cases change as `antes`.
    void Confere_Volta(const QString &arquivo, const QList<QByteArray> &escritas, const QStringList &verificada,
                       const QMap<QString, QStringList> &antes, const QStringList &avisos)
    {
        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Pendencias_Importacao().join(u'|'), avisos.join(u'|'));
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0);

        const QStringList reverificada = Verifica(nova);
        QStringList so_antes, so_depois;
        for (const QString &v : verificada)
            if (!reverificada.contains(v))
                so_antes << v;
        for (const QString &v : reverificada)
            if (!verificada.contains(v))
                so_depois << v;
        QVERIFY2(so_antes.isEmpty() && so_depois.isEmpty(),
                 qPrintable(QStringLiteral("before only:\n  %1\nafter only:\n  %2")
                                .arg(so_antes.join(QStringLiteral("\n  ")), so_depois.join(QStringLiteral("\n  ")))));
        QCOMPARE(reverificada, verificada);
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        Compara_Registros(escritas, novas);
        Compara_Tabelas(antes, Tabelas_Dos_Casos(nova));
    }

    // What a case follows in the tables, for the declaration given.
    using Seguidos = std::function<QStringList(int)>;

    // The declaration, as the menu leaves it, verified and written; the file
    // imported into a fresh program folder, verified and written again
    // (Confere_Volta, with no pendency of the import); what `seguidos` reads
    // of the imported declaration is what it read of `origem`. The records
    // first written in `escritas`, when given.
    void Ida_E_Volta(int origem, const Seguidos &seguidos, QList<QByteArray> *escritas = nullptr)
    {
        const QStringList verificada = Verifica(origem);
        const QStringList antes = seguidos(origem);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n') + u'\n' + verificada.join(u'\n')));
        if (escritas)
            *escritas = linhas;
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/declaração.dec");
        QVERIFY(Grava(arquivo, linhas));
        Confere_Volta(arquivo, linhas, verificada, Tabelas_Dos_Casos(origem), {});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seguidos(User_Types_Public::Declaracao_Corrente.In_Declaracao), antes);
    }
};

} // namespace Ida_Volta_Teste
