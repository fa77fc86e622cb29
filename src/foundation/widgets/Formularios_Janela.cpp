#include "Formularios_Janela.h"
#include "platform/HeldKeys.h"

#include "foundation/Cadeia.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "platform/FieldEntry.h"
#include "platform/KeyCodes.h"
#include "platform/RecordSourceModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace Formularios {

void Aparencia_Ficha(QWidget *formulario)
{
    formulario->setAutoFillBackground(true);
    QPalette cinza = formulario->palette();
    cinza.setColor(QPalette::Window, QColor(192, 192, 192));
    formulario->setPalette(cinza);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    formulario->setFont(fonte);
}

QLabel *Cria_Titulo_Ficha(QWidget *formulario)
{
    auto *titulo = new QLabel(formulario);
    titulo->setObjectName(QStringLiteral("lblCaption"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(9.75);
    fonte.setBold(true);
    titulo->setFont(fonte);
    titulo->setWordWrap(true);
    return titulo;
}

QColor Cor_Qt(long corBGR)
{
    return QColor(int(corBGR & 0xFF), int((corBGR >> 8) & 0xFF), int((corBGR >> 16) & 0xFF));
}

bool Controle_Proprio(const QWidget *formulario, const QObject *objeto)
{
    const auto *w = qobject_cast<const QWidget *>(objeto);
    // isAncestorOf stops at a window: a popup's widgets are not the form's.
    return formulario && w && (w == formulario || formulario->isAncestorOf(w));
}

bool Foco_Emprestado(const QWidget *agora)
{
    return qobject_cast<const QMenuBar *>(agora);
}

bool Enter_No_Dialogo(QWidget *foco, const QKeyEvent *evento, QPushButton *semBotao, bool daFoco)
{
    if (!KeyCodes::enterKey(evento->key()))
        return false;
    auto *botao = qobject_cast<QPushButton *>(foco);
    const bool focado = botao;
    if (!focado)
        botao = semBotao;
    if (!botao || !botao->isEnabled() || !botao->isVisible()
        || !KeyCodes::plainEnter(evento->key(), evento->modifiers()))
        return true;
    if (!focado && daFoco)
        botao->setFocus(Qt::OtherFocusReason);
    botao->click();
    return true;
}

QPushButton *Botao_Padrao(const QWidget *dialogo)
{
    for (QPushButton *botao : dialogo->findChildren<QPushButton *>())
        if (botao->isDefault() && botao->isVisibleTo(dialogo) && botao->window() == dialogo)
            return botao;
    return nullptr;
}

namespace {

// What the foundation keeps with a widget for as long as it lives (the typing
// noted on a grid, the place handed to a form, the width a grid's columns
// need): one object of its own type among the widget's children, found by
// that type.
template <typename Estado>
Estado *Estado_De(const QObject *widget)
{
    for (QObject *filho : widget->children())
        if (auto *estado = dynamic_cast<Estado *>(filho))
            return estado;
    return nullptr;
}

bool Pode_Tomar_Foco(const QWidget *campo, const QWidget *formulario)
{
    return campo->focusPolicy() != Qt::NoFocus && campo->isEnabled() && campo->isVisibleTo(formulario);
}

// The form's first field, as Tab from the form reaches it.
QWidget *Primeiro_Campo(QWidget *formulario)
{
    for (QWidget *w = formulario->nextInFocusChain(); w && w != formulario; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && formulario->isAncestorOf(w) && Pode_Tomar_Foco(w, formulario))
            return w;
    return nullptr;
}

}

void Foca_Campo_Formulario(QWidget *formulario, bool recemAberto)
{
    if (!formulario)
        return;
    // A form just shown places it itself, or takes the user's place handed
    // to it: a line sheet gives its first cell the focus once laid out, and
    // the user's place there too, its own way (Toma_Lugar_Dado).
    if (recemAberto) {
        if (dynamic_cast<Lugar_Proprio *>(formulario))
            formulario->setFocus(Qt::OtherFocusReason);
        else
            Coloca_Foco(formulario, [formulario] { formulario->setFocus(Qt::OtherFocusReason); });
        return;
    }
    QWidget *campo = formulario->focusWidget();
    // A form whose focus is still on itself places it itself.
    if (campo == formulario) {
        formulario->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The control that had it is gone (a cell editor deleted).
    if (!campo || !formulario->isAncestorOf(campo))
        campo = formulario;
    while (campo != formulario && !Pode_Tomar_Foco(campo, formulario))
        campo = campo->parentWidget();
    if (campo == formulario)
        campo = Primeiro_Campo(formulario);
    (campo ? campo : formulario)->setFocus(Qt::OtherFocusReason);
    // Back where the user left it, a cell whose typing was ended by leaving
    // it goes on being typed.
    if (auto *grade = qobject_cast<QAbstractItemView *>(campo))
        Retoma_Digitacao(grade);
}

namespace {

bool Mesmo_Passo(const QWidget *w, const Lugar_Formulario::Passo &passo)
{
    return w->objectName() == passo.nome && QLatin1String(w->metaObject()->className()) == passo.classe;
}

QList<QWidget *> Filhos(const QWidget *pai)
{
    return pai->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// The steps from the form down to the control.
QList<Lugar_Formulario::Passo> Caminho(const QWidget *controle, const QWidget *formulario)
{
    QList<Lugar_Formulario::Passo> caminho;
    for (const QWidget *w = controle; w != formulario; w = w->parentWidget()) {
        Lugar_Formulario::Passo passo{QLatin1String(w->metaObject()->className()), w->objectName(), 0};
        for (const QWidget *irmao : Filhos(w->parentWidget())) {
            if (irmao == w)
                break;
            if (Mesmo_Passo(irmao, passo))
                ++passo.ordem;
        }
        caminho.prepend(passo);
    }
    return caminho;
}

// The control the steps lead to, as far as they match.
QWidget *Segue(QWidget *formulario, const QList<Lugar_Formulario::Passo> &caminho, bool *inteiro = nullptr)
{
    QWidget *campo = formulario;
    qsizetype seguidos = 0;
    for (const Lugar_Formulario::Passo &passo : caminho) {
        QWidget *proximo = nullptr;
        int ordem = 0;
        for (QWidget *filho : Filhos(campo))
            if (Mesmo_Passo(filho, passo) && ordem++ == passo.ordem) {
                proximo = filho;
                break;
            }
        if (!proximo)
            break;
        campo = proximo;
        ++seguidos;
    }
    if (inteiro)
        *inteiro = seguidos == caminho.size();
    return campo;
}

// The text field of a control: a line edit, or an editable list's.
QLineEdit *Texto_Do_Campo(QWidget *campo)
{
    if (auto *linha = qobject_cast<QLineEdit *>(campo))
        return linha;
    if (auto *lista = qobject_cast<QComboBox *>(campo))
        return lista->lineEdit();
    return nullptr;
}

// The grid the control is in (or is), inside the form.
QAbstractItemView *Grade_Do_Campo(QWidget *campo, const QWidget *formulario)
{
    for (QWidget *w = campo; w && w != formulario; w = w->parentWidget())
        if (auto *grade = qobject_cast<QAbstractItemView *>(w))
            return grade;
    return nullptr;
}

// The form's grid whose current cell is part of the user's place: the one the
// control is in, else the first one shown that takes the focus and has a
// current cell.
const QAbstractItemView *Grade_Do_Lugar(QWidget *campo, const QWidget *formulario)
{
    if (const QAbstractItemView *grade = Grade_Do_Campo(campo, formulario))
        return grade;
    for (const QAbstractItemView *grade : formulario->findChildren<QAbstractItemView *>())
        if (grade->focusPolicy() != Qt::NoFocus && grade->isVisibleTo(formulario) && grade->currentIndex().isValid())
            return grade;
    return nullptr;
}

void Volta_A_Celula(QWidget *formulario, const Lugar_Formulario &lugar, const std::function<void()> &rolada)
{
    bool inteiro = false;
    auto *grade = qobject_cast<QAbstractItemView *>(Segue(formulario, lugar.grade, &inteiro));
    if (!grade || !inteiro || !grade->model() || lugar.linha < 0)
        return;
    const QModelIndex celula = grade->model()->index(Linha_Do_Registro(grade->model(), lugar.registro, lugar.linha), lugar.coluna,
                                                     grade->rootIndex());
    if (!celula.isValid())
        return;
    // The lines and columns in sight as the user left them, before the cell
    // is made current (a grid scrolls only as far as the cell needs).
    grade->verticalScrollBar()->setValue(lugar.rolagemVertical);
    grade->horizontalScrollBar()->setValue(lugar.rolagemHorizontal);
    if (rolada)
        rolada();
    if (celula != grade->currentIndex())
        grade->setCurrentIndex(celula);
}

// The caret and selection as the user left them, the caret kept within the text.
void Poe_Cursor(QLineEdit *texto, int cursor, int inicioSelecao, int tamanhoSelecao)
{
    const int tamanho = int(texto->displayText().size());
    if (tamanhoSelecao > 0 && inicioSelecao + tamanhoSelecao <= tamanho) {
        if (cursor == inicioSelecao)
            texto->setSelection(inicioSelecao + tamanhoSelecao, -tamanhoSelecao);
        else
            texto->setSelection(inicioSelecao, tamanhoSelecao);
    } else {
        texto->setCursorPosition(std::min(cursor, tamanho));
    }
}

// The field's own entry (a masked field selects its value) gives way to the
// caret and selection the user left.
void Volta_Ao_Cursor(QWidget *campo, const Lugar_Formulario &lugar)
{
    if (QLineEdit *texto = Texto_Do_Campo(campo); texto && lugar.cursor >= 0)
        Poe_Cursor(texto, lugar.cursor, lugar.inicioSelecao, lugar.tamanhoSelecao);
}

// ---- A cell being typed

// The grid's cell editor open now: a line edit shown in its viewport (an
// editor closed is hidden, and deleted later or kept for the next cell).
QLineEdit *Editor_Aberto(const QAbstractItemView *grade)
{
    for (QLineEdit *editor : grade->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (!editor->isHidden())
            return editor;
    return nullptr;
}

// The typing ended on a grid, kept with the grid for the cell its cursor was
// on (the record its row showed, where the rows are records, else the row)
// until the user does something else there: a key or a click in it, the focus
// brought in by a click, Tab or a shortcut. The focus back from another window
// (the window active again) resumes it at once, before the keys typed
// meanwhile reach the grid.
class Nota_Digitacao : public QObject
{
public:
    Nota_Digitacao(QAbstractItemView *grade, const Digitacao &digitacao, const QModelIndex &celula)
        : QObject(grade), digitacao(digitacao), linha(celula.row()), coluna(celula.column()),
          registro(celula.data(RecordKeyRole)), m_grade(grade)
    {
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
        // A new row being typed is written as the typing ends and the list
        // is then read again in its order: the note names the record the
        // row became before the rows move.
        connect(grade->model(), &QAbstractItemModel::modelAboutToBeReset, this, &Nota_Digitacao::Nomeia_Registro);
        connect(grade->model(), &QAbstractItemModel::layoutAboutToBeChanged, this, &Nota_Digitacao::Nomeia_Registro);
    }

    const Digitacao digitacao;
    const int linha, coluna;

    // Whether the cell is the one noted (its row written, or sorted, since).
    bool celula(const QModelIndex &atual) const
    {
        if (atual.column() != coluna)
            return false;
        return registro.isNull() ? atual.row() == linha : atual.data(RecordKeyRole) == registro;
    }

    // The record of the noted row, once it is one.
    void Nomeia_Registro()
    {
        if (registro.isNull() && m_grade->model())
            registro = m_grade->model()->index(linha, coluna, m_grade->rootIndex()).data(RecordKeyRole);
    }

    // Gone from the grid at once; deleted once the event under way is over.
    void descarta()
    {
        setParent(nullptr);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (objeto == m_grade)
                focoEntra(static_cast<QFocusEvent *>(evento)->reason());
            break;
        case QEvent::KeyPress:
            if (objeto == m_grade && parent() && !m_grade->isActiveWindow())
                return continuaDigitacao(static_cast<QKeyEvent *>(evento));
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (parent())
                descarta();
            break;
        default: break;
        }
        return false;
    }

private:
    // A key that reaches the grid before its window is active again was typed
    // as the window over it closed (the help window, read once it is hidden):
    // it goes on with the cell's typing, as a key typed once the focus is back.
    bool continuaDigitacao(QKeyEvent *tecla)
    {
        if (!Retoma_Digitacao(m_grade))
            return false;
        QLineEdit *editor = Editor_Aberto(m_grade);
        if (!editor)
            return false;
        QCoreApplication::sendEvent(editor, tecla);
        return true;
    }

    void focoEntra(Qt::FocusReason motivo)
    {
        if (!parent())
            return;
        if (motivo == Qt::ActiveWindowFocusReason)
            Retoma_Digitacao(m_grade);
        else if (motivo == Qt::MouseFocusReason || motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason
                 || motivo == Qt::ShortcutFocusReason)
            descarta();
    }

    QVariant registro;
    QAbstractItemView *const m_grade;
};

Nota_Digitacao *Nota_Da_Grade(const QAbstractItemView *grade)
{
    return grade ? Estado_De<Nota_Digitacao>(grade) : nullptr;
}

// The typing noted on the grid for its current cell, if any.
std::optional<Digitacao> Digitacao_Da_Grade(const QAbstractItemView *grade)
{
    const Nota_Digitacao *nota = Nota_Da_Grade(grade);
    if (!nota || !nota->celula(grade->currentIndex()))
        return std::nullopt;
    return nota->digitacao;
}

// The form's grid whose typing was ended and noted, if any.
QAbstractItemView *Grade_Digitada(const QWidget *formulario)
{
    for (QAbstractItemView *grade : formulario->findChildren<QAbstractItemView *>())
        if (Nota_Da_Grade(grade))
            return grade;
    return nullptr;
}

void Descarta_Digitacao(const QAbstractItemView *grade)
{
    if (Nota_Digitacao *nota = Nota_Da_Grade(grade))
        nota->descarta();
}

// The cell the place was typing in open again as it was typed; the note the
// grid kept of it is spent.
void Volta_A_Digitacao(QWidget *formulario, const Lugar_Formulario &lugar)
{
    bool inteiro = false;
    auto *grade = qobject_cast<QAbstractItemView *>(Segue(formulario, lugar.grade, &inteiro));
    if (!grade || !inteiro)
        return;
    Descarta_Digitacao(grade);
    if (lugar.digitacao)
        Retoma_Digitacao(grade, *lugar.digitacao);
}

// The place handed to a form and not yet given back, and the place given
// back as its opening began, while that opening lasts.
class Lugar_Entregue : public QObject
{
public:
    using QObject::QObject;
    std::optional<Lugar_Formulario> dado, devolvido;
};

// The record a grid's current row shows.
QVariant Registro_Da_Celula(const QAbstractItemView *grade)
{
    return grade->currentIndex().data(RecordKeyRole);
}

// The place of a command under way, for the sheet's form made again.
struct Lugar_Pendente
{
    Chave_Lugar chave;
    Lugar_Formulario lugar;
};
std::optional<Lugar_Pendente> pendente;

// The place given back at once to the form the command left open. A form
// the user was not in is left as it is, unless it has a first place of its
// own (a sheet built again).
void Devolve_Lugar(QWidget *formulario, const Lugar_Formulario &lugar)
{
    if (auto *proprio = dynamic_cast<Lugar_Proprio *>(formulario)) {
        proprio->Volta_Ao_Lugar_Proprio(lugar);
        return;
    }
    if (!lugar.vazio() && !Volta_Ao_Lugar(formulario, lugar))
        Foca_Campo_Formulario(formulario);
}

}

int Linha_Do_Registro(const QAbstractItemModel *modelo, const QVariant &registro, int linha)
{
    if (!modelo || registro.isNull())
        return linha;
    const int linhas = modelo->rowCount();
    for (int l = 0; l < linhas; ++l)
        if (modelo->index(l, 0).data(RecordKeyRole) == registro)
            return l;
    return linhas > 0 ? 0 : -1;
}

void Encerra_Digitacao(QAbstractItemView *grade, const std::function<void()> &encerra)
{
    const QPointer<QLineEdit> editor = grade ? Editor_Aberto(grade) : nullptr;
    if (!editor) {
        encerra();
        return;
    }
    const QPointer<QAbstractItemView> vista = grade;
    Digitacao digitacao;
    digitacao.texto = editor->text();
    digitacao.cursor = editor->cursorPosition();
    if (editor->hasSelectedText()) {
        digitacao.inicioSelecao = editor->selectionStart();
        digitacao.tamanhoSelecao = int(editor->selectedText().size());
    }
    encerra();
    if (!vista || (editor && !editor->isHidden()))
        return;
    const QModelIndex celula = vista->currentIndex();
    if (!celula.isValid())
        return;
    digitacao.figura = celula.data(Qt::DisplayRole).toString();
    Descarta_Digitacao(vista);
    new Nota_Digitacao(vista, digitacao, celula);
}

bool Retoma_Digitacao(QAbstractItemView *grade, const Digitacao &digitacao)
{
    const QModelIndex celula = grade->currentIndex();
    if (!celula.isValid() || Editor_Aberto(grade) || celula.data(Qt::DisplayRole).toString() != digitacao.figura)
        return false;
    grade->edit(celula);
    QLineEdit *editor = Editor_Aberto(grade);
    if (!editor)
        return false;
    editor->setText(digitacao.texto);
    Poe_Cursor(editor, digitacao.cursor, digitacao.inicioSelecao, digitacao.tamanhoSelecao);
    return true;
}

bool Retoma_Digitacao(QAbstractItemView *grade)
{
    const std::optional<Digitacao> digitacao = Digitacao_Da_Grade(grade);
    Descarta_Digitacao(grade);
    return digitacao && Retoma_Digitacao(grade, *digitacao);
}

Lugar_Formulario Lugar_Foco(const QWidget *formulario)
{
    Lugar_Formulario lugar;
    QWidget *campo = formulario ? formulario->focusWidget() : nullptr;
    // A cell editor closed as the focus left for the menu bar took the form's
    // focus with it: the user is still in its grid.
    if (!campo && formulario)
        campo = Grade_Digitada(formulario);
    if (!campo || campo == formulario || !formulario->isAncestorOf(campo))
        return lugar;
    lugar.caminho = Caminho(campo, formulario);
    if (const QLineEdit *texto = Texto_Do_Campo(campo)) {
        lugar.cursor = texto->cursorPosition();
        if (texto->hasSelectedText()) {
            lugar.inicioSelecao = texto->selectionStart();
            lugar.tamanhoSelecao = int(texto->selectedText().size());
        }
    }
    if (const QAbstractItemView *grade = Grade_Do_Lugar(campo, formulario); grade && grade->currentIndex().isValid()) {
        lugar.grade = Caminho(grade, formulario);
        lugar.linha = grade->currentIndex().row();
        lugar.coluna = grade->currentIndex().column();
        lugar.registro = Registro_Da_Celula(grade);
        lugar.rolagemVertical = grade->verticalScrollBar()->value();
        lugar.rolagemHorizontal = grade->horizontalScrollBar()->value();
        lugar.digitacao = Digitacao_Da_Grade(grade);
    }
    return lugar;
}

bool Volta_Ao_Lugar(QWidget *formulario, const Lugar_Formulario &lugar, const std::function<void()> &rolada)
{
    if (!formulario || lugar.vazio())
        return false;
    QWidget *campo = Segue(formulario, lugar.caminho);
    while (campo != formulario && !Pode_Tomar_Foco(campo, formulario))
        campo = campo->parentWidget();
    if (campo == formulario)
        return false;
    Volta_A_Celula(formulario, lugar, rolada);
    campo->setFocus(Qt::OtherFocusReason);
    Volta_Ao_Cursor(campo, lugar);
    Volta_A_Digitacao(formulario, lugar);
    return true;
}

void Da_Lugar(QWidget *formulario, const Lugar_Formulario &lugar)
{
    if (!formulario || lugar.vazio())
        return;
    Lugar_Entregue *entregue = Estado_De<Lugar_Entregue>(formulario);
    if (!entregue)
        entregue = new Lugar_Entregue(formulario);
    entregue->devolvido.reset();
    entregue->dado = lugar;
}

bool Coloca_Foco(QWidget *formulario, const std::function<void()> &propria)
{
    if (!formulario)
        return false;
    Lugar_Entregue *entregue = Estado_De<Lugar_Entregue>(formulario);
    if (entregue && entregue->devolvido)
        return true;
    const std::optional<Lugar_Formulario> dado = entregue ? std::exchange(entregue->dado, std::nullopt) : std::nullopt;
    if (dado && Volta_Ao_Lugar(formulario, *dado)) {
        // The later moments of this opening are under way: a placement the
        // form queued as it showed (once laid out) waits among the pending
        // events, and the mark goes after them.
        entregue->devolvido = dado;
        QTimer::singleShot(0, entregue, [formulario, entregue] {
            const Lugar_Formulario lugar = *std::exchange(entregue->devolvido, std::nullopt);
            // A cell given back being typed that the opening closed (the
            // form's window shown maximized hides it and shows it again, the
            // focus passing on meanwhile) goes on being typed.
            if (auto *grade = qobject_cast<QAbstractItemView *>(Segue(formulario, lugar.grade)); grade && lugar.digitacao)
                Retoma_Digitacao(grade);
        });
        return true;
    }
    if (propria)
        propria();
    return false;
}

std::optional<Lugar_Formulario> Toma_Lugar_Dado(QWidget *formulario)
{
    Lugar_Entregue *entregue = formulario ? Estado_De<Lugar_Entregue>(formulario) : nullptr;
    return entregue ? std::exchange(entregue->dado, std::nullopt) : std::nullopt;
}

void Comando_No_Lugar(const std::function<QWidget *()> &aberto, const std::function<void()> &encerra,
                      const std::function<void()> &comando, const Chave_Lugar &chave)
{
    const QPointer<QWidget> antes = aberto();
    // The keys typed while the command runs over the window, that no window
    // of its takes, go on to the user's place once it is given back.
    QWidget *janela = antes ? antes->window() : QApplication::activeWindow();
    HeldKeys::Job trabalho(janela, HeldKeys::Job::Then::PassedOn);
    Lugar_Formulario lugar = Lugar_Foco(antes);
    if (encerra)
        encerra();
    if (antes && !lugar.grade.isEmpty())
        if (const auto *grade = qobject_cast<const QAbstractItemView *>(Segue(antes, lugar.grade))) {
            // A new row being typed is a record once written, where the cursor stays.
            if (lugar.registro.isNull())
                lugar.registro = Registro_Da_Celula(grade);
            // What the cell being typed held, as the typing ended to store it.
            if (!lugar.digitacao)
                lugar.digitacao = Digitacao_Da_Grade(grade);
        }
    {
        // A command run by another keeps the outer one's place; a command
        // that fails leaves none for a later opening.
        const std::optional<Lugar_Pendente> externo = pendente;
        const auto restaura = qScopeGuard([&externo] { pendente = externo; });
        if (!externo && !lugar.vazio() && !chave.vazia())
            pendente = Lugar_Pendente{chave, lugar};
        comando();
    }
    if (QWidget *depois = aberto(); depois && depois == antes)
        Devolve_Lugar(depois, lugar);
}

void Da_Lugar_Pendente(QWidget *formulario, const Chave_Lugar &chave)
{
    if (!pendente || pendente->chave != chave)
        return;
    Da_Lugar(formulario, std::exchange(pendente, std::nullopt)->lugar);
}

QWidget *Legendado(const QString &legenda, QWidget *campo, QWidget *pai)
{
    auto *caixa = new QWidget(pai);
    auto *coluna = new QVBoxLayout(caixa);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(1);
    auto *rotulo = new QLabel(legenda, caixa);
    rotulo->setTextFormat(Qt::PlainText);
    coluna->addWidget(rotulo);
    coluna->addWidget(campo);
    return caixa;
}

void Colore_Campos_Estado(QWidget *formulario, const QString &modo, int grupo, int tipoCor)
{
    if (!formulario)
        return;
    for (QWidget *campo : formulario->findChildren<QWidget *>()) {
        const QString tag = campo->property("Tag").toString();
        if (tag.isEmpty())
            continue;
        const auto cor = Obtem_Cor_Tag_Grupo(tag, modo, grupo, tipoCor);
        if (!cor)
            continue;
        QPalette paleta = campo->palette();
        paleta.setColor(QPalette::Base, Cor_Qt(*cor));
        // A closed combo box shows its face, not its list.
        if (qobject_cast<QComboBox *>(campo))
            paleta.setColor(QPalette::Button, Cor_Qt(*cor));
        campo->setPalette(paleta);
    }
}

void Trava_Campo(QWidget *campo, bool travado)
{
    if (!campo)
        return;
    campo->setEnabled(!travado);
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, Cor_Qt(travado ? Cor_Cinza : Cor_Branca));
    if (qobject_cast<QComboBox *>(campo))
        paleta.setColor(QPalette::Button, Cor_Qt(travado ? Cor_Cinza : Cor_Branca));
    // Locked, the value reads as a typed one; given back, the field greys its
    // text again when its panel is switched off, as every other field does.
    const QPalette normal = campo->parentWidget() ? campo->parentWidget()->palette() : QApplication::palette(campo);
    paleta.setColor(QPalette::Disabled, QPalette::Text,
                    travado ? paleta.color(QPalette::Active, QPalette::Text)
                            : normal.color(QPalette::Disabled, QPalette::Text));
    campo->setPalette(paleta);
}

void Aplica_Mascara_CNPJ_CPF(const QString &numero, QLineEdit *campo)
{
    const auto mascara = Obtem_Mascara_CNPJ_CPF(numero);
    if (!campo || !mascara)
        return;
    campo->setInputMask(Mascara::mascaraEntradaQt(mascara->mascara));
    Ajusta_Largura_Mascara(campo);
    campo->setText(mascara->valor);
}

void Ajusta_Largura_Mascara(QLineEdit *campo)
{
    if (!campo || campo->inputMask().isEmpty())
        return;
    const qsizetype lugares = FieldEntry::lugaresMascara(campo->inputMask()).entrada.size();
    const QMargins margens = campo->textMargins();
    // The widest digit in every place, the frame and the line edit's own margins.
    const int texto = campo->fontMetrics().horizontalAdvance(QString(lugares, u'W'));
    campo->setMinimumWidth(texto + margens.left() + margens.right() + 2 * campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
}

QString Valor_Campo(const QLineEdit *campo)
{
    if (!campo)
        return QString();
    const QString mascara = campo->inputMask();
    if (mascara.isEmpty())
        return campo->text();
    const FieldEntry::Lugares_Mascara lugares = FieldEntry::lugaresMascara(mascara);
    const QString exibido = campo->displayText();
    QString valor;
    for (qsizetype i = 0; i < exibido.size() && i < lugares.entrada.size(); ++i)
        if (lugares.entrada[i])
            valor += exibido[i] == lugares.branco ? QChar(u' ') : exibido[i];
    return Cadeia::Apara(valor);
}

void Preenche_Identificacao_Declaracao(QWidget *dialogo, const QSqlRecord &linha)
{
    if (!dialogo)
        return;
    const Identificacao_Declaracao id = Obtem_Identificacao_Declaracao(linha);
    const std::pair<const char *, QString> rotulos[] = {
        {"lblNome", id.nome}, {"lblCGC", id.cnpj}, {"lblAnoCalendario", id.ano}, {"lblTipo", id.tipo}};
    for (const auto &[nome, texto] : rotulos) {
        if (QLabel *rotulo = dialogo->findChild<QLabel *>(QLatin1String(nome))) {
            rotulo->setText(texto);
            rotulo->update();
        }
    }
}

int Margem_Legenda(const QTableView *grade)
{
    return 2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grade->horizontalHeader()) + 2;
}

QSize Legenda_Quebrada(const QTableView *grade, const QString &legenda, int largura)
{
    const QFontMetrics medida(grade->horizontalHeader()->font());
    return medida
        .boundingRect(QRect(0, 0, std::max(1, largura - Margem_Legenda(grade)), 10000),
                      int(Qt::TextWordWrap | Qt::AlignCenter), legenda)
        .size();
}

int Largura_Palavra_Legenda(const QTableView *grade, const QString &legenda)
{
    const QFontMetrics medida(grade->horizontalHeader()->font());
    int palavra = 0;
    for (const QString &p : legenda.split(u' ', Qt::SkipEmptyParts))
        palavra = std::max(palavra, medida.horizontalAdvance(p));
    return palavra + Margem_Legenda(grade);
}

Coluna_Encaixe Encaixe_Coluna(const QTableView *grade, int largura, int palavra, bool texto)
{
    if (!texto)
        return {largura, largura, largura};
    const int piso = std::max(palavra, 12 * QFontMetrics(grade->font()).averageCharWidth());
    return {largura, std::min(largura, piso), std::min(largura, palavra)};
}

QList<int> Encaixa_Larguras(const QList<Coluna_Encaixe> &colunas, int vista)
{
    // The widths with the yielding columns at most `limite` wide, within their floors.
    const auto larguras = [&colunas](bool minimos, int limite) {
        QList<int> l;
        int soma = 0;
        for (const Coluna_Encaixe &c : colunas) {
            l << std::clamp(limite, minimos ? c.pisoMinimo : c.piso, c.largura);
            soma += l.last();
        }
        return std::pair(l, soma);
    };
    const bool minimos = larguras(false, 0).second > vista;
    int teto = 0;
    for (const Coluna_Encaixe &c : colunas)
        teto = std::max(teto, c.largura);
    // The widest limit that lets all fit.
    if (larguras(minimos, teto).second > vista) {
        int baixo = 0;
        while (baixo < teto) {
            const int meio = (baixo + teto + 1) / 2;
            if (larguras(minimos, meio).second <= vista)
                baixo = meio;
            else
                teto = meio - 1;
        }
    }
    return larguras(minimos, teto).first;
}

void Ajusta_Altura_Cabecalho(QTableView *grade, int minima)
{
    QHeaderView *cabecalho = grade->horizontalHeader();
    int altura = minima;
    for (int i = 0; i < grade->model()->columnCount(); ++i) {
        if (grade->isColumnHidden(i))
            continue;
        const QString legenda = grade->model()->headerData(i, Qt::Horizontal).toString();
        altura = std::max(altura, Legenda_Quebrada(grade, legenda, grade->columnWidth(i)).height());
    }
    cabecalho->setFixedHeight(altura + 8);
    // The grid's least height holds the header.
    grade->updateGeometry();
}

namespace {
// The width a grid's columns need, kept with the grid.
class Necessidade_Colunas : public QObject
{
public:
    Necessidade_Colunas(QAbstractItemView *grade, int largura) : QObject(grade), largura(largura) {}
    int largura;
};

Necessidade_Colunas *Necessidade_De(const QAbstractItemView *grade)
{
    return Estado_De<Necessidade_Colunas>(grade);
}
}

void Define_Largura_Colunas(QAbstractItemView *grade, const QList<Coluna_Encaixe> &colunas)
{
    int largura = 2 * grade->frameWidth() + grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    for (const Coluna_Encaixe &c : colunas)
        largura += c.pisoMinimo;
    if (Necessidade_Colunas *necessidade = Necessidade_De(grade))
        necessidade->largura = largura;
    else
        new Necessidade_Colunas(grade, largura);
}

std::optional<int> Largura_Colunas(const QAbstractItemView *grade)
{
    const Necessidade_Colunas *necessidade = grade ? Necessidade_De(grade) : nullptr;
    return necessidade ? std::optional<int>(necessidade->largura) : std::nullopt;
}

int Largura_Necessaria(const QWidget *formulario)
{
    if (!formulario)
        return 0;
    int largura = formulario->minimumSizeHint().expandedTo(formulario->minimumSize()).width();
    for (const QAbstractItemView *grade : formulario->findChildren<QAbstractItemView *>()) {
        const std::optional<int> colunas = Largura_Colunas(grade);
        if (!colunas || !grade->isVisibleTo(formulario))
            continue;
        // The least the form's layout gives the grid, as it measures it.
        const int minima = grade->minimumWidth() > 0 ? grade->minimumWidth() : grade->minimumSizeHint().width();
        largura += std::max(0, *colunas - minima);
    }
    return largura;
}

void Linhas_Com_Texto_Inteiro(QTableView *grade)
{
    grade->setWordWrap(true);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Tied to the rows' header, which goes before a model the grid owns: a
    // model emptied as the grid is destroyed measures nothing.
    if (const QAbstractItemModel *modelo = grade->model()) {
        QObject::connect(modelo, &QAbstractItemModel::rowsInserted, grade->verticalHeader(),
                         [grade](const QModelIndex &, int primeira, int ultima) {
                             for (int r = primeira; r <= ultima; ++r)
                                 grade->resizeRowToContents(r);
                         });
        QObject::connect(modelo, &QAbstractItemModel::modelReset, grade->verticalHeader(),
                         [grade] { grade->resizeRowsToContents(); });
    }
    auto *medir = new QTimer(grade);
    medir->setSingleShot(true);
    medir->setInterval(0);
    QObject::connect(medir, &QTimer::timeout, grade, &QTableView::resizeRowsToContents);
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionResized, medir, qOverload<>(&QTimer::start));
    grade->resizeRowsToContents();
}

void Grade_Somente_Leitura(QAbstractItemView *grade)
{
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(false);
}

void Ajusta_Colunas_Declaracoes(QTableView *grade)
{
    // The widths in twips of the lists' first layout, 15 twips a pixel.
    static constexpr std::array<double, 6> Larguras = {1635.024, 2654.929, 1049.953, 1365.165, 2234.835, 900.2835};
    if (!grade)
        return;
    // Never narrower than what a column shows, so that a CNPJ or a name is
    // never cut (two establishments of a company differ only at its end).
    const QAbstractItemView *vista = grade;
    for (int coluna = 0; coluna < int(Larguras.size()); ++coluna)
        grade->setColumnWidth(coluna, std::max({qRound(Larguras[coluna] / 15.0), vista->sizeHintForColumn(coluna),
                                                grade->horizontalHeader()->sectionSizeHint(coluna)}));
}

void Mostra_Dica_Item_Lista(QAbstractItemView *lista, const QPoint &ponto, int tipoLista)
{
    if (!lista)
        return;
    const QModelIndex indice = lista->indexAt(ponto);
    QString dica;
    if (indice.isValid()) {
        dica = indice.data(Qt::DisplayRole).toString();
        if (tipoLista == 2) {
            const QString caminho = indice.data(QFileSystemModel::FilePathRole).toString();
            if (!caminho.isEmpty())
                dica = caminho;
        }
    }
    lista->setToolTip(dica);
}

}

DelegadoColunasFicha::DelegadoColunasFicha(const QString &tag, QObject *pai, const QSqlQueryModel *tiposEstabelecimento)
    : QStyledItemDelegate(pai), m_tag(tag), m_tipos(tiposEstabelecimento)
{
}

QString DelegadoColunasFicha::texto(const QModelIndex &indice) const
{
    if (m_textoProprio)
        if (const std::optional<QString> proprio = m_textoProprio(indice))
            return *proprio;
    QVariant valor = indice.data(Qt::DisplayRole);
    Formularios::Formata_Coluna_Ficha(m_tag, indice.column(), valor, m_tipos);
    if (m_formatos.contains(indice.column()) && !valor.isNull() && !valor.toString().trimmed().isEmpty())
        return Formularios::Formata_Numero(valor, m_formatos.value(indice.column()));
    return valor.toString();
}

void DelegadoColunasFicha::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->text = texto(indice);
    if (m_formatos.contains(indice.column()) || m_direita.contains(indice.column()))
        opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

bool DelegadoColunasFicha::helpEvent(QHelpEvent *evento, QAbstractItemView *vista, const QStyleOptionViewItem &opcao,
                                     const QModelIndex &indice)
{
    if (!evento || evento->type() != QEvent::ToolTip || !vista || !indice.isValid())
        return QStyledItemDelegate::helpEvent(evento, vista, opcao, indice);
    const QString dica = texto(indice);
    // The room the text needs on one line, against the cell's.
    QStyleOptionViewItem livre = opcao;
    livre.rect = QRect();
    const QSize precisa = sizeHint(livre, indice);
    if (dica.trimmed().isEmpty() || (precisa.width() <= opcao.rect.width() && precisa.height() <= opcao.rect.height()))
        return QStyledItemDelegate::helpEvent(evento, vista, opcao, indice);
    QToolTip::showText(evento->globalPos(), dica, vista->viewport(), opcao.rect);
    return true;
}

void DelegadoColunasDeclaracoes::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    QVariant valor = indice.data(Qt::DisplayRole);
    Formularios::Formata_Coluna_Declaracoes(indice.column(), valor);
    opcao->text = valor.toString();
}
