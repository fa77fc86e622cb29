#include "Declaracao_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "backup/widgets/frmUtil_Conf_Backup_Restaura.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmMostraDclaGerada.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmErroImportacao.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

namespace {

// The two screens a user works on; the program's screen is the larger, and
// the main window takes each size in turn.
const QList<QSize> Telas = {QSize(1024, 768), QSize(1280, 800)};

QString Pasta_Capturas()
{
    return QStringLiteral(KOVA_PASTA_BUILD "/capturas_telas");
}

// The text a button or a label shows: "&&" is an ampersand, a single "&" marks
// the access key and takes no room.
QString Texto_Visivel(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

bool Dentro_De_Grade(const QWidget *w, const QWidget *topo)
{
    for (const QWidget *p = w->parentWidget(); p && p != topo; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

// Whether the whole widget can be brought into sight within the window: every
// parent holds it whole, except a scroll area, which scrolls to any part of
// its contents.
bool Alcancavel(const QWidget *w, const QWidget *topo)
{
    QRect r = w->rect();
    const QWidget *c = w;
    while (c != topo) {
        if (!c->rect().adjusted(-1, -1, 1, 1).contains(r))
            return false;
        const QWidget *p = c->parentWidget();
        if (!p)
            return false;
        const auto *rolagem = qobject_cast<const QScrollArea *>(p->parentWidget());
        if (rolagem && rolagem->widget() == c && p == rolagem->viewport()) {
            r = rolagem->rect();
            c = rolagem;
            continue;
        }
        r.translate(c->pos());
        c = p;
    }
    return topo->rect().adjusted(-1, -1, 1, 1).contains(r);
}

// The widget and its parents with their geometry, for the failure's message.
QString Descreve(const QWidget *w)
{
    QStringList cadeia;
    for (const QWidget *p = w; p; p = p->parentWidget())
        cadeia << QStringLiteral("%1:%2[%3,%4 %5x%6]")
                      .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
                      .arg(p->x()).arg(p->y()).arg(p->width()).arg(p->height());
    return cadeia.join(QStringLiteral(" < "));
}

// A label's text that is cut on either side.
QString Texto_Cortado_Rotulo(const QLabel *l)
{
    const QString texto = l->buddy() ? Texto_Visivel(l->text()) : l->text();
    if (texto.trimmed().isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(texto)
        || l->textFormat() == Qt::RichText)
        return {};
    const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics medida(l->font());
    if (l->wordWrap()) {
        if (l->heightForWidth(l->width()) > l->height() + 1)
            return QStringLiteral("\"%1\" precisa de %2 px de altura").arg(texto).arg(l->heightForWidth(l->width()));
        return {};
    }
    const QStringList linhas = texto.split(u'\n');
    for (const QString &linha : linhas)
        if (medida.horizontalAdvance(linha) > area.width() + 1)
            return QStringLiteral("\"%1\" precisa de %2 px de largura").arg(linha).arg(medida.horizontalAdvance(linha));
    if (medida.height() * linhas.size() > area.height() + 1)
        return QStringLiteral("\"%1\" cortado na altura").arg(texto);
    return {};
}

QString Texto_Cortado_Botao(const QAbstractButton *b)
{
    // A toolbar's button shows its picture; its text is the tool tip.
    if (const auto *ferramenta = qobject_cast<const QToolButton *>(b);
        ferramenta && ferramenta->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const QString texto = Texto_Visivel(b->text());
    if (texto.trimmed().isEmpty())
        return {};
    const QFontMetrics medida(b->font());
    int largura = 0;
    for (const QString &linha : texto.split(u'\n'))
        largura = std::max(largura, medida.horizontalAdvance(linha));
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        largura += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                   + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    if (largura > b->width())
        return QStringLiteral("\"%1\" precisa de %2 px de largura").arg(texto).arg(largura);
    if (medida.height() > b->height())
        return QStringLiteral("\"%1\" cortado na altura").arg(texto);
    return {};
}

// What a user could not reach or read in the window: controls outside it,
// texts wider or taller than their widget.
QStringList Problemas(QWidget *janela, const QSize &tela)
{
    QStringList problemas;
    const QRect moldura = janela->frameGeometry();
    if (!QRect(QPoint(0, 0), tela).contains(moldura))
        problemas << QStringLiteral("janela fora da tela: %1,%2 %3x%4")
                         .arg(moldura.x()).arg(moldura.y()).arg(moldura.width()).arg(moldura.height());
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        // The main window's focus button for the tree stands out of sight on purpose.
        if (!w->isVisible() || w->window() != janela || Dentro_De_Grade(w, janela)
            || w->objectName() == u"cmdTreeView")
            continue;
        const bool controle = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                              || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                              || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w)
                              || qobject_cast<QPlainTextEdit *>(w);
        if (controle && (w->width() <= 0 || w->height() <= 0 || !Alcancavel(w, janela)))
            problemas << QStringLiteral("fora de alcance: ") + Descreve(w);
        QString cortado;
        if (const auto *l = qobject_cast<QLabel *>(w))
            cortado = Texto_Cortado_Rotulo(l);
        else if (const auto *b = qobject_cast<QAbstractButton *>(w))
            cortado = Texto_Cortado_Botao(b);
        else if (const auto *g = qobject_cast<QGroupBox *>(w);
                 g && QFontMetrics(g->font()).horizontalAdvance(Texto_Visivel(g->title())) > g->width())
            cortado = QStringLiteral("título \"%1\" mais largo que o quadro").arg(g->title());
        if (!cortado.isEmpty() && Alcancavel(w, janela))
            problemas << QStringLiteral("texto cortado em ") + Descreve(w) + QStringLiteral(": ") + cortado;
    }
    return problemas;
}

void Captura(QWidget *janela, const QSize &tela, const QString &nome)
{
    const QString pasta = Pasta_Capturas() + QStringLiteral("/%1x%2").arg(tela.width()).arg(tela.height());
    QDir().mkpath(pasta);
    QString arquivo = nome;
    arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    janela->grab().save(pasta + u'/' + arquivo + QStringLiteral(".png"));
}

// A drag of the splitter's handle by dx pixels, as the mouse does it.
void Arrasta(QSplitter *divisor, int dx)
{
    QSplitterHandle *alca = divisor->handle(1);
    const QPoint inicio = alca->rect().center();
    const QPoint fim = inicio + QPoint(dx, 0);
    QMouseEvent aperta(QEvent::MouseButtonPress, inicio, alca->mapToGlobal(inicio), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(alca, &aperta);
    QMouseEvent move(QEvent::MouseMove, fim, alca->mapToGlobal(fim), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alca, &move);
    QMouseEvent solta(QEvent::MouseButtonRelease, fim, alca->mapToGlobal(fim), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(alca, &solta);
}

// The declarations that, together, enable every sheet form: each answer set
// with the parent rows its dependent sheets need.
struct Perfil
{
    const char *nome;
    QStringList respostas;
};

QStringList Todas_Respostas()
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        respostas << QString::fromLatin1(coluna);
    return respostas;
}

QList<Perfil> Perfis()
{
    const QStringList todas = Todas_Respostas();
    return {
        {"real_trimestral", todas},
        {"real_anual", todas + QStringList{"In_Forma_Apuracao=1", "In_Meses_Real=111111111111"}},
        {"sucedida", todas + QStringList{"In_Situacao_Declaracao=1", "In_Evento=2", "Da_Evento=30062011"}},
        {"presumido", todas + QStringList{"In_Forma_Tributacao=2"}},
        {"arbitrado", todas + QStringList{"In_Forma_Tributacao=3"}},
        {"imune", todas + QStringList{"In_Forma_Tributacao=6", "In_Forma_Apuracao=3", "In_Tipo_Entidade_Imunes_Isentas=01"}},
        {"isenta", todas + QStringList{"In_Forma_Tributacao=7", "In_Forma_Apuracao=3", "In_Tipo_Entidade_Imunes_Isentas=05"}},
    };
}

}

class tst_Tamanho_Telas : public Teste_Janela_Principal
{
    Q_OBJECT

    int declaracao = 0;

    // A stored declaration of the profile, with a row of each parent list, opened.
    void abre(const Perfil &perfil)
    {
        declaracao = Declaracao_Teste::Insere(perfil.respostas);
        QVERIFY2(declaracao > 0, perfil.nome);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(declaracao));
        QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("30"), 1));
        QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("32"), 1));
        QVERIFY(Declaracao_Teste::Insere_Empresa(declaracao));
        QVERIFY(Declaracao_Teste::Insere_Consorcio(declaracao, QStringLiteral("1")));
        QVERIFY(Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000262")));
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Geral::Reabre_Visao_Declaracao(0);
        QCoreApplication::processEvents();
    }

    void poeNaTela(const QSize &tela)
    {
        janela->showNormal();
        janela->setGeometry(QRect(QPoint(0, 0), tela));
        QCoreApplication::processEvents();
        QCOMPARE(janela->frameGeometry().size(), tela);
    }

    // The splitter moves the tree panel's edge both ways with a sheet shown.
    void confereDivisor(const QString &ficha)
    {
        QSplitter *divisor = janela->splArvore;
        const int antes = janela->picTreeView->width();
        Arrasta(divisor, -400);
        const int estreita = janela->picTreeView->width();
        Arrasta(divisor, 300);
        const int larga = janela->picTreeView->width();
        QVERIFY2(larga >= estreita + 250, qPrintable(QStringLiteral("%1: o divisor não alarga a árvore (%2 -> %3)")
                                                         .arg(ficha).arg(estreita).arg(larga)));
        Arrasta(divisor, -150);
        QVERIFY2(janela->picTreeView->width() <= larga - 100,
                 qPrintable(QStringLiteral("%1: o divisor não estreita a árvore").arg(ficha)));
        // Back where it stood, so that the next sheet opens with the tree as the user left it.
        Arrasta(divisor, antes - janela->picTreeView->width());
        QCOMPARE(janela->picTreeView->width(), antes);
    }

    // Every sheet of the declaration's trees, opened by a click on its node.
    void percorreFichas(const QSize &tela, QSet<QString> &vistas, QSet<QString> &formularios, QStringList &problemas)
    {
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
            QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
            QTreeWidget *arvore = janela->trvForms[f];
            QList<QTreeWidgetItem *> nos;
            for (QTreeWidgetItemIterator it(arvore); *it; ++it)
                nos << *it;
            for (QTreeWidgetItem *no : nos) {
                const QString numero = no->data(0, Qt::UserRole).toString().mid(1);
                QString ficha;
                for (const Tree_View::tpNoPasta &e : Tree_View::Nos_Pastas[f])
                    if (e.Nu_No == numero && !numero.isEmpty())
                        ficha = e.Nu_Ficha;
                if (ficha.isEmpty() || no->isHidden() || vistas.contains(ficha))
                    continue;
                arvore->scrollToItem(no);
                const QRect r = arvore->visualItemRect(no);
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                                  QPoint(std::clamp(r.left() + 30, 2, arvore->viewport()->width() - 2), r.center().y()));
                QCoreApplication::processEvents();
                QWidget *formulario = janela->Formulario_Ficha();
                if (VarPublica::Ficha_Corrente != ficha || !formulario)
                    continue;
                vistas << ficha;
                formularios << formulario->objectName();
                const QString nome = formulario->objectName() + u'_' + ficha;
                for (const QString &p : Problemas(janela.get(), tela))
                    problemas << nome + QStringLiteral(": ") + p;
                Captura(janela.get(), tela, QStringLiteral("ficha_") + nome);
                confereDivisor(nome);
            }
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
        Registro_Programa::Registra();
    }

    void init()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        abreJanela();
    }

    void cleanup() { fechaJanela(); }

    // Every registered sheet form, for the declarations that enable them, at
    // both sizes: its controls within reach, its texts whole, the tree's
    // splitter free; a picture of each under the build folder.
    void every_sheet_form_fits_the_screen_data()
    {
        QTest::addColumn<QSize>("tela");
        for (const QSize &t : Telas)
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(t.width()).arg(t.height()))) << t;
    }

    void every_sheet_form_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        QSet<QString> vistas, formularios;
        QStringList problemas;
        for (const Perfil &perfil : Perfis()) {
            abre(perfil);
            percorreFichas(tela, vistas, formularios, problemas);
            Geral::Fecha_Visao_Declaracao();
        }
        QStringList faltam;
        for (const QString &nome : Registro_Formularios::Nomes())
            if (!formularios.contains(nome))
                faltam << nome;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("formulários não abertos: ") + faltam.join(u", ")));
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // Every registered dialog, over the main window at both sizes with a
    // declaration open: centred on the window, whole on the screen, its
    // controls within reach and its texts whole; a picture of each.
    void every_dialog_fits_the_screen_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    // The dialogs that the registered ones open, shown over the main window
    // as they are shown in a run.
    void every_inner_dialog_fits_the_screen_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void every_inner_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        const int outra = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        const auto confere = [&](QDialog *dialogo, const std::function<bool()> &pronto = {}) {
            ModalDialog::centre(dialogo);
            dialogo->show();
            QCoreApplication::processEvents();
            if (pronto)
                QTRY_VERIFY_WITH_TIMEOUT(pronto(), 60000);
            for (const QString &p : Problemas(dialogo, tela))
                problemas << dialogo->objectName() + QStringLiteral(": ") + p;
            Captura(dialogo, tela, QStringLiteral("dialogo_") + dialogo->objectName());
            dialogo->hide();
        };
        {
            frmConfirmaGerar gravacao({declaracao}, janela.get());
            confere(&gravacao, [&gravacao] { return gravacao.panBotoes->isVisible(); });
        }
        {
            QList<Declaracao_Selecionada> escolhidas;
            for (int chave : {declaracao, outra}) {
                QSqlQuery q(Banco::db());
                q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
                q.addBindValue(chave);
                QVERIFY(q.exec() && q.next());
                escolhidas << Declaracao_Selecionada{chave, q.record()};
            }
            frmConfirma_Exclusao exclusao(escolhidas, janela.get());
            confere(&exclusao);
        }
        {
            frmUtil_Conf_Backup_Restaura progresso([](Janela_Progresso *) {}, janela.get());
            confere(&progresso);
        }
        {
            frmMostraDclaGerada gravadas(janela.get());
            confere(&gravadas);
        }
        {
            frmErroImportacao erros(declaracao, janela.get());
            confere(&erros);
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    void every_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *dialogo) {
            dialogo->show();
            QCoreApplication::processEvents();
            const QString nome = dialogo->objectName();
            for (const QString &p : Problemas(dialogo, tela))
                problemas << nome + QStringLiteral(": ") + p;
            const QPoint centro = dialogo->frameGeometry().center();
            const QPoint meio = janela->frameGeometry().center();
            if (dialogo->frameGeometry().height() < tela.height()
                && ((centro - meio).manhattanLength() > 4))
                problemas << nome + QStringLiteral(": não está centrado na janela principal");
            Captura(dialogo, tela, QStringLiteral("dialogo_") + nome);
            dialogo->hide();
            return int(QDialog::Rejected);
        });
        for (const QString &nome : Registro_Dialogos::Nomes())
            Registro_Dialogos::Mostra_Modal(nome, janela.get());
        ModalDialog::setRunner(anterior);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    // The program's screen: the larger of the two sizes, without window frames.
    QTemporaryDir pasta;
    const QString configuracao = pasta.filePath(QStringLiteral("tela.json"));
    QFile arquivo(configuracao);
    if (!arquivo.open(QIODevice::WriteOnly))
        return 1;
    arquivo.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1280, "height": 800,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    arquivo.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuracao.toLocal8Bit());
    QApplication app(argc, argv);
    tst_Tamanho_Telas teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_Tamanho_Telas.moc"
