#include "frmGenericoBound.h"

#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/ChoiceBox.h"
#include "platform/FieldEntry.h"
#include "platform/HelpViewer.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/TC_Rotinas.h"
#include "sheets/model/Config_Fichas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Config_Bound;

namespace {

const char *const Linha_Editor = "linhaBound";
const char *const Coluna_Editor = "colunaBound";

QString Prefixo(const QString &ficha)
{
    return ficha.trimmed().left(2);
}

QModelIndex Indice_Editor(const QAbstractItemModel *modelo, const QWidget *editor)
{
    if (!editor || !editor->property(Linha_Editor).isValid())
        return {};
    return modelo->index(editor->property(Linha_Editor).toInt(), editor->property(Coluna_Editor).toInt());
}

}

// ---------------------------------------------------------------- the editors

Delegado_Bound::Delegado_Bound(Lista_Bound *lista, QAbstractItemView *grade)
    : QStyledItemDelegate(grade), m_lista(lista), m_grade(grade)
{
}

QWidget *Delegado_Bound::createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const
{
    const Coluna_Bound &c = m_lista->Definicao().colunas.at(indice.column());
    QWidget *editor = nullptr;
    if (c.codigo == -2 || c.codigo == -3) {
        // The program's list, so that a name typed whole chooses its row.
        auto *lista = new ChoiceBox(pai);
        lista->setEditable(false);
        for (const auto &[codigo, nome] : m_lista->Lista_Valores(indice.column()))
            lista->addItem(nome, codigo);
        editor = lista;
    } else {
        auto *texto = new QLineEdit(pai);
        texto->setFrame(false);
        if (c.entrada > 0)
            texto->setMaxLength(c.entrada);
        texto->setAlignment(c.alinhamento == Alinhamento::Esquerda ? Qt::AlignLeft
                            : c.alinhamento == Alinhamento::Centro ? Qt::AlignHCenter
                                                                   : Qt::AlignRight);
        // Pasted or dropped text would pass by the key filter.
        texto->setContextMenuPolicy(Qt::NoContextMenu);
        texto->setAcceptDrops(false);
        // A number or a CPF/CNPJ is one value: the click that enters the cell
        // (after a refusal too) selects it whole, as in the fields.
        const Tipo_Celula tipo = Tipo_Da_Mascara(Obtem_Mascara_Coluna(c.codigo, indice.data(Qt::EditRole).toString()));
        FieldEntry::marcaNumerico(texto, tipo == Tipo_Celula::Numerico || tipo == Tipo_Celula::Padrao);
        editor = texto;
    }
    editor->setProperty(Linha_Editor, indice.row());
    editor->setProperty(Coluna_Editor, indice.column());
    VarPublica::Grade_Em_Edicao = -1;
    return editor;
}

void Delegado_Bound::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    const QString valor = indice.data(Qt::EditRole).toString();
    if (auto *lista = qobject_cast<QComboBox *>(editor))
        lista->setCurrentIndex(lista->findData(valor.trimmed()));
    else if (auto *texto = qobject_cast<QLineEdit *>(editor)) {
        // A damaged stored value shows whole, however long.
        texto->setMaxLength(std::max(texto->maxLength(), int(valor.size())));
        texto->setText(valor);
    }
}

void Delegado_Bound::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    modelo->setData(indice, Texto_Editor(editor));
}

QString Delegado_Bound::Texto_Editor(const QWidget *editor)
{
    if (const auto *lista = qobject_cast<const QComboBox *>(editor))
        return lista->currentData().toString();
    if (const auto *texto = qobject_cast<const QLineEdit *>(editor))
        return texto->text();
    return QString();
}

// The typed characters go through the column's key filter; the caret keys
// do not leave a cell being typed, and nothing is copied or pasted.
bool Delegado_Bound::eventFilter(QObject *objeto, QEvent *evento)
{
    // The focus leaving the cell (for another window, a control beside the
    // grid) stores it: what was typed comes back being typed with the focus.
    if (evento->type() == QEvent::FocusOut) {
        if (Formularios::Foco_Emprestado(QApplication::focusWidget()))
            return false;
        bool tratado = false;
        Formularios::Encerra_Digitacao(m_grade, [&] { tratado = QStyledItemDelegate::eventFilter(objeto, evento); });
        return tratado;
    }
    if (evento->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    // Enter on an open cell stores it and moves on, as Tab does and as Enter
    // does with no cell open; Qt's own Enter would store it and stay, so that
    // the next value typed replaced it. A drop-down's open list chooses its
    // highlighted row on Enter, closes, and hands the key on to the cell.
    auto *editor = qobject_cast<QWidget *>(objeto);
    if (editor && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
    }
    auto *texto = qobject_cast<QLineEdit *>(objeto);
    if (!texto)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    // Nothing is copied out of a cell nor pasted into one; the cut keys cut
    // the editor's selection, as in every text field.
    if (FieldEntry::recorta(texto, tecla))
        return QStyledItemDelegate::eventFilter(objeto, evento);
    if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste)
        || (tecla->key() == Qt::Key_Insert && tecla->modifiers() & Qt::ShiftModifier))
        return true;
    if (tecla->key() == Qt::Key_Left && texto->cursorPosition() == 0 && !texto->hasSelectedText())
        return true;
    if (tecla->key() == Qt::Key_Right && texto->cursorPosition() == texto->text().size())
        return true;
    if (tecla->key() == Qt::Key_Escape)
        VarPublica::Grade_Em_Edicao = 0;
    const QString digitado = tecla->text();
    if (digitado.isEmpty() || !digitado.at(0).isPrint() || !texto->property(Coluna_Editor).isValid())
        return QStyledItemDelegate::eventFilter(objeto, evento);

    const int codigo = m_lista->Definicao().colunas.at(texto->property(Coluna_Editor).toInt()).codigo;
    QString atual = texto->text();
    int cursor = texto->cursorPosition();
    if (texto->hasSelectedText()) {
        cursor = texto->selectionStart();
        atual.remove(cursor, texto->selectedText().size());
    }
    const QString aceito = Filtra_Tecla(codigo, atual, cursor, digitado.at(0));
    if (aceito.isEmpty())
        return true;
    if (aceito != digitado.left(1)) {
        texto->insert(aceito);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the grid

Grade_Bound::Grade_Bound(Lista_Bound *lista, QWidget *pai) : QTableView(pai), m_lista(lista)
{
    setObjectName(QStringLiteral("Grid1"));
    setModel(lista);
    setItemDelegate(new Delegado_Bound(lista, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

int Grade_Bound::Codigo(int coluna) const
{
    const auto &colunas = m_lista->Definicao().colunas;
    return coluna >= 0 && coluna < colunas.size() && colunas[coluna].papel == Papel::Dados ? colunas[coluna].codigo
                                                                                          : 0x7fff;
}

// The form bounds the grid at the width of its columns (Monta_Colunas): that
// is the width it asks for, and its place gives it as much of it as it has.
QSize Grade_Bound::sizeHint() const
{
    const QSize base = QTableView::sizeHint();
    return maximumWidth() < QWIDGETSIZE_MAX ? QSize(maximumWidth(), base.height()) : base;
}

QWidget *Grade_Bound::Editor() const
{
    for (QWidget *w : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->property(Linha_Editor).isValid() && w->isVisible())
            return w;
    return nullptr;
}

bool Grade_Bound::Confirma_Editor()
{
    QWidget *editor = Editor();
    if (!editor)
        return true;
    commitData(editor);
    if (m_recusada) {
        m_recusada = false;
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    return true;
}

// A cell is checked only when its text changed (a cell left as it was is
// not checked again); a refused one keeps its editor and its text.
void Grade_Bound::commitData(QWidget *editor)
{
    m_recusada = false;
    const QModelIndex indice = Indice_Editor(m_lista, editor);
    if (!indice.isValid())
        return;
    if (VarPublica::Mensagem_Aberta != 0) {
        m_recusada = true;
        return;
    }
    const QString texto = Delegado_Bound::Texto_Editor(editor);
    if (texto == indice.data(Qt::EditRole).toString() && !m_lista->Falha_Celula())
        return;
    m_recusada = !m_lista->Digita(indice.row(), indice.column(), texto);
}

void Grade_Bound::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_recusada) {
        m_recusada = false;
        const QModelIndex indice = Indice_Editor(m_lista, editor);
        if (indice.isValid() && currentIndex() != indice) {
            m_voltando = true;
            selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
            m_voltando = false;
        }
        // Given back selected: a full cell would drop what is typed next.
        FieldEntry::devolveFoco(editor);
        return;
    }
    VarPublica::Grade_Em_Edicao = 0;
    // Tab moves the cursor on without opening the next cell, as typing does.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex proxima = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                                               Qt::NoModifier);
        if (proxima.isValid())
            setCurrentIndex(proxima);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool Grade_Bound::edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento)
{
    // A cell refused keeps the cursor until it is mended or abandoned.
    if (Editor() && m_lista->Falha_Celula())
        return false;
    const bool aberto = QTableView::edit(indice, gatilho, evento);
    // An editor a double click opens shows its value selected, as one a key
    // opens: typing replaces the value, not the word under the pointer.
    if (aberto && evento && evento->type() == QEvent::MouseButtonDblClick)
        if (auto *texto = qobject_cast<QLineEdit *>(Editor()))
            texto->selectAll();
    return aberto;
}

Lista_Bound::Resultado Grade_Bound::Confirma_Linha()
{
    const Lista_Bound::Resultado r = m_lista->Confirma_Linha();
    if (r == Lista_Bound::Resultado::Gravada || r == Lista_Bound::Resultado::Descartada)
        emit linhaGravada();
    else if (r == Lista_Bound::Resultado::Adiada)
        emit linhaAdiada();
    return r;
}

// Leaving a row writes it; a row that cannot be written keeps the cursor.
void Grade_Bound::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    QTableView::currentChanged(atual, anterior);
    if (m_voltando || !anterior.isValid() || atual.row() == anterior.row()
        || m_lista->Linha_Pendente() != anterior.row())
        return;
    const Lista_Bound::Resultado r = Confirma_Linha();
    if (r == Lista_Bound::Resultado::Recusada || r == Lista_Bound::Resultado::Falhou) {
        m_voltando = true;
        selectionModel()->setCurrentIndex(anterior, QItemSelectionModel::ClearAndSelect);
        m_voltando = false;
    }
}

// The step of Enter, Tab and Shift+Tab (on a closed cell, and in an open
// one): the next cell the user types in, in the row and then in the rows after
// it, past the read-only cells, or for Shift+Tab the one before, back to the
// rows above; Qt's step would stop on the order column, which takes no keys.
// Past the grid's last typed cell (the last row at the row limit), or before
// its first, there is no step: going round, as Qt's step may, would put what
// is typed next into a stored row, and Tab then passes the focus out of the
// grid. A row with no cell to type in (the layout could not be read) keeps
// Qt's step; the arrows keep theirs.
QModelIndex Grade_Bound::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    const QModelIndex passo = QTableView::moveCursor(acao, modificadores);
    const QModelIndex atual = currentIndex();
    if ((acao != MoveNext && acao != MovePrevious) || !atual.isValid())
        return passo;
    const QHeaderView *colunas = horizontalHeader();
    const int largura = model()->columnCount();
    // The cell at a place counted along the rows, column by visual column.
    const auto digitavel = [&](int lugar) {
        const QModelIndex indice = model()->index(lugar / largura, colunas->logicalIndex(lugar % largura));
        return !isIndexHidden(indice) && model()->flags(indice).testFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable)
                 ? indice
                 : QModelIndex();
    };
    const int inicioLinha = atual.row() * largura;
    bool digitada = false;
    for (int lugar = inicioLinha; lugar < inicioLinha + largura && !digitada; ++lugar)
        digitada = digitavel(lugar).isValid();
    if (!digitada)
        return passo;
    const int sentido = acao == MoveNext ? 1 : -1;
    const int fim = model()->rowCount() * largura;
    for (int lugar = inicioLinha + colunas->visualIndex(atual.column()) + sentido; lugar >= 0 && lugar < fim;
         lugar += sentido)
        if (const QModelIndex indice = digitavel(lugar); indice.isValid())
            return indice;
    return {};
}

void Grade_Bound::Vai_Para_Proxima()
{
    const QModelIndex proxima = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
    if (proxima.isValid())
        setCurrentIndex(proxima);
}

void Grade_Bound::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    const bool controle = evento->modifiers() & Qt::ControlModifier;
    if ((tecla >= Qt::Key_F2 && tecla <= Qt::Key_F12) || (tecla == Qt::Key_Insert && evento->modifiers() & Qt::ShiftModifier)
        || (tecla == Qt::Key_Right && controle)) {
        evento->accept();
        return;
    }
    const QModelIndex atual = currentIndex();
    if (state() != QAbstractItemView::EditingState && atual.isValid()) {
        Cancela_Edicao_Adiada();
        const int codigo = Codigo(atual.column());
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Alt+Down opens a list cell's list as it opens a closed list; the
        // grid would move on to the next row.
        const bool abreLista = enter || (tecla == Qt::Key_Down && evento->modifiers() & Qt::AltModifier);
        if (abreLista && (codigo == -2 || codigo == -3)) {
            QAbstractItemView::edit(atual);
            if (auto *lista = qobject_cast<QComboBox *>(Editor()))
                lista->showPopup();
            return;
        }
        if ((enter || tecla == Qt::Key_Tab) && codigo == 32) {
            const QString resposta = Resposta_Padrao(*m_lista, atual.row(), atual.column());
            if (!resposta.isEmpty())
                m_lista->Digita(atual.row(), atual.column(), resposta);
            Vai_Para_Proxima();
            return;
        }
        if (enter) {
            Vai_Para_Proxima();
            return;
        }
        if (tecla == Qt::Key_Escape && m_lista->Linha_Pendente() >= 0) {
            m_lista->Descarta_Pendente();
            return;
        }
    }
    QTableView::keyPressEvent(evento);
}

// A click on the current cell opens it for editing only once the double-click
// interval has passed (a double click may still come), and while that edit is
// pending the view refuses the editor a key would open: the first keys typed
// after the click were lost, and the editor then opened on the old value.
// Asking for an edit with a trigger the grid does not use (CurrentChanged)
// stops the pending one and opens nothing, so a key typed opens the editor
// itself and nothing resets it afterwards, and Enter or Escape act at once.
// Without a pending edit it changes nothing.
void Grade_Bound::Cancela_Edicao_Adiada()
{
    QAbstractItemView::edit(currentIndex(), CurrentChanged, nullptr);
}

// ---------------------------------------------------------------- the form

frmGenericoBound::frmGenericoBound(QWidget *pai) : QWidget(pai), m_lista(new Lista_Bound(this))
{
    setObjectName(QStringLiteral("frmGenericoBound"));
    Formularios::Aparencia_Ficha(this);
    lblCaption = Formularios::Cria_Titulo_Ficha(this);

    ID_Picture = new QFrame(this);
    ID_Picture->setObjectName(QStringLiteral("ID_Picture"));
    auto *identificacao = new QVBoxLayout(ID_Picture);
    identificacao->setContentsMargins(4, 2, 4, 2);
    QFont negrito = font();
    negrito.setBold(true);
    for (auto [rotulo, nome] : {std::pair{&lblNuOrdem, "lblNuOrdem"}, std::pair{&lblTipo, "lblTipo"},
                                std::pair{&lblValor, "lblValor"}, std::pair{&lblProduto, "lblProduto"},
                                std::pair{&lblDescricao, "lblDescricao"}}) {
        *rotulo = new QLabel(ID_Picture);
        (*rotulo)->setObjectName(QString::fromLatin1(nome));
        (*rotulo)->setFont(negrito);
        (*rotulo)->setStyleSheet(QStringLiteral("color: #000080"));
        identificacao->addWidget(*rotulo);
    }
    ID_Picture->hide();

    Grid_Picture = new QFrame(this);
    Grid_Picture->setObjectName(QStringLiteral("Grid_Picture"));
    m_faixas = new QWidget(Grid_Picture);
    m_faixas->setFixedHeight(fontMetrics().height() + 6);
    for (int i = 0; i < 2; ++i) {
        Titulo_Picture[i] = new QFrame(m_faixas);
        Titulo_Picture[i]->setObjectName(QStringLiteral("Titulo_Picture%1").arg(i + 1));
        Titulo_Picture[i]->setFrameShape(QFrame::Box);
        Titulo_Label[i] = new QLabel(Titulo_Picture[i]);
        Titulo_Label[i]->setObjectName(QStringLiteral("Titulo_Label%1").arg(i + 1));
        Titulo_Label[i]->setAlignment(Qt::AlignCenter);
        Titulo_Label[i]->setFont(negrito);
        Titulo_Label[i]->setStyleSheet(QStringLiteral("color: #000080"));
        Titulo_Picture[i]->hide();
    }
    m_faixas->hide();
    Grid1 = new Grade_Bound(m_lista, Grid_Picture);
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    // The form is typed in its grid: the focus that whoever opens or shows the
    // sheet (the tree, a command) gives the form goes to the grid, which the
    // form's first showing placed on its first cell.
    setFocusProxy(Grid1);
    Picture1 = new QFrame(Grid_Picture);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(fontMetrics().height() + 8);
    lblRotuloTotal = new QLabel(QStringLiteral("TOTAL"), Picture1);
    lblRotuloTotal->setObjectName(QStringLiteral("lblRotuloTotal"));
    lblRotuloTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRotuloTotal->setFont(negrito);
    lblTotal = new QLabel(Picture1);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFont(negrito);
    Picture1->hide();
    auto *moldura = new QVBoxLayout(Grid_Picture);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->setSpacing(0);
    moldura->addWidget(m_faixas);
    moldura->addWidget(Grid1, 1);
    moldura->addWidget(Picture1);

    CmdExcluir = new QPushButton(QStringLiteral("E&xcluir"), this);
    CmdExcluir->setObjectName(QStringLiteral("CmdExcluir"));
    CmdExcluir->setEnabled(false);

    auto *corpo = new QHBoxLayout;
    corpo->addWidget(Grid_Picture, 1);
    corpo->addWidget(CmdExcluir, 0, Qt::AlignTop);
    corpo->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(lblCaption);
    layout->addWidget(ID_Picture);
    layout->addLayout(corpo, 1);

    connect(CmdExcluir, &QPushButton::clicked, this, &frmGenericoBound::CmdExcluir_Click);
    connect(Grid1, &Grade_Bound::linhaGravada, this, [this] {
        Exibe_Total();
        Habilita_Excluir();
    });
    m_adiada.setInterval(100);
    connect(Grid1, &Grade_Bound::linhaAdiada, this, [this] { m_adiada.start(); });
    connect(&m_adiada, &QTimer::timeout, this, [this] {
        if (VarPublica::Mensagem_Aberta != 0)
            return;
        m_adiada.stop();
        Grid1->Confirma_Linha();
    });
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        Habilita_Excluir();
        Exibe_Faixas();
    });
    connect(Grid1->horizontalHeader(), &QHeaderView::sectionResized, this, &frmGenericoBound::Exibe_Faixas);
    connect(Grid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmGenericoBound::Exibe_Faixas);
    // The grid losing the focus to anything but its own editors and their
    // drop-downs, or the menu bar lent it, ends the typing, as leaving the
    // grid does.
    m_foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        if (Formularios::Foco_Emprestado(agora))
            return;
        const bool naGrade = agora && (agora == Grid1 || Grid1->isAncestorOf(agora));
        const bool saiu = m_focoNaGrade && !naGrade && !QApplication::activePopupWidget();
        if (naGrade || !QApplication::activePopupWidget())
            m_focoNaGrade = naGrade;
        if (saiu)
            Encerra_Edicao();
    });

    // The form's Load.
    const QString ficha = VarPublica::Ficha_Corrente.trimmed();
    static const QHash<QString, int> ajuda{{QStringLiteral("23"), 7638}, {QStringLiteral("24"), 7639},
                                           {QStringLiteral("25"), 7640}, {QStringLiteral("26"), 7641},
                                           {QStringLiteral("65"), 4010}};
    if (ajuda.contains(Prefixo(ficha)))
        VarPublica::Contexto_Ajuda = ajuda.value(Prefixo(ficha));
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    Foco_Pendente = true;
    VarPublica::Grade_Em_Edicao = 0;
    Em_Carga = this;
    try {
        Config_Fichas::Abre_Ficha(nullptr);
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Em(lblCaption->text(), QStringLiteral("Form_Load"), falha.error.number,
                                   falha.error.description);
    }
    Em_Carga = nullptr;
}

frmGenericoBound::~frmGenericoBound()
{
    disconnect(m_foco);
    Fecha_Uma_Vez();
}

void frmGenericoBound::Configura_Ficha_Lista()
{
    VarPublica::Origem_Acao.clear();
    VarPublica::Grade_Em_Edicao = 0;
    m_lista->Configura(VarPublica::Ficha_Corrente.trimmed());
    const Definicao_Bound &def = m_lista->Definicao();
    lblCaption->setText(def.titulo.trimmed());
    Coluna_Rotulo_Total = def.colunaRotulo;
    Monta_Colunas();
    Exibe_Identificacao();
    Exibe_Total();
    Habilita_Excluir();
}

void frmGenericoBound::Monta_Colunas()
{
    const Definicao_Bound &def = m_lista->Definicao();
    const bool faixas = !def.faixas[0].texto.trimmed().isEmpty() || !def.faixas[1].texto.trimmed().isEmpty();
    m_faixas->setVisible(faixas);
    // Each caption wrapped at its column's width: a column is at least as wide
    // as the longest word of its caption, and the header as tall as the
    // longest caption (never less than the lines the sheet asks for).
    const int margem = Formularios::Margem_Legenda(Grid1);
    m_alturaLegendas = QFontMetrics(Grid1->horizontalHeader()->font()).lineSpacing() * (def.tituloDuasLinhas ? 2 : 1);
    m_encaixes = QList<Formularios::Coluna_Encaixe>(def.colunas.size());
    int largura = 0;
    for (int i = 0; i < def.colunas.size(); ++i) {
        const Coluna_Bound &c = def.colunas[i];
        Grid1->setColumnHidden(i, c.papel == Papel::Oculta);
        if (c.papel == Papel::Oculta)
            continue;
        const QString titulo = Grid1->model()->headerData(i, Qt::Horizontal).toString();
        const int coluna = std::max(c.pixels, Formularios::Legenda_Quebrada(Grid1, titulo, c.pixels).width() + margem);
        // The columns of free text and of names from a list are left-aligned.
        const bool texto = c.papel == Papel::Dados && c.alinhamento == Alinhamento::Esquerda;
        m_encaixes[i] = Formularios::Encaixe_Coluna(Grid1, coluna, Formularios::Largura_Palavra_Legenda(Grid1, titulo), texto);
        largura += coluna;
    }
    largura += 2 * Grid1->frameWidth() + Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A grid wider than the form is cut to the form's width.
    Grid1->setMaximumWidth(largura);
    Grid1->setMinimumWidth(std::min(largura, 400));
    Grid_Picture->setMaximumWidth(largura);
    Picture1->setVisible(def.Rodape());
    Encaixa_Colunas();
}

// Where the form's place leaves the grid less than its columns' widths, the
// columns of text and names give up width, the widest first (their values cut
// at the edge, whole in their tooltips), so that the amounts and the other
// columns stay in sight; the grid scrolls only where even their floors do not
// fit. Again whenever the window or the tree's splitter resizes the grid.
void frmGenericoBound::Encaixa_Colunas()
{
    m_larguraVista = Grid1->viewport()->width();
    const QList<int> larguras = Formularios::Encaixa_Larguras(m_encaixes, m_larguraVista);
    for (int i = 0; i < larguras.size(); ++i)
        if (!Grid1->isColumnHidden(i))
            Grid1->setColumnWidth(i, larguras[i]);
    Formularios::Define_Largura_Colunas(Grid1, m_encaixes);
    Formularios::Ajusta_Altura_Cabecalho(Grid1, m_alturaLegendas);
}

void frmGenericoBound::Exibe_Identificacao()
{
    const QString prefixo = Prefixo(m_lista->Ficha());
    for (QLabel *l : {lblNuOrdem, lblTipo, lblValor, lblProduto, lblDescricao})
        l->show();
    if (prefixo == u"31" || prefixo == u"33") {
        try {
            TC_Rotinas::Monta_Descricao_Operacao(prefixo == u"31" ? VarPublica::Seq_Exportacao_Corrente
                                                                  : VarPublica::Seq_Importacao_Corrente);
        } catch (const RuntimeError::Raised &falha) {
            Formularios::Trata_Erro_Em(lblCaption->text(), QStringLiteral("Exibe_Identificacao"), falha.error.number,
                                       falha.error.description);
        }
        const QStringList &linhas = TC_Rotinas::Cabecalho_Operacao;
        lblNuOrdem->setText(linhas.value(4));
        lblTipo->setText(linhas.value(1));
        lblValor->setText(linhas.value(2));
        lblProduto->setText(linhas.value(0));
        lblProduto->setVisible(!linhas.value(0).trimmed().isEmpty());
        lblDescricao->setText(linhas.value(3));
        ID_Picture->show();
    } else if (prefixo == u"65") {
        const QString tabela = VarPublica::Tabela_Ficha[64].trimmed().isEmpty()
                                 ? QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS")
                                 : VarPublica::Tabela_Ficha[64].trimmed();
        lblNuOrdem->setText(QStringLiteral("CNPJ do Consórcio: ")
                            + Mascara::formata(Obtem_Campo_Participacao_Consorcio(tabela, QStringLiteral("Nu_CNPJ_Consorcio")),
                                               Mascara::Padrao_CNPJ));
        lblValor->setText(QStringLiteral("Receita do Consórcio: ")
                          + Mascara::formata(Obtem_Campo_Participacao_Consorcio(tabela, QStringLiteral("Va_Receita_Consorcio")),
                                             Mascara::Padrao_Valor));
        for (QLabel *l : {lblTipo, lblDescricao, lblProduto})
            l->hide();
        ID_Picture->show();
    } else {
        ID_Picture->hide();
    }
}

// The bands over their columns, and the footer's texts under theirs, where
// the grid shows those columns now.
void frmGenericoBound::Exibe_Faixas()
{
    const Definicao_Bound &def = m_lista->Definicao();
    const int origem = Grid1->x() + Grid1->frameWidth();
    // Over the part of the columns the grid shows: a column scrolled partly
    // out of sight cuts its band or footer text at the grid's edge, not at
    // the text's start.
    auto posicao = [&](int primeira, int ultima, QWidget *w) {
        const int esquerda = std::max(Grid1->columnViewportPosition(primeira), 0);
        const int direita = std::min(Grid1->columnViewportPosition(ultima) + Grid1->columnWidth(ultima),
                                     Grid1->viewport()->width());
        w->setGeometry(origem + esquerda, 0, std::max(0, direita - esquerda), w->parentWidget()->height());
    };
    // A footer or band text shows whole or not at all.
    auto inteiro = [](QLabel *rotulo) {
        rotulo->setVisible(rotulo->fontMetrics().horizontalAdvance(rotulo->text()) <= rotulo->contentsRect().width());
    };
    auto rodape = [&](int coluna, QLabel *rotulo) {
        posicao(coluna, coluna, rotulo);
        inteiro(rotulo);
    };
    for (int i = 0; i < 2; ++i) {
        const Faixa_Titulo &f = def.faixas[i];
        const bool usada = !f.texto.trimmed().isEmpty() && f.primeira >= 0;
        Titulo_Picture[i]->setVisible(usada);
        if (!usada)
            continue;
        Titulo_Label[i]->setText(f.texto);
        posicao(f.primeira, f.ultima, Titulo_Picture[i]);
        Titulo_Label[i]->setGeometry(0, 0, Titulo_Picture[i]->width(), Titulo_Picture[i]->height());
        inteiro(Titulo_Label[i]);
    }
    if (def.Rodape()) {
        rodape(def.colunaRotulo, lblRotuloTotal);
        rodape(def.colunaTotal, lblTotal);
    }
}

void frmGenericoBound::Exibe_Total()
{
    lblTotal->setText(m_lista->Texto_Total());
    Exibe_Faixas();
}

QString frmGenericoBound::Texto_Rodape(int coluna) const
{
    const Definicao_Bound &def = m_lista->Definicao();
    if (!def.Rodape())
        return QString();
    if (coluna == def.colunaRotulo)
        return lblRotuloTotal->text();
    return coluna == def.colunaTotal ? lblTotal->text() : QString();
}

void frmGenericoBound::Habilita_Excluir()
{
    CmdExcluir->setEnabled(m_lista->Quantidade() > 0);
}

void frmGenericoBound::Encerra_Edicao()
{
    if (VarPublica::Mensagem_Aberta != 0 || m_fechada)
        return;
    const bool verificacao = VarPublica::Origem_Acao == u"mnuVerif_Pend_Click";
    // What was typed comes back being typed after a command, or with the
    // focus back from another window.
    Formularios::Encerra_Digitacao(Grid1, [this] {
        if (Grid1->Confirma_Editor())
            VarPublica::Grade_Em_Edicao = 0;
    });
    const Lista_Bound::Resultado r = Grid1->Confirma_Linha();
    if (verificacao) {
        m_lista->Atualiza_Qtd_Remetentes();
        // The check sees the list numbered in its order; the cursor stays on
        // its record, wherever the order puts it.
        if (r != Lista_Bound::Resultado::Recusada && m_lista->Linha_Pendente() < 0 && m_lista->Definicao().temN) {
            const QModelIndex atual = Grid1->currentIndex();
            const QVariant registro = atual.data(RecordKeyRole);
            m_lista->Renumera_Linhas();
            if (atual.isValid())
                Grid1->setCurrentIndex(m_lista->index(
                    Formularios::Linha_Do_Registro(m_lista, registro, std::min(atual.row(), m_lista->rowCount() - 1)),
                    atual.column()));
        }
    }
    VarPublica::Origem_Acao.clear();
}

void frmGenericoBound::Conclui_Digitacao()
{
    Encerra_Edicao();
}

void frmGenericoBound::CmdExcluir_Click()
{
    const QModelIndex atual = Grid1->currentIndex();
    if (!atual.isValid() || atual.row() >= m_lista->Quantidade()) {
        Grid1->setFocus();
        return;
    }
    if (QWidget *editor = Grid1->Editor()) {
        Grid1->closePersistentEditor(atual);
        editor->hide();
        editor->deleteLater();
        VarPublica::Grade_Em_Edicao = 0;
    }
    const int destino = m_lista->Exclui_Linha(atual.row());
    if (destino >= 0)
        Grid1->setCurrentIndex(m_lista->index(destino, atual.column()));
    Exibe_Total();
    Habilita_Excluir();
    Grid1->viewport()->update();
    Grid1->setFocus();
    Exibe_Faixas();
}

void frmGenericoBound::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (Foco_Pendente && VarPublica::Dialogo_Modal_Aberto == 0) {
        Foco_Pendente = false;
        Formularios::Coloca_Foco(this, [this] { Foca_Primeira_Celula(); });
    }
    QTimer::singleShot(0, this, &frmGenericoBound::Exibe_Faixas);
}

// The grid's first cell that takes a value, on its first row.
void frmGenericoBound::Foca_Primeira_Celula()
{
    const Definicao_Bound &def = m_lista->Definicao();
    int primeira = 0;
    while (primeira < def.colunas.size() && def.colunas[primeira].papel != Papel::Dados)
        ++primeira;
    if (primeira < def.colunas.size())
        Grid1->setCurrentIndex(m_lista->index(0, primeira));
    Grid1->setFocus();
}

void frmGenericoBound::closeEvent(QCloseEvent *evento)
{
    Fecha_Uma_Vez();
    QWidget::closeEvent(evento);
}

void frmGenericoBound::Fecha_Uma_Vez()
{
    if (m_fechada)
        return;
    Encerra_Edicao();
    m_fechada = true;
    m_adiada.stop();
    VarPublica::Grade_Em_Edicao = 0;
    m_lista->Atualiza_Qtd_Remetentes();
}

void frmGenericoBound::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange || VarPublica::Dialogo_Modal_Aberto != 0)
        return;
    if (isActiveWindow())
        VarPublica::Grade_Em_Edicao = Grid1->Editor() ? -1 : 0;
    else if (m_focoNaGrade && !QApplication::activePopupWidget())
        Encerra_Edicao();
}

void frmGenericoBound::keyReleaseEvent(QKeyEvent *evento)
{
    // The context-menu key does nothing here.
    if (evento->key() == Qt::Key_Menu) {
        evento->accept();
        return;
    }
    QWidget::keyReleaseEvent(evento);
}

bool frmGenericoBound::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Grid1 && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
        QTimer::singleShot(0, this, &frmGenericoBound::Exibe_Faixas);
    if (objeto == Grid1->viewport() && evento->type() == QEvent::Resize && Grid1->viewport()->width() != m_larguraVista)
        Encaixa_Colunas();
    return QWidget::eventFilter(objeto, evento);
}
