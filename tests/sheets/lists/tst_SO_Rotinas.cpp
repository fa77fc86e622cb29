// The duplicate search that the verification asks of the partners' sheets
// and of the successors, without a form.
#include "Lista_Teste.h"
#include "sheets/lists/SO_Rotinas.h"

using namespace Lista_Teste;

namespace {

// Fills the table of the partners or of the successors and asks SO_Rotinas whether an identifier
// occurs there more than once. The cases show two ways of matching: the same number in two rows,
// or two companies with one CNPJ root. Each case stores its rows in one declaration and a copy of
// the first row in another, then makes the first declaration current before the search.
const QString Socios = QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"), Sucessoras = QStringLiteral("PJ_DADOS_SUCESSORAS");
const QString CPF = QStringLiteral("52998224725");
// Two branches, 0001 and 0002, of the one root 44997558.
const QString Alfa1 = CNPJ(QStringLiteral("449975580001")), Alfa2 = CNPJ(QStringLiteral("449975580002"));

// In tipo, "01" marks a company, whose root is compared, and "02" a person who is not one.
QVariantMap Pessoa(const QString &ficha, const QString &id, const QString &tipo)
{
    return {{"In_Ficha", ficha}, {"Nu_CPF_CNPJ", id}, {"In_PF_PJ", tipo}, {"No_Nome_Empresarial", "Pessoa"}};
}

}

class tst_SO_Rotinas : public QObject
{
    Q_OBJECT

private slots:
    void existe_cpf_cnpj_duplicado_data()
    {
        QTest::addColumn<QList<QVariantMap>>("linhas");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("duplicado");
        // The second row has blanks around the number, which must not hide the repetition.
        const QList<QVariantMap> doisNa60{Pessoa("60", CPF, "02"), Pessoa("60", " " + CPF + " ", "02")};
        QTest::newRow("texto vazio") << doisNa60 << Socios << "" << 60 << "60" << false;
        QTest::newRow("CPF em duas linhas da 60") << doisNa60 << Socios << CPF << 60 << "60" << true;
        // The same number on two different sheets is no duplicate: only rows of the sheet given by
        // codigo count.
        QTest::newRow("a segunda linha na 61A")
            << QList<QVariantMap>{Pessoa("60", CPF, "02"), Pessoa("61A", CPF, "02")} << Socios << CPF << 60 << "60" << false;
        // The number stays 60 while the code is 61A, so the code picks the sheet among those of
        // the partners.
        QTest::newRow("duas PJ de uma raiz na 61A")
            << QList<QVariantMap>{Pessoa("61A", Alfa1, "01"), Pessoa("61A", Alfa2, "01")} << Socios << Alfa1 << 60 << "61A"
            << true;
        QTest::newRow("raiz igual, uma não é PJ")
            << QList<QVariantMap>{Pessoa("60", Alfa1, "01"), Pessoa("60", Alfa2, "02")} << Socios << Alfa1 << 60 << "60"
            << false;
        // These rows carry no type, and the shared root is enough.
        QTest::newRow("duas sucessoras de uma raiz")
            << QList<QVariantMap>{{{"Nu_CNPJ_Sucessora", Alfa1}}, {{"Nu_CNPJ_Sucessora", Alfa2}}} << Sucessoras << Alfa1
            << 66 << "66" << true;
        // A single row must not count as its own duplicate.
        QTest::newRow("uma sucessora") << QList<QVariantMap>{{{"Nu_CNPJ_Sucessora", Alfa1}}} << Sucessoras << Alfa1 << 66
                                       << "66" << false;
    }

    void existe_cpf_cnpj_duplicado()
    {
        QFETCH(QList<QVariantMap>, linhas);
        QFETCH(QString, tabela);
        QFETCH(QString, identificador);
        QFETCH(int, ficha);
        QFETCH(QString, codigo);
        QFETCH(bool, duplicado);
        Ambiente ambiente(codigo);
        Insere(tabela, ambiente.declaracao, linhas);
        // Another declaration's rows never count.
        Insere(tabela, Cria(Nova()), linhas.mid(0, 1));
        // Loaded again so that the search runs on the first declaration, whichever one the second
        // insertion left current.
        Banco::Carrega_Declaracao_Por_Id(ambiente.declaracao);
        QCOMPARE(SO_Rotinas::Existe_CPF_CNPJ_Duplicado(identificador, ficha, codigo), duplicado);
    }
};

QTEST_MAIN(tst_SO_Rotinas)
#include "tst_SO_Rotinas.moc"
