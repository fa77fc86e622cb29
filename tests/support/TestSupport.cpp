/*
 * Lets Qt tests act on the program as a user, the window system or a failing machine would, and
 * prepares the databases they run on. Input is either handed to a widget directly or sent through
 * its window, which then picks the widget that receives it. The waits turn the event loop within
 * the shared bound Espera_Maxima_ms. Objects that replace a responder, the clock or the keyboard
 * interval keep the one before and put it back when destroyed, so nested ones must go in reverse
 * order of their making. ProgramaTemporario points the program's globals at a copied folder, while
 * ArquivoBanco reaches a database file through a connection of its own.
 */
#include "TestSupport.h"

#include "platform/HeldKeys.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/InputRules.h"
#include "platform/Schema.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
#include <numeric>

#include <sys/wait.h>
#include <unistd.h>

bool Espera_Temporizadores(int ms)
{
    // The event loop fires the timers that are due in the order of their times, and a zero one, queued, after
    // the calls queued before it. The context drops the timer when the wait gives up before it fired.
    QObject contexto;
    bool disparou = false;
    QTimer::singleShot(ms, &contexto, [&disparou] { disparou = true; });
    // The bound is added to the timer's own time, so a long `ms` still leaves the full margin for
    // a busy machine.
    return QTest::qWaitFor([&disparou] { return disparou; }, ms + Espera_Maxima_ms);
}

bool Sai_Do_Programa()
{
    // What is still queued must go out first: the synchronous event below would overtake it, and
    // an activation delivered afterwards would make the program active again.
    QWindowSystemInterface::flushWindowSystemEvents();
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        nullptr, Qt::ActiveWindowFocusReason);
    return QGuiApplication::applicationState() != Qt::ApplicationActive && !QGuiApplication::focusWindow();
}

void Linhas_Saida_Do_Programa()
{
    QTest::addColumn<bool>("saiu");
    QTest::newRow("the user stayed") << false;
    QTest::newRow("the user moved to another program") << true;
}

void Sai_Se(bool saiu, bool &saida)
{
    if (saiu)
        saida = Sai_Do_Programa();
}

void Confere_Ativacao(QWidget *sob, bool saiu)
{
    // An activation that must not come cannot be waited for, so this case lets the queue run once
    // and then compares. The other case retries, because the activation arrives through the event
    // loop.
    if (saiu) {
        // Whatever the closing queued has had its turn.
        QVERIFY(Espera_Temporizadores(0));
        QCOMPARE(QGuiApplication::focusWindow(), nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), sob->window(), Espera_Maxima_ms);
}

bool Espera_Registrada(const std::function<bool()> &condicao, const char *oque, const char *arquivo, int linha)
{
    if (QTest::qWaitFor(condicao, Espera_Maxima_ms))
        return true;
    Registra_Falha(QStringLiteral("waited %1 ms in vain for: %2").arg(Espera_Maxima_ms).arg(QLatin1StringView(oque)),
                   arquivo, linha);
    return false;
}

void Registra_Falha(const QString &texto, const char *arquivo, int linha)
{
    QTest::qFail(qPrintable(texto), arquivo, linha);
}

void Inicia_Aplicacao_Teste()
{
    // The cast fails for a program built on a plain QCoreApplication or QGuiApplication, which has
    // no widgets for the rules to act on.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        InputRules::instala();
}

ScriptedResponder::ScriptedResponder()
{
    // The lambda holds `this`, so the object must stay where it was built while installed. With
    // two answers queued and three messages shown, the third gets the default for its style; the
    // queue may be filled at any time before the message comes.
    anterior = MessageService::setResponder([this](const MessageService::Pedido &p) {
        pedidos << p;
        return respostas.isEmpty() ? MessageService::respostaPadrao(p.estilo) : respostas.takeFirst();
    });
}

ScriptedResponder::~ScriptedResponder()
{
    MessageService::setResponder(std::move(anterior));
}

CaixaRetemAtivacao::CaixaRetemAtivacao()
{
    anterior = MessageService::setResponder([this](const MessageService::Pedido &p) {
        // One window serves successive messages, until devolveAtivacao drops it and the next
        // message builds another.
        if (!caixa) {
            caixa = std::make_unique<QWidget>();
            caixa->setWindowTitle(p.titulo);
            caixa->resize(300, 120);
            caixa->show();
        }
        caixa->activateWindow();
        if (!QTest::qWaitForWindowActive(caixa.get(), Espera_Maxima_ms))
            Registra_Falha(QStringLiteral("the message box's window did not become active"), __FILE__, __LINE__);
        // The answer comes from the responder found at construction, so a ScriptedResponder that
        // is to record and answer these messages must be built before this object.
        return anterior ? anterior(p) : MessageService::respostaPadrao(p.estilo);
    });
}

CaixaRetemAtivacao::~CaixaRetemAtivacao()
{
    MessageService::setResponder(std::move(anterior));
}

bool CaixaRetemAtivacao::devolveAtivacao(QWidget *janela)
{
    // The box's window goes first, so that it no longer competes for the activation asked for on
    // the next line.
    caixa.reset();
    janela->activateWindow();
    return QTest::qWaitForWindowActive(janela, Espera_Maxima_ms);
}

QString Mende_Digito(QLineEdit *campo, int tecla, int posicao)
{
    QTest::keyClick(campo, Qt::Key(tecla));
    const int y = campo->height() / 2;
    int x = 0;
    // Searches pixel by pixel for the first x whose caret position reaches `posicao`, since the
    // field offers the mapping from point to position only. If none does, x stops at the field's
    // width.
    while (x < campo->width() && campo->cursorPositionAt(QPoint(x, y)) < posicao)
        ++x;
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(x + 1, y));
    if (campo->hasSelectedText())
        return QStringLiteral("the click selected \"%1\" instead of placing the caret").arg(campo->selectedText());
    // The expected text is worked out from where the caret really landed, before typing. With
    // "12/34" and the caret at 2, the separator is passed over and the 3 is replaced, giving
    // "12/94".
    QString esperado = campo->displayText();
    for (qsizetype i = campo->cursorPosition(); i < esperado.size(); ++i)
        if (esperado[i].isDigit()) {
            esperado[i] = u'9';
            break;
        }
    // Equal texts mean that no digit follows the caret, or that the digit found is already a 9.
    // The character to mend must therefore differ from 9 for the check to prove anything.
    if (esperado == campo->displayText())
        return QStringLiteral("no digit to mend after the caret at %1 in \"%2\"")
            .arg(campo->cursorPosition()).arg(esperado);
    QTest::keyClicks(campo, QStringLiteral("9"));
    if (campo->displayText() != esperado)
        return QStringLiteral("\"%1\" typed 9 at %2, expected \"%3\"")
            .arg(campo->displayText()).arg(campo->cursorPosition()).arg(esperado);
    return {};
}

void Digita_Apos(QWidget *campo, int antes, const QString &texto)
{
    if (antes) {
        QTest::sendKeyEvent(QTest::Press, campo, Qt::Key(antes), QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, campo, Qt::Key(antes), QString(), Qt::NoModifier);
    }
    // The keypad modifier goes on the digits alone; a separator in the same text is sent without
    // it.
    const Qt::KeyboardModifiers teclado = antes == Qt::Key_NumLock ? Qt::KeypadModifier : Qt::NoModifier;
    for (const QChar c : texto) {
        // A character that is no digit is sent as an unknown key, so the field has just the
        // event's text to go by.
        const Qt::Key tecla = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, campo, tecla, QString(c), c.isDigit() ? teclado : Qt::NoModifier);
    }
}

QWidget *Foco_Teclado()
{
    // While a popup is open Qt sends the keys to it, to its focus widget if it has one, whatever
    // widget of the window below holds the focus.
    if (QWidget *aberta = QApplication::activePopupWidget())
        return aberta->focusWidget() ? aberta->focusWidget() : aberta;
    return QApplication::focusWidget();
}

bool Espera_Lista_Aberta()
{
    return QTest::qWaitFor(
        [] {
            const QWidget *lista = QApplication::activePopupWidget();
            // The handle is tested before the comparison because a popup without a native window
            // would otherwise match a null focus window and end the wait too early.
            return lista && lista->windowHandle() && QGuiApplication::focusWindow() == lista->windowHandle();
        },
        Espera_Maxima_ms);
}

void Tecla_Quando_Ativa(const char *classe, int tecla)
{
    // Call this before the code that opens the dialog: the timer fires inside the dialog's own
    // event loop. The class name is kept as a bare pointer, so it must live until then, as a
    // string literal does.
    QTimer::singleShot(0, qApp, [classe, tecla] {
        const auto ativa = [classe]() -> QWidget * {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && qstrcmp(modal->metaObject()->className(), classe) == 0 && modal->isActiveWindow() ? modal
                                                                                                             : nullptr;
        };
        if (ESPERA_REGISTRADA(ativa())) {
            // Looked up again rather than kept from the wait, whose condition answers just true or
            // false.
            QWidget *modal = ativa();
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key(tecla));
        } else if (QWidget *modal = QApplication::activeModalWidget()) {
            // Closes whichever modal window is up, even one of another class, since its event loop
            // would otherwise keep the code under test from returning.
            modal->close();
        }
    });
}

void Tecla_No_Instante(QWidget *w, QChar c, quint64 quando)
{
    // Qt's codes for letters and digits are those of the upper-case characters: 'a' becomes 65,
    // Qt::Key_A, while the event's text stays 'a'.
    const Qt::Key tecla = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent evento(tipo, tecla, Qt::NoModifier, QString(c));
        evento.setTimestamp(quando);
        // Marked as coming from the window system and passed to notify, because sendEvent would
        // clear the mark.
        QSpontaneKeyEvent::setSpontaneous(&evento);
        QApplication::instance()->notify(w, &evento);
    }
}

void Clique_Pela_Janela(QWidget *w, QPoint ponto, Qt::MouseButton botao)
{
    // QPoint(0, 0) counts as null, so the widget's top left corner cannot be asked for: it means
    // the centre.
    if (ponto.isNull())
        ponto = w->rect().center();
    QWidget *janela = w->window();
    QTest::mouseClick(janela->windowHandle(), botao, {}, w->mapTo(janela, ponto));
}

void Digita_Pela_Janela(QWidget *w, const QString &texto)
{
    for (const QChar c : texto)
        QTest::keyClick(w->window()->windowHandle(), c.toLatin1());
}

void Tecla_Pela_Janela(QWidget *w, int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Backtab)
        modificadores |= Qt::ShiftModifier;
    QTest::keyClick(w->window()->windowHandle(), Qt::Key(tecla), modificadores);
}

namespace {

// A key event of the window system at a time of its own.
void Tecla_No_Instante(QWindow *janela, ulong instante, QEvent::Type tipo, int tecla, const QString &texto,
                       bool repeticao = false)
{
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    // The base keeps the small instants of the callers far from ordinary stamps while preserving
    // the gaps between them: 1000 and 1560 become 1073742824 and 1073743384, still 560 ms apart.
    QWindowSystemInterface::handleKeyEvent<Sync>(janela, (1ul << 30) + instante, tipo, tecla, Qt::NoModifier, texto,
                                                 repeticao);
}

}

void Tecla_Pela_Janela_No_Instante(QWidget *w, int tecla, const QString &texto, WindowSystem::Stamp instante,
                                   Qt::KeyboardModifiers modificadores)
{
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    // Press and release carry the same time, and each is handled before the call returns. The
    // widget is asked for its window again for the release, so it must outlive whatever the press
    // does.
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<Sync>(w->window()->windowHandle(), ulong(instante.ms()), tipo, tecla,
                                                     modificadores, texto);
}

void Evento_Tecla_Pela_Janela(QWidget *w, QEvent::Type tipo, int tecla, const QString &texto,
                              WindowSystem::Stamp instante, bool repeticao, Qt::KeyboardModifiers modificadores)
{
    using Async = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Async>(w->window()->windowHandle(), ulong(instante.ms()), tipo, tecla,
                                                  modificadores, texto, repeticao);
    // The event was just queued; flushing delivers it now, together with anything queued before
    // it, in order.
    QWindowSystemInterface::flushWindowSystemEvents();
}

void Escape_Na_Lista_Aberta(bool segurado)
{
    QWidget *lista = QApplication::activePopupWidget();
    QWidget *sob = lista && lista->parentWidget() ? lista->parentWidget()->window() : nullptr;
    // On failure this ends the helper alone, so callers wrap it in FAZ to end the test as well.
    QVERIFY(lista && sob);
    const QString escape = QStringLiteral("\x1b");
    if (segurado) {
        Tecla_Segurada(lista, sob, Qt::Key_Escape, escape);
        return;
    }
    Tecla_No_Instante(lista->windowHandle(), 1000, QEvent::KeyPress, Qt::Key_Escape, escape);
    Tecla_No_Instante(lista->windowHandle(), 1560, QEvent::KeyRelease, Qt::Key_Escape, escape);
}

void Tecla_Segurada(QWidget *pressionada, QWidget *depois, int tecla, const QString &texto)
{
    QWindow *janela = depois->window()->windowHandle();
    Tecla_No_Instante(pressionada->window()->windowHandle(), 1000, QEvent::KeyPress, tecla, texto);
    // The sequence is a press at 1000, a release and press at 1500 marked as repeats, the same
    // pair at 1530 unmarked, and the final release at 1560. Code that trusts the repeat mark alone
    // would take the pair at 1530 for a fresh keystroke.
    for (const auto &[instante, marcada] : {std::pair<ulong, bool>{1500, true}, {1530, false}}) {
        Tecla_No_Instante(janela, instante, QEvent::KeyRelease, tecla, texto, marcada);
        Tecla_No_Instante(janela, instante, QEvent::KeyPress, tecla, texto, marcada);
    }
    Tecla_No_Instante(janela, 1560, QEvent::KeyRelease, tecla, texto);
}

void Le_De_Uma_Vez(const QList<Entrada_Lida> &entradas)
{
    Le_De_Uma_Vez(entradas, {});
}

void Le_De_Uma_Vez(const QList<Entrada_Lida> &entradas, const std::function<void()> &antes)
{
    using Async = QWindowSystemInterface::AsynchronousDelivery;
    // Each stamped as the window system stamps it, on the test's clock when it set one.
    const auto instante = [] { return ulong(WindowSystem::now().ms()); };
    for (const Entrada_Lida &e : entradas) {
        QWidget *janela = e.w->window();
        QWindow *window = janela->windowHandle();
        if (e.tecla == 0) {
            // The window system reports a click in window and in screen coordinates, so the
            // widget's point is mapped twice. As in Clique_Pela_Janela, a null point means the
            // centre.
            const QPointF ponto = e.w->mapTo(janela, e.ponto.isNull() ? e.w->rect().center() : e.ponto);
            const QPointF global = janela->mapToGlobal(ponto);
            QWindowSystemInterface::handleMouseEvent<Async>(window, instante(), ponto, global, Qt::LeftButton,
                                                            Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<Async>(window, instante(), ponto, global, Qt::NoButton,
                                                            Qt::LeftButton, QEvent::MouseButtonRelease);
            continue;
        }
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<Async>(window, instante(), tipo, e.tecla, e.modificadores, e.texto);
    }
    // Runs while the input is queued and already stamped, so whatever it shows is newer than the
    // keys. It must not turn the event loop, which would deliver them before it is done.
    if (antes)
        antes();
    QWindowSystemInterface::flushWindowSystemEvents();
}

// `instante` is declared before `anterior` and so is set first, from the clock still in force. In
// the opposite order the new clock would be installed before it had a time to give. The lambda
// holds `this`, hence no copies.
Relogio_Teste::Relogio_Teste()
    : instante(WindowSystem::now()), anterior(WindowSystem::setClock([this] { return instante; }))
{
}

Relogio_Teste::~Relogio_Teste()
{
    WindowSystem::setClock(std::move(anterior));
}

// The old interval is read in the initialiser, before the body replaces it. The setting belongs to
// the whole application, not to one list.
Intervalo_Teclado::Intervalo_Teclado(int ms) : anterior(QApplication::keyboardInputInterval())
{
    QApplication::setKeyboardInputInterval(ms);
}

Intervalo_Teclado::~Intervalo_Teclado()
{
    QApplication::setKeyboardInputInterval(anterior);
}

bool Abre_Lista_Com_Clique(QComboBox *lista, QPoint ponto)
{
    const int anterior = QApplication::doubleClickInterval();
    // The interval is widened just around the click, whose press and release are both delivered
    // before the call returns, so the wait below already runs with the normal one.
    QApplication::setDoubleClickInterval(Espera_Maxima_ms);
    Clique_Pela_Janela(lista, ponto);
    QApplication::setDoubleClickInterval(anterior);
    return Espera_Lista_Aberta();
}

void Roda(QWidget *w, int entalhes)
{
    const QPointF centro = QRectF(w->rect()).center();
    // One notch is 120 units in Qt, positive when the wheel turns away from the user. Two notches
    // down give -240, and a count of -1 gives 120, upwards.
    QWheelEvent roda(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120 * entalhes), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent would make it the program's own, which goes to the widget alone.
    QSpontaneKeyEvent::setSpontaneous(&roda);
    QApplication::instance()->notify(w, &roda);
}

void Teclas_Antes_De_Digitar(const std::function<void(const char *nome, int tecla)> &linha)
{
    // The key codes are meant for the `antes` argument of Digita_Apos, where 0 presses nothing
    // first.
    linha("typing at once", 0);
    linha("Num Lock, then the keypad", Qt::Key_NumLock);
    linha("Caps Lock first", Qt::Key_CapsLock);
    linha("AltGr first", Qt::Key_AltGr);
}

QStringList ScriptedResponder::textos() const
{
    QStringList t;
    for (const auto &p : pedidos)
        t << p.texto;
    return t;
}

QString ProgramaTemporario::pastaIntacta()
{
    return qEnvironmentVariable("KOVA_PRISTINE_DIR");
}

ProgramaTemporario::ProgramaTemporario()
    : ProgramaTemporario(QDir::tempPath() + u'/' + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX"))
{
}

ProgramaTemporario::ProgramaTemporario(const QString &modelo) : dir(modelo)
{
    const QDir origem(pastaIntacta());
    for (const QString &nome : {QStringLiteral("KOVA2011.MDB"), QStringLiteral("KOVA2011.mdw"), QStringLiteral("KOVA2011.chm"),
                                DatabaseBuilder::ArquivoModelo})
        QFile::copy(origem.filePath(nome), dir.filePath(nome));
    // QFile::copy carries the permissions over, so copies of read-only originals would be
    // read-only too; the tests need to write to them.
    for (const QString &nome : QDir(dir.path()).entryList(QDir::Files))
        QFile(dir.filePath(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // These are globals of the program, so the last object built decides which folder is in use.
    // The destructor does not put the former values back.
    VarPublica::Pasta_Aplicativo = dir.path();
    VarPublica::Nome_Banco = QStringLiteral("KOVA2011.MDB");
    Banco::Monta_Credenciais_Banco();
}

ProgramaTemporario::~ProgramaTemporario()
{
    // Runs before the member `dir` is destroyed, so the program's connection is closed before the
    // folder and its database are removed.
    Banco::Fecha_Banco_Dados();
}

bool ProgramaTemporario::abre()
{
    return Banco::Conecta(banco());
}

void Teste_Com_Programa::init()
{
    programa = std::make_unique<ProgramaTemporario>();
    QVERIFY(programa->abre());
}

void Teste_Com_Programa::cleanup()
{
    programa.reset();
}

ArquivoBanco::ArquivoBanco(const QString &caminho)
{
    // Qt identifies connections by name, and adding one under a name in use replaces it. The
    // counter gives each object its own, so several files can be open together.
    static int serie = 0;
    nome = QStringLiteral("kova_teste_arquivo_%1").arg(++serie);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setDatabaseName(caminho);
    // The result is not checked here: a failed open shows at the first statement, as a test
    // failure in executa or as an "erro: " row in linhas.
    db.open();
}

// removeDatabase expects no handle or query left on the connection, so the one used for closing
// ends in its own block. Copies taken from db() must be gone before this object is.
ArquivoBanco::~ArquivoBanco()
{
    { QSqlDatabase::database(nome, false).close(); }
    QSqlDatabase::removeDatabase(nome);
}

QSqlDatabase ArquivoBanco::db() const
{
    // The false keeps Qt from reopening the connection if it is closed.
    return QSqlDatabase::database(nome, false);
}

void ArquivoBanco::executa(const QString &sql)
{
    QSqlQuery q(db());
    QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

QList<QStringList> ArquivoBanco::linhas(const QString &sql)
{
    QList<QStringList> r;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return {{QStringLiteral("erro: ") + q.lastError().text()}};
    const int colunas = q.record().count();
    while (q.next()) {
        QStringList l;
        l.reserve(colunas);
        for (int i = 0; i < colunas; ++i) {
            const QVariant v = q.value(i);
            // Keeps NULL apart from an empty text, which toString alone would render alike.
            l << (v.isNull() ? QStringLiteral("\\N") : v.toString());
        }
        r << l;
    }
    return r;
}

namespace {

// A row as its fields "column=value", joined by ';' in the order of those texts. No column name holds '='
// and no two are equal, so that order is the order of "column=" alone: found once a table, not once a row.
QString Linha_Despejada(const QStringList &colunas, const QList<qsizetype> &ordem, const QStringList &valores)
{
    // The counts differ when linhas returned its single "erro: " field for a table of several
    // columns. The row then reads as the first column's name, '=' and the error, so the failure
    // shows up in the dump.
    if (valores.size() != colunas.size()) {
        QStringList campos;
        for (qsizetype i = 0; i < valores.size(); ++i)
            campos << colunas.value(i) + u'=' + valores[i];
        campos.sort();
        return campos.join(u';');
    }
    QString linha;
    for (const qsizetype i : ordem) {
        if (!linha.isEmpty())
            linha += u';';
        linha += colunas[i] + u'=' + valores[i];
    }
    return linha;
}

}

QMap<QString, QStringList> Despeja_Banco(const QString &arquivo)
{
    QMap<QString, QStringList> tabelas;
    ArquivoBanco a(arquivo);
    for (const QString &tabela : Schema::tabelas(a.db())) {
        const QStringList colunas = Schema::colunas(a.db(), tabela);
        QList<qsizetype> ordem(colunas.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        // The '=' matters where one name begins another: "A1=" sorts before "A=" because '1' comes
        // before '=', whereas the bare names sort the other way. With it, the order agrees with
        // sorting the finished fields, as the fallback in Linha_Despejada does.
        std::sort(ordem.begin(), ordem.end(),
                  [&](qsizetype x, qsizetype y) { return colunas[x] + u'=' < colunas[y] + u'='; });
        // Taking the reference creates the entry, so a table without rows still appears, with an
        // empty list, and differs from a missing table.
        QStringList &linhas = tabelas[tabela];
        for (const QStringList &l : a.linhas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabela)))
            linhas << Linha_Despejada(colunas, ordem, l);
    }
    return tabelas;
}

PastaProtegida::PastaProtegida(const QString &pasta) : pasta(pasta)
{
    // The execute bits stay, so the folder can still be entered and its files opened; creating or
    // removing entries needs the write bit taken away here.
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                     | QFile::ReadOther | QFile::ExeOther);
    if (::geteuid() == 0)
        imutavel = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), pasta}) == 0;
    // For an ordinary user the mode is enough. For the superuser the result rests on chattr having
    // exited with 0, which a missing command or a file system without the attribute does not give.
    protegida = ::geteuid() != 0 || imutavel;
}

PastaProtegida::~PastaProtegida()
{
    // The immutable mark must go first, since the mode of an immutable folder cannot be changed.
    // The mode set afterwards is a fixed one for the owner, not the one the folder had.
    if (imutavel)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), pasta});
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool Morre_Em_Transacao(const QString &banco, const QString &cnpj)
{
    const pid_t filho = ::fork();
    if (filho < 0)
        return false;
    if (filho == 0) {
        // The child opens its own connection after the fork, because an SQLite connection must not
        // be carried across one. It leaves through _exit, which skips destructors and exit
        // handlers, so nothing closes the database or rolls the transaction back.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("morre_em_transacao"));
        db.setDatabaseName(banco);
        if (!db.open())
            ::_exit(2);
        QSqlQuery q(db);
        // A cache of a few pages spills the transaction's pages into the file
        // long before it could commit.
        q.exec(QStringLiteral("PRAGMA cache_size = 2"));
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, No_Nome_Empresarial) VALUES (?, ?)"));
        // 400 rows of 2000 characters make about 800,000 characters, far beyond a cache of two
        // pages. No COMMIT follows.
        for (int i = 0; i < 400; ++i) {
            q.addBindValue(cnpj);
            q.addBindValue(QString(2000, QChar(u'a' + i % 26)));
            if (!q.exec())
                ::_exit(3);
        }
        ::_exit(0);
    }
    int estado = 0;
    // Success needs the child to have ended by itself with 0 (2 means the open failed, 3 an
    // insert) and a journal with content to be left beside the database.
    return ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) && WEXITSTATUS(estado) == 0
        && QFileInfo(banco + QStringLiteral("-journal")).size() > 0;
}

namespace {

// Sets each amount column to the expression given for its number, counted over every table in the schema's order.
void Preenche_Colunas_Linhas(int declaracao, const std::function<QString(int coluna)> &valorSql)
{
    // Runs on across tables, so equal positions in two tables get different numbers. Columns of a
    // table skipped below have already taken theirs, which leaves a gap in the numbering.
    int coluna = 0;
    const QSqlDatabase db = Banco::db();
    for (const QString &tabela : Schema::tabelas(db)) {
        const QStringList colunas = Schema::colunas(db, tabela);
        const QStringList tipos = Schema::tipos(db, tabela);
        QStringList atribuicoes;
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas[i].startsWith(u"Linha_") && tipos[i].startsWith(u"DOUBLE"))
                atribuicoes << QStringLiteral("\"%1\" = %2").arg(colunas[i], valorSql(coluna++));
        if (atribuicoes.isEmpty())
            continue;
        QString onde;
        QVariantList valores;
        // A table with the declaration's key is limited to that declaration; one keyed by
        // establishment or company alone has its every row set; one with none of these keys is
        // left untouched.
        if (colunas.contains(u"In_Declaracao")) {
            onde = QStringLiteral("In_Declaracao = ?");
            valores << declaracao;
        } else if (colunas.contains(u"In_Seq_Estabelecimento") || colunas.contains(u"In_Seq_Empresa")) {
            onde = QStringLiteral("1");
        } else {
            continue;
        }
        // The expressions are part of the SQL text and just the declaration is bound, so an
        // expression must hold no '?' of its own. Passing the texts to a single arg call keeps a
        // '%' inside them from being read as a place marker.
        Banco::Executa(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(tabela, atribuicoes.join(u','), onde),
                       valores);
    }
}

}

void Preenche_Linhas_Fichas(int declaracao, const QString &valorSql)
{
    Preenche_Colunas_Linhas(declaracao, [&valorSql](int) { return valorSql; });
}

// The row's and the column's numbers, apart in the sum, through one step of a multiplicative generator modulo
// 2^31 - 1: the amounts of a column, and those of a row, scatter over the range.
void Preenche_Linhas_Fichas_Variadas(int declaracao, qint64 limite)
{
    Preenche_Colunas_Linhas(declaracao, [limite](int coluna) {
        // With limite 1000000, row 1 of column 0 gives 7919 * 48271 = 382258049, whose remainder
        // 258049 becomes 2580.49; the same row of column 1 gives 6643.14. Dividing by 100.0 keeps
        // the cents, and limite must be above zero because SQLite yields NULL for a remainder by
        // 0.
        return QStringLiteral("((rowid * 7919 + %1) * 48271 % 2147483647 % %2) / 100.0")
            .arg(QString::number(qint64(coluna) * 104729), QString::number(limite));
    });
}

bool Le_Pergunta(const QWidget *pergunta)
{
    return QTest::qWaitFor(
        [pergunta] {
            // Looked up afresh at each turn; a dialog without such an object counts as ready at
            // once. Under a Relogio_Teste the time asked about stands still during the wait, so a
            // test that needs it to pass must advance the clock first.
            const HeldKeys::Closing *run = HeldKeys::Closing::of(pergunta);
            return !run || run->takesFrom(WindowSystem::now());
        },
        Espera_Maxima_ms);
}
