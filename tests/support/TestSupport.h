#pragma once
#include "platform/MessageService.h"
#include "platform/WindowSystem.h"

#include <QEvent>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QWidget;

// How long a test waits for a condition that the event loop brings about (QTRY_*_WITH_TIMEOUT,
// QTest::qWaitFor): long enough for a machine under any load; a test that passes waits only until it holds.
inline constexpr int Espera_Maxima_ms = 60000;

// A helper's QVERIFY ends the helper only: the test ends with it. Also after code under test that runs a
// dialog's runner or a responder, whose waits record a failure they cannot end the test with (Espera_Registrada).
#define FAZ(chamada)                                                                                                   \
    do {                                                                                                               \
        chamada;                                                                                                       \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Waits, as QTest::qWaitFor, for the condition within the suite's bound, for a wait that cannot end the test
// itself: in a dialog's runner or a responder, called from inside the code under test, or in a helper that
// answers a value. Where the condition never held, the failure is recorded here, naming the wait and its
// place, and the test ends at its next check of QTest::currentTestFailed (FAZ).
bool Espera_Registrada(const std::function<bool()> &condicao, const char *oque, const char *arquivo, int linha);
#define ESPERA_REGISTRADA(condicao) Espera_Registrada([&] { return bool(condicao); }, #condicao, __FILE__, __LINE__)

// Records, as QFAIL does, a failure met where the test cannot end (see Espera_Registrada).
void Registra_Falha(const QString &texto, const char *arquivo, int linha);

// What every test program does as its application object is made (support/Inicio_Teste.cpp), as the program's
// main does: a program with widgets gets the application-wide rules of keys and clicks (InputRules), so that a
// form tested alone behaves as in the program, whichever form a test built before it.
void Inicia_Aplicacao_Teste();

// Runs the event loop until a timer of `ms` started now has fired, and so every timer of the code under
// test that was due before it: a fixed wait can end, on a busy machine, before any of them fired.
bool Espera_Temporizadores(int ms);

// The user moves to another program, as by a click on its window: the window system, having told the program
// all it had to tell before, tells it that none of its windows is active any more. True once the program holds
// itself inactive.
bool Sai_Do_Programa();

// The rows of a test of the activation after a job: the user stayed in the program, or moved to another one
// during the job (the column "saiu"); and what the job's hook does then, recording in `saida` whether the program
// held itself inactive after the move.
void Linhas_Saida_Do_Programa();
void Sai_Se(bool saiu, bool &saida);

// Once a job's window closed at the end of its job: the window it was shown over is active again when the user
// stayed in the program, and no window of the program is when the user moved to another program meanwhile.
void Confere_Ativacao(QWidget *sob, bool saiu);

// Answers the message service in tests: records every request and gives the
// queued answers in order, then the default button's answer.
class ScriptedResponder
{
public:
    ScriptedResponder();
    ~ScriptedResponder();

    void responde(int resposta) { respostas << resposta; }
    QList<MessageService::Pedido> pedidos;
    QStringList textos() const;

private:
    QList<int> respostas;
    MessageService::Responder anterior;
};

// A real message box takes the activation from the window under it, and the
// window manager gives it back only after the code that showed the box went
// on: focus the code gives in between reaches its widget only then, as an
// activation. While this lives, each message activates a window of its own,
// left active after the answer (given by the responder installed before);
// devolveAtivacao closes it and makes the window active again.
class CaixaRetemAtivacao
{
public:
    CaixaRetemAtivacao();
    ~CaixaRetemAtivacao();

    bool devolveAtivacao(QWidget *janela);

private:
    std::unique_ptr<QWidget> caixa;
    MessageService::Responder anterior;
};

// Mending one digit of a filled masked field: the user presses the key in it,
// clicks before the character at `posicao` and types a "9". Returns what went
// wrong, empty when the click placed the caret and the "9" went over the
// first digit at or after it (past the mask's separators), the others kept.
QString Mende_Digito(QLineEdit *campo, int tecla, int posicao);

// Typing after a key that types nothing (0: none), pressed and let go: Num
// Lock before the keypad's digits, Caps Lock, AltGr. After Num Lock the
// digits come from the numeric keypad, as the user types them.
void Digita_Apos(QWidget *campo, int antes, const QString &texto);

// Where a key the user presses now goes: the open list (a popup), else the
// widget that has the focus.
QWidget *Foco_Teclado();

// Waits until a list opened (a popup) is up and has the activation the
// window system gives it. That activation comes through the event queue: one
// handled only after the list closed would take the activation from the form,
// and the keys typed next would find no focus.
bool Espera_Lista_Aberta();

// Presses the key, once the event loop runs, in the modal window of that very
// class (a form's, "QDialog", "QMessageBox": a message box is no "QDialog"
// here) as soon as it is up and active, as the user answers
// a dialog or a message run in its own event loop. One that never becomes
// active is closed, so that the test ends, and the wait's failure recorded.
void Tecla_Quando_Ativa(const char *classe, int tecla);

// A letter, digit or blank pressed and let go at the time given (in ms), as
// the window system stamps and delivers the keys.
void Tecla_No_Instante(QWidget *w, QChar c, quint64 quando);

// Notches of the mouse wheel over the widget (down, or up for a negative
// count), delivered as the window system delivers them: what the widget
// ignores goes on to what lies under it.
void Roda(QWidget *w, int entalhes);

// A click at the widget's point (its centre when none is given), pressed and
// let go through its window as the window system delivers a click: it reaches
// whatever lies there.
void Clique_Pela_Janela(QWidget *w, QPoint ponto = QPoint(), Qt::MouseButton botao = Qt::LeftButton);

// A key pressed and let go in the widget's window at a time of the window
// system's clock (WindowSystem::now's), as it stamps and delivers the keys.
void Tecla_Pela_Janela_No_Instante(QWidget *w, int tecla, const QString &texto, WindowSystem::Stamp instante,
                                   Qt::KeyboardModifiers modificadores = Qt::NoModifier);

// One key event, its press or its release, as the window system sends it to the widget's window at a time of its
// clock, read at once from the program's queue of the window system's events, the way that reaches a window a
// modal window blocks too (Tecla_Pela_Janela_No_Instante's keys are handed to Qt, which drops those); a held
// key's repeat marked as one (Qt marks both the release and the press of an X11 repeat).
void Evento_Tecla_Pela_Janela(QWidget *w, QEvent::Type tipo, int tecla, const QString &texto,
                              WindowSystem::Stamp instante, bool repeticao = false,
                              Qt::KeyboardModifiers modificadores = Qt::NoModifier);

// Keys pressed and let go in the widget's window, which sends them where its
// focus is, as the window system delivers them: each character of the text
// (ASCII), or one key with its modifiers (Qt::Key_Backtab goes with Shift, as
// X11 sends Shift+Tab).
void Digita_Pela_Janela(QWidget *w, const QString &texto);
void Tecla_Pela_Janela(QWidget *w, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

// Escape pressed in the open list (a popup) as the window system delivers it, its shortcut override first; tapped,
// or held: its repeats, as X11 sends them, a release and a press of one time each (one marked a repeat, one not,
// as Qt does not always mark them), reach the window under the list, and so does its release.
void Escape_Na_Lista_Aberta(bool segurado);

// A key held as the window system delivers it, at times of its own that no key typed through Qt's clock shares: its
// press in one widget's window, read there before what follows; then its repeats, as X11 sends them (see above), and
// its release, in the window they then reach.
void Tecla_Segurada(QWidget *pressionada, QWidget *depois, int tecla, const QString &texto);

// What the user does at once, read by the program in one batch, as a busy machine reads it: a key pressed and let
// go (a letter or digit typed as its text), or a click at a point, each in the widget's window, all stamped now on
// the window system's clock. Nothing reaches its window before all are read; then each does in turn, what the
// first does (a window it closes) before the next.
struct Entrada_Lida
{
    QWidget *w;
    int tecla = 0;                 // 0: a click at `ponto`
    QString texto = {};
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    QPoint ponto = {};             // in w
};
void Le_De_Uma_Vez(const QList<Entrada_Lida> &entradas);
// The same, with what the program does before it reads them (a dialog it shows over their window).
void Le_De_Uma_Vez(const QList<Entrada_Lida> &entradas, const std::function<void()> &antes);

// The user reads a question or a notice shown as a modal dialog before typing
// at it: waits until it takes the keys typed now (a question takes none typed
// before it could be read). False when it never does.
bool Le_Pergunta(const QWidget *pergunta);

// While it lives, the window system's clock (WindowSystem::now) is the
// test's own: it stands where it was set until the test advances it, so that
// the times the key rules take (a question built, a work ended) never depend
// on how fast the machine builds or shows a window. It starts at the window
// system's time; the keys the rules compare with it are stamped on it
// (Tecla_Pela_Janela_No_Instante, Le_De_Uma_Vez), not by Qt.
class Relogio_Teste
{
public:
    Relogio_Teste();
    ~Relogio_Teste();
    Relogio_Teste(const Relogio_Teste &) = delete;
    Relogio_Teste &operator=(const Relogio_Teste &) = delete;

    WindowSystem::Stamp agora() const { return instante; }
    void avanca(quint64 ms) { instante = instante + ms; }

private:
    WindowSystem::Stamp instante;
    WindowSystem::Clock anterior;
};

// While it lives, the keyboard interval (the longest pause between two keys
// of one search in a list) is the one given; the interval before is put back
// as it goes.
class Intervalo_Teclado
{
public:
    explicit Intervalo_Teclado(int ms);
    ~Intervalo_Teclado();
    Intervalo_Teclado(const Intervalo_Teclado &) = delete;
    Intervalo_Teclado &operator=(const Intervalo_Teclado &) = delete;

private:
    int anterior;
};

// While it lives, the keyboard interval is the longest wait of a test, so that
// the letters of a name typed into a list are one search however busy the
// machine is between two keys.
class Busca_Sem_Pausa : public Intervalo_Teclado
{
public:
    Busca_Sem_Pausa() : Intervalo_Teclado(Espera_Maxima_ms) {}
};

// Opens the list by a click on it (at its centre, or at the point given), as
// the window system delivers a click, and waits until it is up. An open list
// takes a release over it as a click on its rows once the double-click
// interval has passed since it opened: the click's own release, late on a busy
// machine, would close the list or choose a row. The interval is the longest
// wait of a test while the click is delivered; the interval before is put back.
bool Abre_Lista_Com_Clique(QComboBox *lista, QPoint ponto = QPoint());

// The keys of that kind a refused value must outlive: a table's rows, named.
void Teclas_Antes_De_Digitar(const std::function<void(const char *nome, int tecla)> &linha);

// A program folder of its own for a test: a copy of the pristine delivered
// database, workgroup file and help file, set as the program folder.
class ProgramaTemporario
{
public:
    ProgramaTemporario();
    // In a folder made from the template (a path ending in "XXXXXX").
    explicit ProgramaTemporario(const QString &modelo);
    ~ProgramaTemporario();

    QString pasta() const { return dir.path(); }
    QString banco() const { return dir.path() + QStringLiteral("/KOVA2011.MDB"); }
    // Opens the copy on the program's connection, as the main window's load does.
    bool abre();

    static QString pastaIntacta();

private:
    QTemporaryDir dir;
};

// A connection of the test's own to a database file, apart from the program's.
class ArquivoBanco
{
public:
    explicit ArquivoBanco(const QString &caminho);
    ~ArquivoBanco();
    QSqlDatabase db() const;
    // Runs a statement and fails the test when it fails.
    void executa(const QString &sql);
    // The rows of a query, each value as text ("\N" for NULL); an error gives one row "erro: ...".
    QList<QStringList> linhas(const QString &sql);

private:
    QString nome;
};

// Every table's rows in rowid order, each row its "column=value" pairs sorted by
// column name, so that two databases compare whatever the order of their columns.
QMap<QString, QStringList> Despeja_Banco(const QString &arquivo);

// Sets every amount of the line sheets' rows (their DOUBLE "Linha_" columns) to
// an SQL expression ("1", "(rowid % 7) * 100"): the rows of a declaration, and
// every row of the tables keyed by establishment or company abroad only.
void Preenche_Linhas_Fichas(int declaracao, const QString &valorSql);

// The same amounts each from 0 to (limite - 1) / 100, of their own for each row
// and column, spread over that range as random ones would be, but the same in
// every run: a failure repeats.
void Preenche_Linhas_Fichas_Variadas(int declaracao, qint64 limite);

// A test class whose every test function runs on a program folder of its own,
// opened before the function and removed after it.
class Teste_Com_Programa : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void init();
    void cleanup();
};

// A folder the program cannot write while the object lives: read-only, and
// immutable too when the tests run as the superuser, whom the mode does not
// stop. ok() is false where the mark cannot be set.
class PastaProtegida
{
public:
    explicit PastaProtegida(const QString &pasta);
    ~PastaProtegida();
    bool ok() const { return protegida; }

private:
    QString pasta;
    bool imutavel = false;
    bool protegida = false;
};

// A process that dies inside a transaction once its changes reached the file:
// the database keeps the rows committed before, and a hot journal beside it
// holds what the file had before the cut. The new rows carry the CNPJ given.
bool Morre_Em_Transacao(const QString &banco, const QString &cnpj);
