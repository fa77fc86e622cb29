#include "Declaracao_Formularios.h"
#include "Declaracao_Valida.h"
#include "Importacao_Teste.h"
#include "declaration/Regras_Nova_Declaracao.h"

#include <QDir>
#include <QTemporaryDir>

using namespace F_ImportarDeclaracao;
using namespace Importacao_Teste;

// Declarations written for delivery and imported back. Declarations filled
// as the forms store what the user picks and types, of every kind, come back
// into a fresh program copy with every table as it was. And the end-to-end
// trip of the largest valid declaration, every list at the
// most rows its keys allow (one row per country abroad where a list names a
// country once): written by the delivery writer and imported with every
// reader (R01's own, replacing the stored declaration of the same identity)
// and every check, it gives no pendency at all and the file written again
// from the stored rows is the file it was read from.
class tst_ImportarDeclaracao_Ida_Volta : public Teste_Com_Programa
{
    Q_OBJECT

    // The rows of every sheet table of a declaration, by table.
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

    // The pendencies of the run by kind, code, field and record type: how
    // many, and the line of the first.
    static QStringList Pendencias()
    {
        QMap<QString, QPair<int, QString>> grupos;
        for (const tpPendencia &p : Tabela_Pendencias) {
            auto &g = grupos[QStringLiteral("%1 %2 %3 %4").arg(p.In_Mensagem, p.No_Mensagem.left(6), p.No_Descricao,
                                                                p.Co_Chave.trimmed().left(4))];
            if (g.first++ == 0)
                g.second = p.CO_SEQUENCIA;
        }
        QStringList r;
        for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
            r << QStringLiteral("%1: %2, the first at %3").arg(it.key()).arg(it->first).arg(it->second);
        return r;
    }

    // A receipt number of twelve digits with its two check digits.
    static QString Recibo(const QString &dez)
    {
        QString r = dez;
        r += Criticas::Calcula_Digito_Modulo11(r + QStringLiteral("00"), 11, 9);
        r += u'0';
        r[11] = Criticas::Calcula_Digito_Modulo11(r, 12, 9).at(0);
        return r;
    }

    // Every questionnaire option the new-declaration dialog opens for the
    // declaration's form, qualification (or entity type) and Refis, ticked;
    // the exemption or reduction of tax left alone.
    static void Marca_Opcoes_Abertas(tpNovaDeclaracao &d)
    {
        const QString codigo = d.In_Forma_Tributacao == u"6" || d.In_Forma_Tributacao == u"7"
                                   ? d.In_Tipo_Entidade_Imunes_Isentas
                                   : d.In_Qualificacao_PJ;
        const auto o = Regras_Nova_Declaracao::Opcoes_Habilitadas(d.In_Forma_Tributacao, codigo, d.In_Refis == u"1");
        const auto marca = [](bool aberta) { return aberta ? QStringLiteral("1") : QStringLiteral("0"); };
        for (int i = 1; i <= d.In_Fichas_Opcionais.Tamanho(); ++i)
            d.In_Fichas_Opcionais[i] = o.fichas[i] ? u'1' : u'0';
        // Operations with linked persons open once operations abroad are ticked.
        d.In_Fichas_Opcionais[8] = o.fichas[1] ? u'1' : u'0';
        for (int i = 1; i <= d.In_Informacoes_Economicas.Tamanho(); ++i)
            d.In_Informacoes_Economicas[i] = o.economicas[i] ? u'1' : u'0';
        d.In_AtivRural = marca(o.atividadeRural);
        d.In_IPI = marca(o.ipi);
        d.In_Participacao_Coligadas = marca(o.participacaoColigadas);
        d.In_Pj_Com_Exportadora = marca(o.comExportadora);
        d.In_Efetuou_Vendas_Exportadora = marca(o.vendasExportadora);
        d.In_Rendimentos_Exterior_NResidentes = marca(o.rendimentosNResidentes);
        d.In_Pagamentos_Exterior_NResidentes = marca(o.pagamentosNResidentes);
        d.In_Isencao_Reducao = QStringLiteral("0");
    }

    // The declaration kinds, as the new-declaration dialog leaves them, every
    // option it opens for them ticked.
    static tpNovaDeclaracao Tipo_Declaracao(const QString &tipo)
    {
        tpNovaDeclaracao d = Teste::Nova();
        d.In_Paes = QStringLiteral("1");
        if (tipo == u"real trimestral com Refis") {
            d.In_Forma_Apuracao = QStringLiteral("2");
            d.In_Refis = QStringLiteral("1");
        } else if (tipo == u"forma 9 com trimestres presumidos") {
            d.In_Forma_Tributacao = QStringLiteral("9");
            d.In_Forma_Apuracao = QStringLiteral("0");
            d.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("3224"));
        } else if (tipo == u"arbitrado") {
            d.In_Forma_Tributacao = QStringLiteral("3");
            d.In_Forma_Apuracao = QStringLiteral("2");
        } else if (tipo == u"isenta") {
            d.In_Forma_Tributacao = QStringLiteral("7");
            d.In_Forma_Apuracao = QStringLiteral("1");
            d.In_Qualificacao_PJ = QStringLiteral("0");
            d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("04");
        } else if (tipo == u"situacao especial") {
            d.In_Situacao_Declaracao = QStringLiteral("1");
            d.In_Evento = QStringLiteral("6");
            d.Da_Periodo_Final = QStringLiteral("3006");
            d.Da_Evento = QStringLiteral("30062011");
        } else if (tipo == u"retificadora") {
            d.In_Retificadora = QStringLiteral("1");
            d.Nu_RecDecRetificada = Recibo(QStringLiteral("1234567890"));
        }
        Marca_Opcoes_Abertas(d);
        return d;
    }

    // The rows of every declaration table of a declaration, by table, each
    // value as the comparison wants it.
    static QMap<QString, QStringList> Tabelas(int declaracao, const Importacao_Teste::Ajuste &ajusta)
    {
        QMap<QString, QStringList> r;
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            r.insert(tabela, Importacao_Teste::Linhas_Tabela(tabela, declaracao, ajusta));
        return r;
    }

private slots:
    void declaracao_preenchida_pelos_formularios_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"real anual com atividade rural", "real trimestral com Refis",
                              "forma 9 com trimestres presumidos", "arbitrado", "isenta", "situacao especial",
                              "retificadora"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    // A declaration filled as the forms store what the user picks and types,
    // written for delivery to a folder of the user's, and imported into a
    // fresh copy of the program: no pendency, and every declaration table
    // holds what it held, column by column, but for what the file cannot
    // carry (listed below with the reason).
    void declaracao_preenchida_pelos_formularios()
    {
        QFETCH(QString, tipo);
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        ScriptedResponder criacao;
        QString falha;
        const int origem = Declaracao_Formularios::Cria(Tipo_Declaracao(tipo), falha);
        QVERIFY2(origem != 0, qPrintable(falha + u'\n' + criacao.textos().join(u'\n')));
        QVERIFY(Declaracao_Formularios::Preenche_Cadastro(origem));
        QVERIFY(Declaracao_Formularios::Preenche_Textos(origem));
        const QString listas = Declaracao_Formularios::Preenche_Listas();
        QVERIFY2(listas.isEmpty(), qPrintable(listas + u'\n' + criacao.textos().join(u'\n')));
        const QString dependentes = Declaracao_Formularios::Preenche_Dependentes();
        QVERIFY2(dependentes.isEmpty(), qPrintable(dependentes + u'\n' + criacao.textos().join(u'\n')));
        // Recalculated whole, as the import's commit recalculates what it
        // loaded: the carried values (TRANSPORTE) are stored alike.
        VarPublica::Recalculo_Pendente = -1;
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();

        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Importacao_Teste::Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        // The street type the list stored, "R", is written padded to its field.
        const int r02 = Linha_De(linhas, "R02 ");
        QVERIFY(r02 >= 0);
        QCOMPARE(linhas[r02].mid(185, 2), QByteArray("R "));
        QTemporaryDir usuario;
        QVERIFY(QDir(usuario.path()).mkpath(QStringLiteral("Minhas declarações")));
        const QString arquivo = usuario.path() + QStringLiteral("/Minhas declarações/declaração de teste.dec");
        QVERIFY(Importacao_Teste::Grava(arquivo, linhas));
        // What a write and a read change, each for its reason:
        // - texts written under the writer's character rule come back
        //   without accents and in capitals (the file holds only those);
        static const QStringList dobradas{"No_Nome_Empresarial", "No_Logradouro", "No_Complemento", "No_Bairro",
                                          "No_Email", "No_Representante", "No_Email_Representante", "No_Responsavel",
                                          "No_Natureza_Ato", "No_Fonte_Pagadora", "No_Descricao", "No_Empresarial", "No_Empresa",
                                          "NO_MERCADORIA_INSUMO",
                                          "Linha_17"};
        // - the import marks the row it made, and the journal columns are
        //   the import's own.
        static const QStringList doImportador{"In_Importacao", "In_Operacao", "In_Decla_Excluida"};
        // - the records of sheets 61A and 61B leave out the partner's share
        //   and representative, which the list fills with its defaults for
        //   those rows and the import leaves empty;
        static const QStringList foraDe61{"Va_Percentual_Total", "Va_Percentual_Votante", "Nu_CPF_Representante",
                                          "In_Qualificacao_Repre"};
        // - the establishment's activity, which no form fills, is written as
        //   the zeros the file wants there whatever it holds, and read back
        //   as those zeros;
        const auto ajusta = [](const QString &coluna, const QString &valor, const QSqlRecord &linha) {
            if (doImportador.contains(coluna))
                return QString();
            if (coluna == u"Co_Atividade_Economica" && linha.contains(QStringLiteral("In_Seq_Estabelecimento")))
                return QString();
            if (foraDe61.contains(coluna) && linha.value(QStringLiteral("In_Ficha")).toString().startsWith(u"61"))
                return QString();
            // - a text left empty is written as blanks whether it was stored
            //   empty or Null, and read back empty.
            if (valor == u"<null>")
                return QString(u""_qs);
            QString v = valor;
            if (dobradas.contains(coluna))
                F_GravarDeclaracao::TestaCaracterValido(v, 1);
            return v;
        };
        const QMap<QString, QStringList> antes = Tabelas(origem, ajusta);

        // A fresh copy of the program, as a new user installs it.
        programa.reset();
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        Remove_Leitores();
        ScriptedResponder caixas;
        LerDisquete(arquivo);
        if (!Tabela_Pendencias.isEmpty()) {
            // The record of the first pendency, as written.
            const int n = Tabela_Pendencias.first().CO_SEQUENCIA.toInt();
            QFAIL(qPrintable(Pendencias().join(u'\n') + u'\n'
                             + QString::fromLatin1(n >= 1 && n <= linhas.size() ? linhas[n - 1] : QByteArray())));
        }
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0")));
        QVERIFY(q.next());
        const int nova = q.value(0).toInt();
        QVERIFY(!q.next());

        const QMap<QString, QStringList> depois = Tabelas(nova, ajusta);
        // The pendencies and fiscal-parameter flags are the verification's,
        // which the file carries in records the import passes over.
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

    void declaracao_maxima()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int origem = Declaracao_Valida::Cria(Declaracao_Valida::Dimensoes_Maximas());
        QVERIFY(origem != 0);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(linhas.size() > 20000, qPrintable(escrita.textos().join(u'\n')));
        const QString arquivo = programa->pasta() + QStringLiteral("/KOVA2011.TXT");
        QVERIFY(Grava(arquivo, linhas));

        Remove_Leitores();
        ScriptedResponder caixas;
        caixas.responde(MessageService::vbYes);
        LerDisquete(arquivo);
        QVERIFY2(Tabela_Pendencias.isEmpty(), qPrintable(Pendencias().join(u'\n')));
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0 && nova != origem);
        // The stored declaration of the same identity was replaced, as the
        // run's first box asked.
        QVERIFY(!caixas.pedidos.isEmpty());
        QCOMPARE(caixas.pedidos.first().estilo % 16, int(MessageService::vbYesNo));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?"), {origem}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // The imported declaration written again gives the records it was
        // read from, but for their check values.
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        const QStringList lidos = Registros(linhas), escritos = Registros(novas);
        for (qsizetype i = 0; i < qMin(lidos.size(), escritos.size()); ++i)
            QCOMPARE(escritos[i], lidos[i]);
        QCOMPARE(escritos.size(), lidos.size());
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Ida_Volta)
#include "tst_ImportarDeclaracao_Ida_Volta.moc"
