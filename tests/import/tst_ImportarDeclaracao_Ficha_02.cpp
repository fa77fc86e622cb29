// Sheet 02 filled through its form as a user fills it (the street type
// picked from its list, texts typed with accents and in lower case, the
// post-office box left alone), written for delivery and imported into a fresh
// copy of the program: no pendency, and sheet 02 comes back as the form
// stored it, but for the writer's fold of accents and case.
#include "../declaration/Fichas_Cadastro_Teste.h"
#include "Declaracao_Formularios.h"
#include "Importacao_Teste.h"
#include "declaration/frmDadPJ.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

using namespace Fichas_Cadastro_Teste;

namespace {

// The columns of sheet 02 in DECLARACAO.
const QStringList Colunas_Ficha_02{
    "No_Nome_Empresarial", "Co_Natureza_Juridica", "Co_Atividade_Economica", "Co_Tipo_Logradouro", "No_Logradouro",
    "Nu_Numero", "No_Complemento", "No_Bairro", "Co_UF_Logradouro", "Co_Municipio", "Nu_CEP_UF_Logradouro",
    "Nu_DDD_Logradouro", "Nu_Telefone", "Nu_DDD_Fax", "Nu_Fax", "Nu_Caixa_Postal", "Co_UF_Caixa_Postal",
    "Nu_CEP_Caixa_Postal", "No_Email"};

// Sheet 02 of a declaration, column by column; a Null as an empty text.
QStringList Ficha_02(int declaracao)
{
    QStringList r;
    for (const QString &c : Colunas_Ficha_02)
        r << c + u'=' + Coluna(QStringLiteral("DECLARACAO"), c, declaracao);
    return r;
}

}

class tst_ImportarDeclaracao_Ficha_02 : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

    void Abre_Programa()
    {
        programa.reset();
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
    }

private slots:
    void init() { Prepara_Edicao(); }
    void cleanup()
    {
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void ficha_02_preenchida_no_formulario_volta_inteira()
    {
        Abre_Programa();
        ScriptedResponder respostas;
        QString falha;
        const int origem = Declaracao_Formularios::Cria(Teste::Nova(), falha);
        QVERIFY2(origem != 0, qPrintable(falha));
        QVERIFY(Declaracao_Formularios::Preenche_Ficha_03(origem));
        VarPublica::Ficha_Corrente = QStringLiteral("02");
        {
            frmDadPJ ficha;
            ficha.show();
            QApplication::setActiveWindow(&ficha);
            QVERIFY(QTest::qWaitForWindowActive(&ficha, Espera_Maxima_ms));
            Digita(ficha.TDBTNome, QStringLiteral("Comércio de Flores Primavera Ltda"));
            Digita(ficha.tdbmNatJur, QStringLiteral("2062"));
            Digita(ficha.TDBMAtEcon, QStringLiteral("4711302"));
            ficha.cmbTipo_Logradouro->setFocus(Qt::MouseFocusReason);
            ficha.cmbTipo_Logradouro->setCurrentIndex(ficha.cmbTipo_Logradouro->findText(QStringLiteral("RUA")));
            Digita(ficha.TDBTLogradouro, QStringLiteral("das Flores"));
            Digita(ficha.TDBTNumero, QStringLiteral("1250"));
            Digita(ficha.TDBTComplemento, QStringLiteral("sala 4"));
            Digita(ficha.TDBTBairro, QStringLiteral("Jardim São Paulo"));
            Digita(ficha.TDBMUF_Logradouro, QStringLiteral("SP"));
            Sai(ficha.TDBMUF_Logradouro);
            ficha.cmbMunicipio->setFocus(Qt::MouseFocusReason);
            ficha.cmbMunicipio->setCurrentIndex(ficha.cmbMunicipio->findText(QStringLiteral("SAO PAULO")));
            Digita(ficha.TDBMCEP, QStringLiteral("02045000"));
            Digita(ficha.TDBTDDDTel, QStringLiteral("11"));
            Digita(ficha.TDBTTel, QStringLiteral("32145678"));
            Digita(ficha.TDBTEMail, QStringLiteral("contato@floresprimavera.com.br"));
            Sai(ficha.TDBTEMail);
            ficha.close();
        }
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(u'\n')));
        // The list stored the street type's code.
        QCOMPARE(Coluna(QStringLiteral("DECLARACAO"), QStringLiteral("Co_Tipo_Logradouro"), origem), QStringLiteral("R"));
        QStringList esperada = Ficha_02(origem);
        for (QString &c : esperada) {
            QString valor = c.section(u'=', 1);
            F_GravarDeclaracao::TestaCaracterValido(valor, 1);
            c = c.section(u'=', 0, 0) + u'=' + valor;
        }

        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();
        const QList<QByteArray> linhas = Importacao_Teste::Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(respostas.textos().join(u'\n')));
        QTemporaryDir usuario;
        QVERIFY(QDir(usuario.path()).mkpath(QStringLiteral("Declarações da empresa")));
        const QString arquivo = usuario.path() + QStringLiteral("/Declarações da empresa/primavera 2010.dec");
        QVERIFY(Importacao_Teste::Grava(arquivo, linhas));

        Abre_Programa();
        F_ImportarDeclaracao::Remove_Leitores();
        F_ImportarDeclaracao::LerDisquete(arquivo);
        QStringList pendencias;
        for (const auto &p : F_ImportarDeclaracao::Tabela_Pendencias)
            pendencias << p.Co_Chave + u' ' + p.No_Descricao + u' ' + p.No_Mensagem;
        QVERIFY2(pendencias.isEmpty(), qPrintable(pendencias.join(u'\n')));
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0")));
        QVERIFY(q.next());
        // Every field written comes back; the letters the file cannot hold
        // (accents, small letters) come back folded, as the writer writes them.
        QCOMPARE(Ficha_02(q.value(0).toInt()), esperada);
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Ficha_02)
#include "tst_ImportarDeclaracao_Ficha_02.moc"
