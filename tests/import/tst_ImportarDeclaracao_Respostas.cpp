// The answers of sheet 67B (bookkeeping, regime of the revenues, stock
// method) and of sheet 70 (immune or exempt entity) through the delivery file.
// Under arbitrated profit 67B asks none of them, and outside the immune and
// exempt entities 70 does not ask its own: the keys on the sheet answer
// nothing there, an alteration of the form of taxation into one that does not
// ask them clears them, and an answer left stored by an earlier build goes out
// as zeros. Each declaration is written, imported into a fresh program folder
// as a user moving to another computer does, verified and written again: no
// pendency of the import, the same records and the same issues.
#include "../backup/Copia_Programa_Novo.h"
#include "../declaration/Declaracao_Teste.h"
#include "../sheets/forms/Informacoes_Teste.h"
#include "Declaracao_Formularios.h"
#include "Ida_Volta_Teste.h"
#include "declaration/Grava_Nova_Declaracao.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Ida_Volta_Teste;
using Copia_Programa_Novo::No_Menu;

namespace {

const QString Presumido = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
const QString Previdenciarias = QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS");

// A declaration as the new-declaration dialog makes it, its registration
// sheets filled: its key, 0 (the failure recorded) when it could not be made.
int Nova_Declaracao(const QString &forma, const QString &apuracao)
{
    ScriptedResponder criacao;
    QString falha;
    const int chave = Declaracao_Formularios::Cria(Teste::Nova(forma, apuracao), falha);
    if (chave == 0 || !Declaracao_Formularios::Preenche_Cadastro(chave)) {
        QTest::qFail(qPrintable(falha + u'\n' + criacao.textos().join(u'\n')), __FILE__, __LINE__);
        return 0;
    }
    return chave;
}

// The fields of every row of a sheet's table of a declaration, by value
// column: "2: 100000 50000 ... | 1 1 0".
QStringList Linhas_67B(int declaracao)
{
    QSqlQuery q(Banco::db());
    QStringList r;
    if (!Banco::Executa(QStringLiteral("SELECT In_Coluna, Linha_01, Linha_02, Linha_03, Linha_13, Linha_14, Linha_15 "
                                       "FROM PJ_INFORMACOES_GERAIS_PRESUMIDO WHERE In_Declaracao = ? "
                                       "ORDER BY In_Coluna"),
                        {declaracao}, &q))
        return {QStringLiteral("<no query>")};
    while (q.next())
        r << QStringLiteral("%1: %2 %3 %4 | %5 %6 %7")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toDouble(), 0, 'f', 2)
                 .arg(q.value(2).toDouble(), 0, 'f', 2)
                 .arg(q.value(3).toDouble(), 0, 'f', 2)
                 .arg(q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                      q.value(6).toString().trimmed());
    return r;
}

// The answer fields of the R67B record of value column 2 of a file, as written.
QByteArray Respostas_R67B(const QList<QByteArray> &linhas)
{
    for (const QByteArray &l : linhas)
        if (l.startsWith("R67B0002") && l.size() > 195)
            return l.mid(192, 3);
    return QByteArray("<no record>");
}

// What a key does on the form: the focused widget takes it.
void Tecla(Qt::Key tecla)
{
    QWidget *alvo = QApplication::focusWidget();
    QVERIFY(alvo);
    QTest::keyClick(alvo, tecla);
}

}

class tst_ImportarDeclaracao_Respostas : public Teste_Ida_Volta
{
    Q_OBJECT

    // 67B opened from the tree, two amounts typed in its second value column
    // (the year of the declaration), then, on its last amount line, Down,
    // Enter and Tab as a user who goes on pressing keys; closed.
    static void Digita_67B()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        auto f = Informacoes_Teste::Abre_Informacoes(QStringLiteral("frmInformacoesPresuArbit"), QStringLiteral("67B"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        for (const auto &[item, valor] : {std::pair{1, "100000"}, std::pair{2, "50000"}}) {
            QVERIFY(g->vaiPara(VarPublica::Linha_Por_Item.value(item), 3));
            Grade_Teste::Digita(g, QLatin1String(valor));
            Grade_Teste::Tecla(g, Qt::Key_Enter);
        }
        const int ultima = User_Types_Public::Definicao_Ficha.Nu_Ult_Lin_Util_col2;
        QVERIFY(g->vaiPara(ultima, 3));
        Grade_Teste::Tecla(g, Qt::Key_Down);
        Tecla(Qt::Key_Enter);
        Tecla(Qt::Key_Tab);
        f->close();
    }

private slots:
    // Under arbitrated profit the keys that leave the last amount line answer
    // nothing; under presumed profit (the control) Down reaches the
    // bookkeeping, which takes its first option, and Enter the regime, which
    // takes its first; Tab on an option does nothing.
    void the_keys_on_67B_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("respostas");
        QTest::newRow("arbitrated profit") << "3" << "0 0 0";
        QTest::newRow("presumed profit") << "2" << "1 1 0";
    }

    void the_keys_on_67B()
    {
        QFETCH(QString, forma);
        QFETCH(QString, respostas);
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int origem = Nova_Declaracao(forma, QStringLiteral("2"));
        QVERIFY(origem != 0);
        Digita_67B();
        if (QTest::currentTestFailed())
            return;
        const QStringList linhas67B{QStringLiteral("1: 0.00 0.00 0.00 | ") + respostas,
                                    QStringLiteral("2: 100000.00 50000.00 0.00 | ") + respostas};
        QCOMPARE(Linhas_67B(origem), linhas67B);
        QList<QByteArray> escritas;
        No_Menu();
        Ida_E_Volta(origem, Linhas_67B, &escritas);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QString::fromLatin1(Respostas_R67B(escritas)), QString(respostas).remove(u' '));
    }

    // A presumed-profit declaration whose 67B was answered by the keys,
    // altered into arbitrated profit in the new-declaration dialog: a change
    // of the form of taxation starts sheet 67 again, so that no answer is
    // left where the new form does not ask it, and the file written comes
    // back whole.
    void altered_into_arbitrated_profit()
    {
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int presumida = Nova_Declaracao(QStringLiteral("2"), QStringLiteral("2"));
        QVERIFY(presumida != 0);
        Digita_67B();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Linhas_67B(presumida).value(1), QStringLiteral("2: 100000.00 50000.00 0.00 | 1 1 0"));

        // Altered: the summary dialog answered "Alterar".
        Grava_Nova_Declaracao::Exibe_Resumo = [] { VarPublica::Dados_Resumo[5] = QStringLiteral("4"); };
        const int arbitrada = Nova_Declaracao(QStringLiteral("3"), QStringLiteral("2"));
        Grava_Nova_Declaracao::Exibe_Resumo = [] {};
        QVERIFY(arbitrada != 0);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao, QStringLiteral("3"));
        const QStringList linhas67B{QStringLiteral("1: 0.00 0.00 0.00 | 0 0 0"),
                                    QStringLiteral("2: 0.00 0.00 0.00 | 0 0 0")};
        QCOMPARE(Linhas_67B(arbitrada), linhas67B);
        // Typed again under the new form, it takes no answer.
        Digita_67B();
        if (QTest::currentTestFailed())
            return;
        const QStringList digitadas{QStringLiteral("1: 0.00 0.00 0.00 | 0 0 0"),
                                    QStringLiteral("2: 100000.00 50000.00 0.00 | 0 0 0")};
        QCOMPARE(Linhas_67B(arbitrada), digitadas);
        QList<QByteArray> escritas;
        No_Menu();
        Ida_E_Volta(arbitrada, Linhas_67B, &escritas);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Respostas_R67B(escritas), QByteArray("000"));
    }

    // An answer a question not asked holds as stored (an earlier build's
    // keys under arbitrated profit; another program): the sheet shows it
    // grey, the file carries zeros, and its import takes the record whole.
    void an_answer_not_asked_goes_out_as_zeros_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("registro");     // the record's start
        QTest::addColumn<int>("posicao");          // the answer's place in it, from 0
        QTest::newRow("67B line 14 under arbitrated profit") << "3" << Presumido << "Linha_14" << "R67B0002" << 193;
        QTest::newRow("67B line 13 under arbitrated profit") << "3" << Presumido << "Linha_13" << "R67B0002" << 192;
        QTest::newRow("70 under real profit") << "1" << Previdenciarias << "In_Entidade_Imune_Isenta" << "R70 " << 24;
    }

    void an_answer_not_asked_goes_out_as_zeros()
    {
        QFETCH(QString, forma);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(QString, registro);
        QFETCH(int, posicao);
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int origem = Nova_Declaracao(forma, QStringLiteral("2"));
        QVERIFY(origem != 0);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = '2' WHERE In_Declaracao = ?").arg(tabela, campo),
                               {origem}));
        No_Menu();
        const QStringList verificada = Verifica(origem);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        const int r = Linha_De(linhas, registro.toLatin1());
        QVERIFY(r >= 0);
        QCOMPARE(linhas[r].at(posicao), '0');
        // The verification's save left the stored answer as it was.
        QCOMPARE(Informacoes_Teste::Resposta_Gravada(tabela, campo), QStringLiteral("2"));
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/respostas.dec");
        QVERIFY(Grava(arquivo, linhas));
        Confere_Volta(arquivo, linhas, verificada, Tabelas_Dos_Casos(origem), {});
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Respostas)
#include "tst_ImportarDeclaracao_Respostas.moc"
