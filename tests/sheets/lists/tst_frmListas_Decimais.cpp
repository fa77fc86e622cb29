// A figure typed by keys into a record list's number field with more decimal
// places than the field shows: the keys beyond the field's places are not
// taken, so that the figure the field shows is the one stored, summed in the
// footer, written to the delivery file and imported back into a fresh copy
// of the program. An amount, a withheld amount summed in its footer, a
// percentage and an interest rate of four places, on a declaration filled as
// the forms fill it.
#include "Formulario_Lista_Teste.h"
#include "../../import/Declaracao_Formularios.h"
#include "../../import/Ida_Volta_Teste.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using Valores = QList<QPair<QString, QString>>;

Descricao_Lista Descricao(const QString &ficha)
{
    if (ficha == u"30")
        return TC_Rotinas::Descricao();
    if (ficha == u"57")
        return DEM_Rotinas::Descricao();
    if (ficha == u"59")
        return BE_Rotinas::Descricao();
    return PP_Rotinas::Descricao();
}

// A financial operation abroad, the field under test left to the keys.
const Valores Financeira = {{"Co_Tipo_Operacao", "Operações Financeiras"}, {"Va_Juros", "50"},
                            {"Va_Taxa_Juros_Maximo", "12,3456"}, {"Co_Natureza_CNC", "10101"},
                            {"Co_Moeda", "DOLAR DOS EUA"}};

}

class tst_frmListas_Decimais : public Ida_Volta_Teste::Teste_Ida_Volta
{
    Q_OBJECT

    // A declaration of real profit with every sheet of its own answered, its
    // registration sheets and lists filled as their forms fill them; open.
    static int Preenchida()
    {
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        tpNovaDeclaracao d = Teste::Nova();
        Teste::Marca_Todas_Respostas(d);
        ScriptedResponder caixas;
        QString falha;
        const int chave = Declaracao_Formularios::Cria(d, falha);
        if (chave == 0)
            qWarning("%s", qPrintable(falha + u'\n' + caixas.textos().join(u'\n')));
        if (chave == 0 || !Declaracao_Formularios::Preenche_Cadastro(chave) || !Declaracao_Formularios::Preenche_Textos(chave))
            return 0;
        const QString listas = Declaracao_Formularios::Preenche_Listas();
        if (!listas.isEmpty()) {
            qWarning("%s", qPrintable(listas));
            return 0;
        }
        return chave;
    }

    // A column of the sheet's rows of a declaration, each figure with four
    // places, in order.
    static QStringList Figuras(const QString &ficha, const QString &coluna, int declaracao)
    {
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(coluna, tabela);
        QVariantList valores{declaracao};
        if (Schema::colunas(Banco::db(), tabela).contains(QStringLiteral("In_Ficha"))) {
            sql += QStringLiteral(" AND In_Ficha = ?");
            valores << ficha;
        }
        QSqlQuery q = Teste::Consulta(sql + QStringLiteral(" ORDER BY 1"), valores);
        QStringList figuras;
        while (q.next())
            figuras << QString::number(q.value(0).toDouble(), 'f', 4);
        return figuras;
    }

    // The field of a sheet's records that carries a column, as written.
    static QStringList Campos_Escritos(const QList<QByteArray> &linhas, const QString &ficha, const QString &coluna)
    {
        QSqlQuery q = Teste::Consulta(QStringLiteral("SELECT Nu_Pos_Inicial, Nu_Tamanho FROM DIC_LINHAS "
                                                     "WHERE Nu_Ficha = ? AND No_Descricao = ?"),
                                      {ficha, coluna});
        if (!q.next())
            return {};
        const int inicio = q.value(0).toInt(), tamanho = q.value(1).toInt();
        QStringList campos;
        for (const QByteArray &l : linhas)
            if (l.startsWith("R" + ficha.toLatin1() + ' '))
                campos << QString::fromLatin1(l.mid(inicio - 1, tamanho));
        return campos;
    }

private slots:
    // Wherever the caret stands, a digit past the places the field shows is
    // not taken; one typed over a selected decimal, or before the comma, is.
    void casa_alem_da_mascara_nao_entra()
    {
        Teste::Prepara_Programa();
        const int chave = Teste::Cria(Teste::Nova());
        Banco::Carrega_Declaracao_Por_Id(chave);
        VarPublica::Ficha_Corrente = QStringLiteral("59");
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        ScriptedResponder caixas;
        Lista_Teste::Formulario f;
        f.abre(BE_Rotinas::Descricao());
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QLineEdit *campo = f.texto(QStringLiteral("Va_AnoCalendario"));
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, QStringLiteral("12.345"));
        QCOMPARE(campo->text(), QStringLiteral("12,34"));
        QTest::keyClicks(campo, QStringLiteral("9"));
        QCOMPARE(campo->text(), QStringLiteral("12,34"));
        campo->setSelection(4, 1);
        QTest::keyClicks(campo, QStringLiteral("9"));
        QCOMPARE(campo->text(), QStringLiteral("12,39"));
        campo->setCursorPosition(0);
        QTest::keyClicks(campo, QStringLiteral("5"));
        QCOMPARE(campo->text(), QStringLiteral("512,39"));
        campo->setCursorPosition(4);
        QTest::keyClicks(campo, QStringLiteral("1"));
        QCOMPARE(campo->text(), QStringLiteral("512,39"));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
    }

    void figura_digitada_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("linha");   // the row changed; -1 adds a financial operation
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("rodape");
        QTest::addColumn<QString>("campo");
        QTest::newRow("59 amount abroad") << "59" << 0 << "Va_AnoCalendario" << "Va_AnoAnterior" << "1234,5678"
                                          << "1.234,56" << "1234.5600" << "151.234,56" << "00000000123456";
        QTest::newRow("57 income tax withheld") << "57" << 0 << "Va_IRRF" << "Va_Rendimento_Bruto" << "15,555"
                                                << "15,55" << "15.5500" << "45,55" << "00000000001555";
        QTest::newRow("62 percentage of the capital") << "62" << 1 << "Va_Percentual_Total" << "Va_Total" << "12,3456"
                                                      << "12,34" << "12.3400" << "" << "01234";
        QTest::newRow("30 interest rate") << "30" << -1 << "Va_Taxa_Juros_Minimo" << "Va_Juros" << "6,123456"
                                          << "6,1234" << "6.1234" << "" << "0061234";
    }

    void figura_digitada()
    {
        QFETCH(QString, ficha);
        QFETCH(int, linha);
        QFETCH(QString, coluna);
        QFETCH(QString, proxima);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, figura);
        QFETCH(QString, rodape);
        QFETCH(QString, campo);
        const int origem = Preenchida();
        QVERIFY(origem != 0);

        VarPublica::Ficha_Corrente = ficha;
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        {
            ScriptedResponder caixas;
            Lista_Teste::Formulario f;
            f.abre(Descricao(ficha));
            if (linha < 0) {
                QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
                f.preenche(Financeira);
            } else {
                f.seleciona(linha);
                QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
            }
            f.digita_e_sai(coluna, digitado, proxima);
            QCOMPARE(f.texto(coluna)->text(), mostrado);
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            QVERIFY2(f->cmdIncluir->isVisible(), qPrintable(caixas.textos().join(u'\n')));
            QVERIFY(Figuras(ficha, coluna, origem).contains(figura));
            if (!rodape.isEmpty())
                QCOMPARE(f->Texto_Rodape(coluna), rodape);
            // The row shown again: the field shows the figure stored.
            for (int i = 0; i < f->grade->model()->rowCount(); ++i) {
                f.seleciona(i);
                if (::Valor::leRegional(f.texto(coluna)->text()).texto() == ::Valor::leRegional(mostrado).texto())
                    break;
                QVERIFY2(i + 1 < f->grade->model()->rowCount(), "no row shows the figure typed");
            }
        }
        QVERIFY(Declaracao_Formularios::Preenche_Dependentes().isEmpty());
        VarPublica::Recalculo_Pendente = -1;
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();

        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Importacao_Teste::Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QVERIFY2(Campos_Escritos(linhas, ficha, coluna).contains(campo),
                 qPrintable(Campos_Escritos(linhas, ficha, coluna).join(u' ')));
        QStringList antes = Figuras(ficha, coluna, origem);
        if (ficha == u"30")
            antes << Figuras(ficha, QStringLiteral("Va_Taxa_Juros_Maximo"), origem);
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/declaração.dec");
        QVERIFY(Importacao_Teste::Grava(arquivo, linhas));

        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Pendencias_Importacao(), QStringList());
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0);
        QStringList depois = Figuras(ficha, coluna, nova);
        if (ficha == u"30")
            depois << Figuras(ficha, QStringLiteral("Va_Taxa_Juros_Maximo"), nova);
        QCOMPARE(depois, antes);
        QVERIFY(depois.contains(figura));
        if (ficha == u"30")
            QVERIFY(depois.contains(QStringLiteral("12.3456")));
    }
};

QTEST_MAIN(tst_frmListas_Decimais)
#include "tst_frmListas_Decimais.moc"
