#include "Declaracao_Formularios.h"
#include "Ida_Volta_Teste.h"
#include "declaration/Regras_Nova_Declaracao.h"
#include "foundation/RetornaDados.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Ida_Volta_Teste;

// Declarations written for delivery and imported back. Declarations filled
// as the forms store what the user picks and types, of every kind, come back
// into a fresh program copy with every table as it was. And the end-to-end
// trip of the largest valid declaration, every list at the
// most rows its keys allow (one row per country abroad where a list names a
// country once): written by the delivery writer and imported with every
// reader (R01's own, replacing the stored declaration of the same identity)
// and every check, it gives no pendency at all and the file written again
// from the stored rows is the file it was read from. The declarations with
// what the verification only warns about make their trip in
// tst_ImportarDeclaracao_Ida_Volta_Avisos.
class tst_ImportarDeclaracao_Ida_Volta : public Teste_Ida_Volta
{
    Q_OBJECT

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
        } else if (tipo.startsWith(u"isenta") || tipo.startsWith(u"imune")) {
            // The entity type picked by its name in the list, whose code the
            // table gives.
            const bool imune = tipo.startsWith(u"imune");
            d.In_Forma_Tributacao = imune ? QStringLiteral("6") : QStringLiteral("7");
            d.In_Forma_Apuracao = QStringLiteral("1");
            d.In_Qualificacao_PJ = QStringLiteral("0");
            const QString nome = imune                    ? QStringLiteral("Outras entidades imunes")
                                 : tipo.endsWith(u"civil") ? QStringLiteral("Associação civil")
                                                           : QStringLiteral("Instituição de caráter cultural");
            d.In_Tipo_Entidade_Imunes_Isentas =
                RetornaDados::Converte_Qualificacao_Entidade(d.In_Forma_Tributacao, QString(), nome, 1);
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
    static QMap<QString, QStringList> Tabelas(int declaracao)
    {
        QMap<QString, QStringList> r;
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            r.insert(tabela, Importacao_Teste::Linhas_Tabela(tabela, declaracao, Ajusta));
        return r;
    }

private slots:
    void declaracao_preenchida_pelos_formularios_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"real anual com atividade rural", "real trimestral com Refis",
                              "forma 9 com trimestres presumidos", "arbitrado", "isenta", "isenta associacao civil",
                              "imune", "situacao especial", "retificadora"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    // A declaration filled as the forms store what the user picks and types,
    // written for delivery to a folder of the user's, and imported into a
    // fresh copy of the program: no pendency, every declaration table holds
    // what it held, column by column, but for what the file cannot carry
    // (Ajusta), and written again it gives the records it was read from.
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
        const QMap<QString, QStringList> antes = Tabelas(origem);

        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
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

        Compara_Tabelas(antes, Tabelas(nova));
        if (QTest::currentTestFailed())
            return;

        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Importacao_Teste::Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        Compara_Registros(linhas, novas);
    }

    // The participants of each consortium listed with the declarant's own
    // row, numbered 0001, last: nothing is wrong with the file but the
    // order it lists them in, which the first row kept, another company's,
    // is warned of, whatever its number. Every row comes back with its
    // number, the declarant's with the leader's mark, and the file written
    // again is the one written first.
    void participantes_fora_de_ordem()
    {
        int origem = 0;
        Cria_Origem(Razao(), {}, origem);
        if (QTest::currentTestFailed())
            return;
        const QStringList verificada = Verifica(origem);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QList<QByteArray> fora_de_ordem = linhas;
        int movidas = 0;
        for (int i = 0; i < fora_de_ordem.size(); ++i) {
            if (!fora_de_ordem[i].startsWith("R65 0001"))
                continue;
            int ultima = i;
            while (ultima + 1 < fora_de_ordem.size() && fora_de_ordem[ultima + 1].startsWith("R65 "))
                ++ultima;
            QVERIFY(ultima > i);
            fora_de_ordem.move(i, ultima);
            ++movidas;
            i = ultima;
        }
        QCOMPARE(movidas, 2);
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/fora de ordem.dec");
        QVERIFY(Grava(arquivo, fora_de_ordem));
        Confere_Volta(arquivo, linhas, verificada, Tabelas_Dos_Casos(origem),
                      QStringList(movidas, QStringLiteral("4 901355@")));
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
        Compara_Registros(linhas, novas);
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Ida_Volta)
#include "tst_ImportarDeclaracao_Ida_Volta.moc"
