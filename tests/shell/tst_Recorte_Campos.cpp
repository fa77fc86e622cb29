// Ctrl+X cuts in every text field of the program, as Shift+Delete does: the
// selected text goes to the clipboard and leaves the field, whatever the
// field's own key rule refuses of the control characters; what the field
// stores, or what its window takes from it, is what the field is left with.
#include "Ficha_Aberta_Teste.h"
#include "Registro_Programa.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmNova.h"
#include "import/widgets/frmImportar.h"
#include "shell/Comandos.h"
#include "shell/Registro_Formularios.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

class tst_Recorte_Campos;

namespace {

// A field as the user reaches it, its text typed and the focus in it; and
// what it stores once the user goes on as he does there (leaves it, presses
// Enter or Ok), or what its window takes from it.
struct Campo
{
    std::function<QLineEdit *(tst_Recorte_Campos &)> abre;
    std::function<QString(tst_Recorte_Campos &, QLineEdit *)> guardado;
};

// What the field holds: its text, or the characters typed into its mask
// without the mask's fixed characters.
QString Conteudo(const QLineEdit *campo)
{
    if (campo->inputMask().isEmpty())
        return campo->text();
    QString digitado;
    const QString mostrado = campo->text();
    for (const QChar c : mostrado)
        if (c.isLetterOrNumber())
            digitado += c;
    return digitado;
}

QString Coluna(const QString &sql)
{
    QSqlQuery q(Banco::db());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("(no row)");
}

}

Q_DECLARE_METATYPE(Campo)

class tst_Recorte_Campos : public Teste_Ficha_Aberta
{
    Q_OBJECT

public:
    std::unique_ptr<QDialog> dialogo;

    // A dialog over the main window, shown and active.
    template <class Dialogo>
    Dialogo *abreDialogo()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        auto *d = new Dialogo(janela.get());
        dialogo.reset(d);
        d->show();
        d->activateWindow();
        return QTest::qWaitForWindowActive(d, Espera_Maxima_ms) ? d : nullptr;
    }

    // The field given the focus as a click gives it, emptied, and the text
    // typed into it through the window.
    static QLineEdit *digitado(QLineEdit *campo, const QString &texto)
    {
        if (!campo)
            return nullptr;
        Clique_Pela_Janela(campo);
        if (!QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }, Espera_Maxima_ms))
            return nullptr;
        campo->selectAll();
        Tecla_Pela_Janela(campo, Qt::Key_Delete);
        campo->home(false);
        Digita_Pela_Janela(campo, texto);
        return campo;
    }

    // Sheet 03 open in the declaration's view, the person responsible's CPF
    // stored.
    frmDadRepre *abre03()
    {
        const int declaracao = Grade_Teste::Declaracao({});
        if (declaracao <= 0
            || !Banco::Executa("UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CPF_Responsavel = '12345678909' "
                               "WHERE In_Declaracao = ?",
                               {declaracao}))
            return nullptr;
        abreVisao(QStringLiteral("03"));
        return qobject_cast<frmDadRepre *>(janela->Formulario_Ficha());
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }
    void init() { abreJanelaAtiva(); }
    void cleanup()
    {
        dialogo.reset();
        fechaJanela();
    }

    void ctrl_x_cuts_the_selected_text_data();
    void ctrl_x_cuts_the_selected_text();
};

void tst_Recorte_Campos::ctrl_x_cuts_the_selected_text_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("recortado");   // what the clipboard holds
    QTest::addColumn<QString>("resta");       // what the field holds
    QTest::addColumn<QString>("guardado");

    // The name Ok imports; none while Ok is off.
    QTest::newRow("a dialog's plain field: the import's file name")
        << Campo{[](tst_Recorte_Campos &t) {
                     auto *d = t.abreDialogo<frmImportar>();
                     return d ? digitado(d->Text1, QStringLiteral("KOVA2011.DEC")) : nullptr;
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *campo) {
                     auto *d = static_cast<frmImportar *>(t.dialogo.get());
                     return d->cmdOk->isEnabled() ? campo->text().trimmed() : QStringLiteral("(Ok off)");
                 }}
        << "KOVA2011.DEC" << 4 << 4 << "2011" << "KOVA.DEC" << "KOVA.DEC";

    // The CNPJ that Ok takes.
    QTest::newRow("a dialog's masked field: the new declaration's CNPJ")
        << Campo{[](tst_Recorte_Campos &t) {
                     auto *d = t.abreDialogo<frmNova>();
                     return d ? digitado(d->mskCNPJ, QStringLiteral("11222333000181")) : nullptr;
                 },
                 [](tst_Recorte_Campos &, QLineEdit *campo) { return static_cast<CampoMascara *>(campo)->valor(); }}
        << "11222333000181" << 0 << 18 << "11.222.333/0001-81" << "" << "";

    // Stored as the view closes.
    QTest::newRow("a sheet's text field: 03, the representative's name")
        << Campo{[](tst_Recorte_Campos &t) {
                     frmDadRepre *f = t.abre03();
                     return f ? digitado(f->TDBTNome[0], QStringLiteral("ANA SOUZA")) : nullptr;
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *) {
                     Geral::Fecha_Visao_Declaracao();
                     return Coluna(QStringLiteral("SELECT No_Representante FROM REPRESENTANTE_RESPONSAVEL"));
                 }}
        << "ANA SOUZA" << 3 << 6 << " SOUZA" << "ANA" << "ANA";

    // A CPF emptied is stored empty as the field is left.
    QTest::newRow("a sheet's masked field: 03, the responsible person's CPF")
        << Campo{[](tst_Recorte_Campos &t) {
                     frmDadRepre *f = t.abre03();
                     return f ? digitado(f->tdbmCPF[1], QStringLiteral("12345678909")) : nullptr;
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *campo) {
                     Tecla_Pela_Janela(campo, Qt::Key_Tab);
                     return Coluna(QStringLiteral("SELECT ifnull(Nu_CPF_Responsavel, '') FROM REPRESENTANTE_RESPONSAVEL"));
                 }}
        << "12345678909" << 0 << 14 << "123.456.789-09" << "" << "";

    // Enter stores the cell; the sheet writes it.
    QTest::newRow("a line sheet's cell being typed: 04A")
        << Campo{[](tst_Recorte_Campos &t) -> QLineEdit * {
                     t.abreFicha({}, QStringLiteral("04A"));
                     if (QTest::currentTestFailed())
                         return nullptr;
                     Tecla_Pela_Janela(t.janela.get(), Qt::Key_Down);
                     Digita_Pela_Janela(t.janela.get(), QStringLiteral("12345"));
                     return t.grade()->editorAtivo() ? t.grade()->editorCelula() : nullptr;
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *) {
                     Grade_Linhas *g = t.grade();
                     const int linha = g->linha(), coluna = g->coluna();
                     Tecla_Pela_Janela(t.janela.get(), Qt::Key_Return);
                     Comandos::Conclui_Edicao_Ficha();
                     Registro_Formularios::Reabre_Ficha_Ativa();
                     return Grade_Teste::Mostrado(t.grade(), linha, coluna);
                 }}
        << "12345" << 1 << 2 << "23" << "145" << "145,00";

    // Enter stores the cell in its row.
    QTest::newRow("a dependent list's cell being typed: 23")
        << Campo{[](tst_Recorte_Campos &t) -> QLineEdit * {
                     if (t.abreLista23(1) <= 0)
                         return nullptr;
                     frmGenericoBound *f = t.lista();
                     const int valor = f->Lista()->Definicao().Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos");
                     if (!QTest::qWaitFor([f] { return QApplication::focusWidget() == f->Grid1; }, Espera_Maxima_ms))
                         return nullptr;
                     f->Grid1->setCurrentIndex(f->Lista()->index(0, valor));
                     Digita_Pela_Janela(t.janela.get(), QStringLiteral("12345"));
                     return qobject_cast<QLineEdit *>(QApplication::focusWidget());
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *) {
                     Tecla_Pela_Janela(t.janela.get(), Qt::Key_Return);
                     if (!QTest::qWaitFor([&t] { return !t.lista()->Grid1->Editor(); }, Espera_Maxima_ms))
                         return QStringLiteral("(the cell still being typed)");
                     Comandos::Confirma_Campo_Digitado();
                     return Coluna(QStringLiteral("SELECT Va_Remet_Desti_Mercad_Insumos FROM "
                                                  "IPI_REMETENTE_DESTINATARIO_MERC_INS"));
                 }}
        << "12345" << 1 << 2 << "23" << "145" << "145";

    // A new partner, stored by Ok.
    QTest::newRow("a record list's field: 60, the partner's name")
        << Campo{[](tst_Recorte_Campos &t) -> QLineEdit * {
                     if (Grade_Teste::Declaracao({}) <= 0)
                         return nullptr;
                     t.abreVisao(QStringLiteral("60"));
                     auto *f = qobject_cast<frmListaRegistros *>(t.janela->Formulario_Ficha());
                     if (!f)
                         return nullptr;
                     Clique_Pela_Janela(f->cmdIncluir);
                     // The other fields as Ok wants them, country and type first.
                     const auto escolhe = [f](const char *coluna, const QString &texto) {
                         auto *lista = qobject_cast<QComboBox *>(f->Campo(QString::fromLatin1(coluna)));
                         lista->setCurrentIndex(lista->findText(texto));
                     };
                     const auto escreve = [f](const char *coluna, const QString &texto) {
                         qobject_cast<QLineEdit *>(f->Campo(QString::fromLatin1(coluna)))->setText(texto);
                     };
                     escolhe("Co_Pais", QStringLiteral("BRASIL"));
                     escolhe("In_PF_PJ", QStringLiteral("PESSOA FÍSICA"));
                     escreve("Nu_CPF_CNPJ", QStringLiteral("52998224725"));
                     escolhe("In_Qualificacao_Socio", QStringLiteral("Sócio ou acionista pessoa física residente no Brasil"));
                     escreve("Va_Percentual_Total", QStringLiteral("50"));
                     return digitado(qobject_cast<QLineEdit *>(f->Campo(QStringLiteral("No_Nome_Empresarial"))),
                                     QStringLiteral("ANA MARIA SOUZA"));
                 },
                 [](tst_Recorte_Campos &t, QLineEdit *) {
                     auto *f = qobject_cast<frmListaRegistros *>(t.janela->Formulario_Ficha());
                     Clique_Pela_Janela(f->cmdOk);
                     return Coluna(QStringLiteral("SELECT No_Nome_Empresarial FROM PJ_DIRIGENTES_SOCIOS_TITULAR"));
                 }}
        << "ANA MARIA SOUZA" << 9 << 6 << " SOUZA" << "ANA MARIA" << "ANA MARIA";
}

void tst_Recorte_Campos::ctrl_x_cuts_the_selected_text()
{
    QFETCH(Campo, campo);
    QFETCH(QString, texto);
    QFETCH(int, inicio);
    QFETCH(int, tamanho);
    QFETCH(QString, recortado);
    QFETCH(QString, resta);
    QFETCH(QString, guardado);
    QLineEdit *c = campo.abre(*this);
    QVERIFY(c);
    QCOMPARE(Conteudo(c), texto);
    QCOMPARE(QApplication::focusWidget(), c);
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    c->setSelection(inicio, tamanho);

    Tecla_Pela_Janela(c, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), recortado);
    QCOMPARE(Conteudo(c), resta);
    QVERIFY(!c->hasSelectedText());
    QCOMPARE(QApplication::focusWidget(), c);
    QVERIFY(Teste_Janela_Principal::respostas->pedidos.isEmpty());

    QCOMPARE(campo.guardado(*this, c), guardado);
    QVERIFY2(Teste_Janela_Principal::respostas->pedidos.isEmpty(),
             qPrintable(Teste_Janela_Principal::respostas->pedidos.value(0).texto));
}

QTEST_MAIN(tst_Recorte_Campos)
#include "tst_Recorte_Campos.moc"
