#include "Grade_Linhas.h"

#include "Calculo_Generico_Celula.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/FieldEntry.h"
#include "platform/KeyCodes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

using namespace Config_Fichas;

// The sheet in memory as a table: its cells shown as Config_Grid shows them,
// coloured as the sheet colours its rows. While a dialog of the main window
// runs over the sheet (a verification rebuilding every sheet in memory), the
// cell display does not format: a cell drawn again then shows what it showed
// last, never the bare stored text.
class Modelo_Linhas : public QAbstractTableModel
{
public:
    Modelo_Linhas(int tipoFormulario, QObject *pai) : QAbstractTableModel(pai), m_tipo(tipoFormulario) {}

    QHash<int, QString> titulos;
    Grade_Linhas::Cor_Celula corCelula;

    void recarrega()
    {
        beginResetModel();
        m_exibidos.clear();
        m_aparencias.clear();
        const auto &matriz = VarPublica::Matriz_Valores;
        m_linhas = int(matriz.size());
        m_colunas = matriz.isEmpty() ? 0 : int(matriz.first().size());
        endResetModel();
    }

    // Tells the views of the value cells whose look changed, among those the
    // value split shows (a cell coming into view is drawn from scratch).
    // Leaving a cell changes it and a few totals: drawing every visible cell
    // for them was most of the time a keystroke took. The look compared is
    // what the views draw from (text, colours, font, alignment), against
    // what was last drawn or announced, so a change made from anywhere (a
    // value, a colour rule, a dialog opening over the sheet) is seen.
    void valoresAlterados(const QRect &visiveis)
    {
        if (m_linhas <= 0 || m_colunas <= 2)
            return;
        if (m_aparencias.size() != qsizetype(m_linhas) * m_colunas) {
            m_aparencias = QList<Aparencia>(qsizetype(m_linhas) * m_colunas);
            emit dataChanged(index(0, 2), index(m_linhas - 1, m_colunas - 1));
            return;
        }
        const QRect celulas = visiveis & QRect(2, 0, m_colunas - 2, m_linhas);
        QList<QModelIndex> alteradas;
        for (int r = celulas.top(); r <= celulas.bottom(); ++r)
            for (int c = celulas.left(); c <= celulas.right(); ++c)
                if (registra(index(r, c)))
                    alteradas.append(index(r, c));
        for (const QModelIndex &i : std::as_const(alteradas))
            emit dataChanged(i, i);
    }

    // Keeps the look a value cell now has; true when it differs from the
    // one kept (or none was).
    bool registra(const QModelIndex &i)
    {
        const qsizetype k = qsizetype(i.row()) * m_colunas + i.column();
        if (i.column() < 2 || k >= m_aparencias.size())
            return false;
        Aparencia agora = aparencia(i);
        if (m_aparencias[k] == agora)
            return false;
        m_aparencias[k] = std::move(agora);
        return true;
    }

    void titulosAlterados()
    {
        if (m_colunas > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_colunas - 1);
    }

    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : m_linhas; }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : m_colunas; }

    Qt::ItemFlags flags(const QModelIndex &indice) const override
    {
        return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        const auto &matriz = VarPublica::Matriz_Valores;
        const int r = indice.row(), c = indice.column();
        if (!indice.isValid() || r >= matriz.size() || c >= matriz[r].size())
            return {};
        switch (papel) {
        case Qt::DisplayRole: {
            QString valor = matriz[r][c];
            if (c < 2)
                return valor;
            // A stored value no amount reads shows as it stands.
            if (Fora_Do_Tipo(r, c))
                return valor;
            const quint64 chave = (quint64(quint32(r)) << 32) | quint32(c);
            if (VarPublica::Dialogo_Modal_Aberto != 0) {
                const auto exibido = m_exibidos.constFind(chave);
                return exibido != m_exibidos.cend() ? *exibido : valor;
            }
            Config_Grid::Grid_FormatText(m_tipo, c, valor, r);
            m_exibidos.insert(chave, valor);
            return valor;
        }
        case Qt::ToolTipRole:
            // The whole description of the line under the pointer.
            if (c < 2 && !matriz[r][0].trimmed().isEmpty())
                return matriz[r][0].trimmed();
            return {};
        case Qt::ForegroundRole: {
            if (corCelula)
                if (const std::optional<QColor> cor = corCelula(r, c))
                    return *cor;
            Estilo_Linha estilo;
            MudaCor_Total(r, estilo);
            return QColor::fromRgb(estilo.corTexto);
        }
        case Qt::FontRole:
            if (VarPublica::Ficha_Corrente == u"38" && r >= 19 && r <= 21) {
                QFont negrito;
                negrito.setBold(true);
                return negrito;
            }
            return {};
        case Qt::BackgroundRole:
            if (c >= 2) {
                const int captacao = Obtem_Captacao_Celula(r, c);
                if (captacao == 1 || captacao == 3 || captacao == 4)
                    return QColor(Qt::white);
            }
            return {};
        case Qt::TextAlignmentRole:
            if (c == 0)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            if (c == 1)
                return int(Qt::AlignCenter);
            return int((celulaTexto(r, c) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        default: return {};
        }
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        if (secao == 0)
            return titulos.value(0, QStringLiteral("Discriminação"));
        return titulos.value(secao);
    }

private:
    bool celulaTexto(int r, int c) const
    {
        const int k = Coluna_Valor_Grade(c);
        if (k < 1 || r >= VarPublica::Linhas_Ficha.size())
            return false;
        const QString &mascara = VarPublica::Linhas_Ficha.at(r)[Col_Linha::Mascara_Valor(k)];
        return mascara.startsWith(u'@') && !mascara.contains(u'/') && !mascara.contains(u'.');
    }

    // What a value cell last looked like, by the roles the views draw from;
    // an entry never filled (no text) matches no cell.
    struct Aparencia
    {
        QVariant texto, frente, fundo, fonte, alinhamento;
        bool operator==(const Aparencia &) const = default;
    };

    Aparencia aparencia(const QModelIndex &i) const
    {
        return {data(i, Qt::DisplayRole), data(i, Qt::ForegroundRole), data(i, Qt::BackgroundRole),
                data(i, Qt::FontRole), data(i, Qt::TextAlignmentRole)};
    }

    const int m_tipo;
    mutable QHash<quint64, QString> m_exibidos;
    QList<Aparencia> m_aparencias;
    int m_linhas = 0;
    int m_colunas = 0;
};

namespace {

// The cells a view shows in an area of its viewport, as columns (x) by rows
// (y); empty when the area holds none.
QRect Celulas_Na_Area(const QTableView &vista, const QRect &area)
{
    const int l0 = vista.rowAt(area.top()), c0 = vista.columnAt(area.left());
    if (l0 < 0 || c0 < 0)
        return {};
    int l1 = vista.rowAt(area.bottom()), c1 = vista.columnAt(area.right());
    l1 = l1 < 0 ? vista.model()->rowCount() - 1 : l1;
    c1 = c1 < 0 ? vista.model()->columnCount() - 1 : c1;
    return QRect(QPoint(c0, l0), QPoint(c1, l1));
}

}

// The value split. Qt's item views draw their whole viewport again when the
// focus comes or goes, for the colour of the selection; here the selection is
// the current cell alone, so only it is drawn again. The focus goes to the
// cell editor and back for every cell typed.
class Vista_Valores : public QTableView
{
public:
    explicit Vista_Valores(Grade_Linhas *dona) : QTableView(dona), m_dona(dona) {}

protected:
    // The cells take no edit of the view's own: keys and clicks open the
    // grid's editor through its filter. Asked to edit the current cell (the
    // typing given back after a command), the grid's editor opens there.
    bool edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento) override
    {
        if (gatilho != AllEditTriggers || evento || indice != currentIndex())
            return false;
        m_dona->abreEditor(QString(), 0);
        return m_dona->editorAtivo();
    }

    void focusInEvent(QFocusEvent *evento) override
    {
        redesenhaMoldura();
        // As the item view does: a view entered by the keyboard with no
        // current cell takes its first one; no input method on cells that
        // are not edited in place.
        if (selectionModel() && !currentIndex().isValid() && evento->reason() != Qt::MouseFocusReason) {
            const QModelIndex primeira = moveCursor(MoveNext, Qt::NoModifier);
            if (primeira.isValid() && (primeira.flags() & Qt::ItemIsEnabled))
                selectionModel()->setCurrentIndex(primeira, QItemSelectionModel::NoUpdate);
        }
        setAttribute(Qt::WA_InputMethodEnabled, bool(currentIndex().flags() & Qt::ItemIsEditable));
        redesenhaSelecao();
    }

    void focusOutEvent(QFocusEvent *evento) override
    {
        Q_UNUSED(evento);
        redesenhaMoldura();
        redesenhaSelecao();
    }

    // The cell editor, the viewport's one child, asks for a layout each time
    // it is shown or hidden; the scroll area would lay out and draw its
    // scroll bars again for it, though nothing in them changed.
    bool viewportEvent(QEvent *evento) override
    {
        if (evento->type() == QEvent::LayoutRequest)
            return true;
        return QTableView::viewportEvent(evento);
    }

    void paintEvent(QPaintEvent *evento) override
    {
        QTableView::paintEvent(evento);
        // What was drawn is what the model compares the next change with.
        auto *modelo = static_cast<Modelo_Linhas *>(model());
        const QRect celulas = Celulas_Na_Area(*this, evento->rect());
        for (int r = celulas.top(); r <= celulas.bottom(); ++r)
            for (int c = celulas.left(); c <= celulas.right(); ++c)
                if (!isColumnHidden(c) && evento->region().intersects(visualRect(modelo->index(r, c))))
                    modelo->registra(modelo->index(r, c));
    }

private:
    Grade_Linhas *const m_dona;

    // A style may draw the frame of a focused view apart; the scroll bars and
    // the cells it holds do not change with the focus.
    void redesenhaMoldura()
    {
        const QRect moldura = frameRect();
        const int w = frameWidth();
        update(QRegion(moldura).subtracted(QRegion(moldura.adjusted(w, w, -w, -w))));
    }

    void redesenhaSelecao()
    {
        if (!selectionModel())
            return;
        for (const QModelIndex &i : selectionModel()->selectedIndexes())
            update(i);
        update(currentIndex());
    }
};

namespace {

constexpr int Largura_Simbolo = 22;
constexpr int Largura_Minima_Valor = 130;
// The least a description column keeps, in characters, where the place is
// narrower than the sheet's own width: the descriptions are cut rather than
// the values beside them.
constexpr int Caracteres_Minimos_Descricao = 24;

// The grid's fixed look: grey background, dark blue text, the program's screen font.
void Aplica_Aparencia(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    w->setPalette(p);
}

void Prepara_Vista(QTableView *vista, QAbstractItemModel *modelo)
{
    vista->setModel(modelo);
    vista->verticalHeader()->hide();
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setSelectionBehavior(QAbstractItemView::SelectItems);
    vista->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    vista->setTabKeyNavigation(false);
    vista->setAutoScroll(false);
    vista->setWordWrap(false);
    vista->setCornerButtonEnabled(false);
    vista->setDragEnabled(false);
    vista->setAcceptDrops(false);
    vista->horizontalHeader()->setSectionsClickable(false);
    vista->horizontalHeader()->setHighlightSections(false);
    vista->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    vista->horizontalHeader()->setStretchLastSection(false);
    Aplica_Aparencia(vista);
}

}

Grade_Linhas::Grade_Linhas(int tipoFormulario, QWidget *pai, QWidget *formulario)
    : QFrame(pai), m_tipoFormulario(tipoFormulario), m_formulario(formulario ? formulario : this)
{
    setObjectName(QStringLiteral("Grade_Linhas"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    setFont(fonte);
    Aplica_Aparencia(this);
    setAutoFillBackground(true);

    m_modelo = new Modelo_Linhas(tipoFormulario, this);
    m_fixa = new QTableView(this);
    m_fixa->setObjectName(QStringLiteral("TDBGrid1_Divisao0"));
    m_valores = new Vista_Valores(this);
    m_valores->setObjectName(QStringLiteral("TDBGrid1"));
    Prepara_Vista(m_fixa, m_modelo);
    Prepara_Vista(m_valores, m_modelo);
    // One cursor for both splits.
    QItemSelectionModel *propria = m_fixa->selectionModel();
    m_fixa->setSelectionModel(m_valores->selectionModel());
    delete propria;
    m_fixa->setFocusPolicy(Qt::NoFocus);
    m_fixa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_valores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_valores->setFocusPolicy(Qt::StrongFocus);

    const int linha = alturaLinha();
    for (QTableView *v : {m_fixa, m_valores}) {
        v->verticalHeader()->setMinimumSectionSize(linha);
        v->verticalHeader()->setDefaultSectionSize(linha);
        v->horizontalHeader()->setFixedHeight(fontMetrics().height() * 2 + 8);
    }

    QFont negrito = font();
    negrito.setBold(true);
    m_tituloFixa = new QLabel(this);
    m_tituloFixa->setObjectName(QStringLiteral("Divisao0_Titulo"));
    m_tituloValores = new QLabel(this);
    m_tituloValores->setObjectName(QStringLiteral("Divisao1_Titulo"));
    for (QLabel *t : {m_tituloFixa, m_tituloValores}) {
        t->setFont(negrito);
        t->setAlignment(Qt::AlignCenter);
        t->setFixedHeight(fontMetrics().height() + 8);
        t->setFrameShape(QFrame::Box);
    }
    // Under the frozen split, as tall as the value split's horizontal scroll bar.
    m_rodapeFixa = new QWidget(this);
    m_rodapeFixa->setFixedHeight(m_valores->horizontalScrollBar()->sizeHint().height());

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tituloFixa, 0, 0);
    layout->addWidget(m_tituloValores, 0, 1);
    layout->addWidget(m_fixa, 1, 0);
    layout->addWidget(m_valores, 1, 1, 2, 1);
    layout->addWidget(m_rodapeFixa, 2, 0);
    layout->setRowStretch(1, 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);

    m_editor = new QLineEdit(m_valores->viewport());
    m_editor->setObjectName(QStringLiteral("Editor_Celula"));
    m_editor->setFrame(false);
    m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    m_editor->setAcceptDrops(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    // A key the editor handles itself (Delete, a paste) is typing as well.
    connect(m_editor, &QLineEdit::textEdited, this, [this] {
        if (m_editando)
            m_digitado = true;
    });

    m_valores->installEventFilter(this);
    m_valores->viewport()->installEventFilter(this);
    m_fixa->viewport()->installEventFilter(this);

    QScrollBar *vertical = m_valores->verticalScrollBar();
    connect(vertical, &QScrollBar::valueChanged, m_fixa->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_fixa->verticalScrollBar(), &QScrollBar::valueChanged, vertical, &QScrollBar::setValue);
    connect(vertical, &QScrollBar::valueChanged, this, [this] { posicionaEditor(); });
    QScrollBar *horizontal = m_valores->horizontalScrollBar();
    connect(horizontal, &QScrollBar::actionTriggered, this, [this] {
        if (!m_vinculando)
            emit rolagemIniciada();
    });
    connect(horizontal, &QScrollBar::valueChanged, this, [this] {
        posicionaEditor();
        if (!m_vinculando)
            emit colunaEsquerdaAlterada(colunaEsquerda());
    });
    connect(horizontal, &QScrollBar::rangeChanged, this,
            [this](int, int maximo) { m_rodapeFixa->setVisible(maximo > 0); });

    connect(m_valores->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &atual) {
        if (m_vinculando || !atual.isValid())
            return;
        garanteVisivel(atual.row(), atual.column());
        Config_Grid::Grid_RowColChange(*this);
    });
    connect(qApp, &QApplication::focusChanged, this, &Grade_Linhas::saiuDoFoco);

    // The layout of a sheet reaches the grid of the open sheet form.
    Config_Fichas::Aplica_Colunas_Grade = [](const Colunas_Periodo &layout) {
        if (auto *grade = dynamic_cast<Grade_Linhas *>(Config_Fichas::Grade_Ficha))
            grade->aplicaColunas(layout);
    };
    ajustaLarguras();
}

Grade_Linhas::~Grade_Linhas()
{
    disconnect(qApp, &QApplication::focusChanged, this, &Grade_Linhas::saiuDoFoco);
    Config_Fichas::Libera_Grade_Ficha(this);
}

int Grade_Linhas::alturaLinha() const
{
    return fontMetrics().height() + 6;
}

QString Grade_Linhas::textoCelula(int linha, int coluna) const
{
    const auto &matriz = VarPublica::Matriz_Valores;
    if (linha < 0 || linha >= matriz.size() || coluna < 0 || coluna >= matriz[linha].size())
        return QString();
    return matriz[linha][coluna];
}

// ---------------------------------------------------------------- the sheet

void Grade_Linhas::formata()
{
    Aplica_Aparencia(m_fixa);
    Aplica_Aparencia(m_valores);
}

void Grade_Linhas::vincula()
{
    const QScopedValueRollback vinculando(m_vinculando, true);
    // What an editor held belongs to the sheet being replaced; the focus
    // stays in the grid.
    encerraEditor();
    m_modelo->recarrega();
    aplicaVisibilidade();
}

void Grade_Linhas::reexibe()
{
    atualiza();
}

void Grade_Linhas::primeiroLugar()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    if (VarPublica::Ficha_Corrente == u"27")
        posiciona(d.Nu_Pri_Lin_Foco_col2, d.Nu_Pri_Col_Captacaocol1);
    else
        posiciona(d.Nu_Pri_Lin_Foco_col1, d.Nu_Pri_Col_Captacaocol1);
    focaGrade();
}

// The sheet built again has the same lines and periods: a place in it is
// one of its lines and of the value columns its layout shows.
bool Grade_Linhas::voltaAoLugar(const Formularios::Lugar_Formulario &lugar)
{
    if (lugar.linha < 0 || lugar.linha >= m_modelo->rowCount() || !m_colunas.contains(lugar.coluna))
        return false;
    // The build ran the rules of the sheet's first period and captioned the
    // value split by its layout: the form runs those of the period in sight,
    // as after a scroll, once the split is scrolled back (quietly, so that
    // they run once) and before the cursor goes back to a line they open.
    std::optional<QScopedValueRollback<bool>> quieta(std::in_place, m_vinculando, true);
    return Formularios::Volta_Ao_Lugar(m_formulario, lugar, [&] {
        quieta.reset();
        emit colunaEsquerdaAlterada(colunaEsquerda());
    });
}

// The captions over the splits show only when one of them has a text.
void Grade_Linhas::mostraTitulos()
{
    const bool mostra = !m_tituloFixa->text().isEmpty() || !m_tituloValores->text().isEmpty();
    m_tituloFixa->setVisible(mostra);
    m_tituloValores->setVisible(mostra);
    setMaximumHeight(alturaIdeal());
    updateGeometry();
}

void Grade_Linhas::atualiza()
{
    mostraTitulos();
    if (m_modelo->rowCount() != VarPublica::Matriz_Valores.size()) {
        vincula();
        return;
    }
    valoresAlterados();
}

// The sheet in memory changed: the value cells in view that now look
// otherwise are drawn again.
void Grade_Linhas::valoresAlterados()
{
    m_modelo->valoresAlterados(Celulas_Na_Area(*m_valores, m_valores->viewport()->rect()));
}

void Grade_Linhas::posiciona(int linha, int coluna)
{
    if (!confirmaEdicao() || m_modelo->rowCount() == 0)
        return;
    const int indice = int(m_colunas.indexOf(coluna));
    if (indice >= 0)
        m_valores->horizontalScrollBar()->setValue(indice - indice % std::max(m_valoresPorPeriodo, 1));
    m_valores->verticalScrollBar()->setValue(0);
    vaiPara(0, coluna);
    vaiPara(linha, coluna);
}

void Grade_Linhas::aplicaColunas(const Colunas_Periodo &layout)
{
    m_colunas.clear();
    for (const Coluna_Grade &c : layout.colunas) {
        m_colunas << c.coluna;
        if (c.titulo)
            m_modelo->titulos.insert(c.coluna, *c.titulo);
    }
    m_ocultaColunas = layout.ocultaColunas;
    m_valoresPorPeriodo = std::max<int>(VarPublica::Valores_Por_Periodo, 1);
    if (layout.tituloValores)
        m_tituloValores->setText(*layout.tituloValores);
    if (layout.semTitulosDivisoes) {
        m_tituloFixa->clear();
        m_tituloValores->clear();
    }
    m_modelo->titulosAlterados();
    aplicaVisibilidade();
    mostraTitulos();
}

void Grade_Linhas::defineTituloColuna(int coluna, const QString &titulo)
{
    m_modelo->titulos.insert(coluna, titulo);
    m_modelo->titulosAlterados();
}

void Grade_Linhas::defineLarguraDescricao(int pixels)
{
    m_larguraDescricao = pixels;
    ajustaLarguras();
}

void Grade_Linhas::defineLarguraDisponivel(int pixels)
{
    if (pixels == m_larguraDisponivel)
        return;
    m_larguraDisponivel = pixels;
    ajustaLarguras();
}

int Grade_Linhas::larguraDescricao() const
{
    return m_fixa->columnWidth(0);
}

void Grade_Linhas::aplicaVisibilidade()
{
    const int colunas = m_modelo->columnCount();
    for (int c = 0; c < colunas; ++c) {
        m_fixa->setColumnHidden(c, c >= 2);
        if (c < 2)
            m_valores->setColumnHidden(c, true);
        else if (m_colunas.contains(c))
            m_valores->setColumnHidden(c, false);
        else if (m_ocultaColunas)
            m_valores->setColumnHidden(c, true);
    }
    ajustaLarguras();
}

void Grade_Linhas::ajustaLarguras()
{
    const int largura = std::max(Largura_Minima_Valor, fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) + 16);
    // The value split shows one period at a time.
    const int barra = m_valores->verticalScrollBar()->sizeHint().width();
    m_valores->setFixedWidth(largura * m_valoresPorPeriodo + barra + 2 * m_valores->frameWidth());
    const int moldura = 2 * m_fixa->frameWidth();
    const int sobra = m_larguraDisponivel - m_valores->width() - 2 * frameWidth() - Largura_Simbolo - moldura;
    const int descricao = std::max(larguraMinimaDescricao(), sobra);
    m_fixa->setColumnWidth(0, descricao);
    m_fixa->setColumnWidth(1, Largura_Simbolo);
    for (int c = 2; c < m_modelo->columnCount(); ++c)
        m_valores->setColumnWidth(c, largura);
    m_fixa->setFixedWidth(descricao + Largura_Simbolo + moldura);
    m_tituloFixa->setFixedWidth(m_fixa->width());
    m_tituloValores->setFixedWidth(m_valores->width());
    setFixedWidth(larguraIdeal());
    setMaximumHeight(alturaIdeal());
    updateGeometry();
    if (larguraMinima() != m_larguraMinima) {
        m_larguraMinima = larguraMinima();
        emit larguraMinimaAlterada(m_larguraMinima);
    }
}

int Grade_Linhas::larguraMinimaDescricao() const
{
    return std::min(m_larguraDescricao, Caracteres_Minimos_Descricao * fontMetrics().averageCharWidth());
}

int Grade_Linhas::larguraMinima() const
{
    return larguraPropria() - m_larguraDescricao + larguraMinimaDescricao();
}

int Grade_Linhas::larguraPropria() const
{
    return m_larguraDescricao + Largura_Simbolo + 2 * m_fixa->frameWidth() + m_valores->width() + 2 * frameWidth();
}

std::pair<int, int> Grade_Linhas::largurasPara(int valoresPorPeriodo, int descricao)
{
    Grade_Linhas grade(valoresPorPeriodo);
    grade.m_valoresPorPeriodo = std::max(valoresPorPeriodo, 1);
    grade.defineLarguraDescricao(descricao);
    return {grade.larguraPropria(), grade.larguraMinima()};
}

int Grade_Linhas::larguraIdeal() const
{
    return m_fixa->width() + m_valores->width() + 2 * frameWidth();
}

QSize Grade_Linhas::sizeHint() const
{
    return QSize(larguraIdeal(), alturaIdeal());
}

void Grade_Linhas::defineAltura(int pixels)
{
    m_alturaPropria = std::max(pixels, 0);
    setMaximumHeight(alturaIdeal());
    updateGeometry();
}

int Grade_Linhas::alturaIdeal() const
{
    if (m_alturaPropria > 0)
        return m_alturaPropria;
    const int linhas = std::max(m_modelo->rowCount(), 1);
    const int titulo = m_tituloValores->isVisibleTo(this) ? m_tituloValores->height() : 0;
    return titulo + m_valores->horizontalHeader()->height() + linhas * alturaLinha()
        + 2 * m_valores->frameWidth() + m_rodapeFixa->height() + 2 * frameWidth();
}

void Grade_Linhas::defineEstiloCursor(int estilo)
{
    m_estiloCursor = estilo;
    // Without a highlight the current cell is drawn as any other.
    QPalette p = m_valores->palette();
    const QPalette padrao = QApplication::palette(m_valores);
    p.setColor(QPalette::Highlight, estilo == 5 ? p.color(QPalette::Base) : padrao.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText,
               estilo == 5 ? p.color(QPalette::Text) : padrao.color(QPalette::HighlightedText));
    m_valores->setPalette(p);
}

void Grade_Linhas::defineCorCelula(Cor_Celula cor)
{
    m_modelo->corCelula = std::move(cor);
    valoresAlterados();
}

// ---------------------------------------------------------------- cursor and window

bool Grade_Linhas::temLinhaCorrente() const
{
    return m_valores->currentIndex().isValid();
}

int Grade_Linhas::linha() const
{
    const QModelIndex atual = m_valores->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

int Grade_Linhas::coluna() const
{
    const QModelIndex atual = m_valores->currentIndex();
    return atual.isValid() ? atual.column() : User_Types_Public::Definicao_Ficha.Nu_Pri_Col_Captacaocol1;
}

int Grade_Linhas::primeiraLinhaVisivel() const
{
    return m_valores->verticalScrollBar()->value();
}

int Grade_Linhas::linhasVisiveis() const
{
    return std::max(m_valores->viewport()->height() / alturaLinha(), 1);
}

int Grade_Linhas::colunaEsquerda() const
{
    const int indice = m_valores->horizontalScrollBar()->value();
    if (indice >= 0 && indice < m_colunas.size())
        return m_colunas[indice];
    return m_colunas.isEmpty() ? 2 : m_colunas.first();
}

bool Grade_Linhas::divisaoComTamanho() const
{
    return m_valores->viewport()->width() > 0;
}

void Grade_Linhas::garanteVisivel(int linha, int coluna)
{
    QScrollBar *vertical = m_valores->verticalScrollBar();
    const int topo = vertical->value();
    const int visiveis = linhasVisiveis();
    if (linha < topo)
        vertical->setValue(linha);
    else if (linha >= topo + visiveis)
        vertical->setValue(linha - visiveis + 1);

    const int indice = int(m_colunas.indexOf(coluna));
    QScrollBar *horizontal = m_valores->horizontalScrollBar();
    const int esquerda = horizontal->value();
    const int periodo = std::max(m_valoresPorPeriodo, 1);
    if (indice >= 0 && (indice < esquerda || indice >= esquerda + periodo))
        horizontal->setValue(indice - indice % periodo);
}

bool Grade_Linhas::vaiPara(int linha, int coluna)
{
    if (!confirmaEdicao())
        return false;
    const int linhas = m_modelo->rowCount();
    const int colunas = m_modelo->columnCount();
    if (linhas == 0 || colunas <= 2)
        return false;
    linha = std::clamp(linha, 0, linhas - 1);
    coluna = std::clamp(coluna, 2, colunas - 1);
    garanteVisivel(linha, coluna);
    const QModelIndex alvo = m_modelo->index(linha, coluna);
    if (alvo != m_valores->currentIndex())
        m_valores->selectionModel()->setCurrentIndex(alvo, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool Grade_Linhas::confirmaCelula()
{
    return confirmaEdicao();
}

void Grade_Linhas::rolaLinhas(int linhas)
{
    QScrollBar *vertical = m_valores->verticalScrollBar();
    vertical->setValue(vertical->value() + linhas);
}

void Grade_Linhas::rolaColunas(int colunas)
{
    QScrollBar *horizontal = m_valores->horizontalScrollBar();
    horizontal->setValue(horizontal->value() + colunas);
}

void Grade_Linhas::defineTituloDivisao(const QString &titulo)
{
    m_tituloValores->setText(titulo);
    mostraTitulos();
}

void Grade_Linhas::focaGrade()
{
    if (m_editando)
        m_editor->setFocus(Qt::OtherFocusReason);
    else
        m_valores->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the cell editor

bool Grade_Linhas::editorAtivo() const
{
    return m_editando;
}

QString Grade_Linhas::textoEditor() const
{
    return m_editando ? m_editor->text() : textoCelula(linha(), coluna());
}

// With a selection the caret counts from where the selection starts, so that
// a character typed over a selected value is judged as typed at its start.
int Grade_Linhas::posicaoCursor() const
{
    if (!m_editando)
        return 0;
    return m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
}

int Grade_Linhas::tamanhoSelecao() const
{
    return m_editando ? int(m_editor->selectedText().size()) : 0;
}

void Grade_Linhas::abreEditor(const QString &texto, int posicao)
{
    if (!temLinhaCorrente())
        return;
    if (!m_editando) {
        m_linhaEditor = linha();
        m_colunaEditor = coluna();
        m_textoInicial = textoCelula(m_linhaEditor, m_colunaEditor);
        m_editando = true;
        m_digitado = false;
    }
    const QModelIndex celula = m_modelo->index(m_linhaEditor, m_colunaEditor);
    m_editor->setAlignment(Qt::Alignment(m_modelo->data(celula, Qt::TextAlignmentRole).toInt()));
    defineTextoEditor(texto, posicao);
    posicionaEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void Grade_Linhas::defineTextoEditor(const QString &texto, int posicao)
{
    if (!m_editando)
        return;
    m_editor->setText(texto);
    m_editor->setCursorPosition(std::clamp(posicao, 0, int(texto.size())));
}

void Grade_Linhas::selecionaTextoEditor()
{
    if (m_editando)
        m_editor->selectAll();
}

void Grade_Linhas::fechaEditor()
{
    cancelaEdicao();
}

void Grade_Linhas::posicionaEditor()
{
    if (!m_editando)
        return;
    const QRect r = m_valores->visualRect(m_modelo->index(m_linhaEditor, m_colunaEditor));
    m_editor->setGeometry(r);
}

void Grade_Linhas::encerraEditor()
{
    if (!m_editando)
        return;
    m_editando = false;
    // The editor may hold the focus of a window not yet active again (keys
    // typed as a dialog closed): hidden so, it would leave the window with no
    // focus widget, and its activation would give the focus to the first
    // control of the window.
    const bool comFoco = m_editor->window()->focusWidget() == m_editor;
    if (comFoco)
        m_valores->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

void Grade_Linhas::cancelaEdicao()
{
    encerraEditor();
    m_valores->viewport()->update();
}

bool Grade_Linhas::encerraDigitacao()
{
    bool aceita = true;
    Formularios::Encerra_Digitacao(m_valores, [&] { aceita = confirmaEdicao(); });
    return aceita;
}

bool Grade_Linhas::confirmaEdicao()
{
    if (!m_editando)
        return true;
    if (m_validando)
        return false;
    const int l = m_linhaEditor, c = m_colunaEditor;
    const QString texto = m_editor->text();
    // An editor left with no key typed in it changes nothing, whatever it
    // shows. Whatever is typed over a stored value no amount reads replaces
    // it, even its own text ("12,5" typed is the amount).
    const bool inalterado = !m_digitado || (texto == m_textoInicial && !Fora_Do_Tipo(l, c));
    if (inalterado || l >= VarPublica::Matriz_Valores.size()) {
        encerraEditor();
        return true;
    }
    Calculo_Generico::Decisao_Celula decisao;
    {
        const QScopedValueRollback validando(m_validando, true);
        decisao = Calculo_Generico::Valida_Celula(l, c, textoCelula(l, c), texto);
    }
    if (decisao.cancela) {
        // The cell keeps the cursor; its editor shows what the cell holds,
        // selected, as a refused field's value.
        m_textoInicial = textoCelula(l, c);
        m_editor->setText(decisao.valor);
        m_digitado = false;
        valoresAlterados();
        posicionaEditor();
        FieldEntry::devolveFoco(m_editor);
        return false;
    }
    encerraEditor();
    valoresAlterados();
    emit celulaConfirmada(l, c);
    return true;
}

// ---------------------------------------------------------------- events

bool Grade_Linhas::trataTecla(QKeyEvent *evento, bool noEditor)
{
    const Qt::KeyboardModifiers modificadores = evento->modifiers();
    int tecla = KeyCodes::virtualKey(evento->key(), modificadores);
    if (tecla == KeyCodes::VK_Apps) {
        // The context-menu key only drops the edit.
        cancelaEdicao();
        return true;
    }
    if (tecla != 0) {
        Config_Grid::Grid_KeyDown(tecla, KeyCodes::shiftState(modificadores), *this);
        if (tecla == 0)
            return true;
    }
    // Ctrl+X, whose control character the cell refuses, cuts in the editor
    // as Shift+Delete does.
    if (noEditor && FieldEntry::recorta(m_editor, evento))
        return false;
    int caractere = KeyCodes::keyAscii(evento->key(), modificadores, evento->text());
    if (caractere == 0)
        return false;      // caret keys in the editor; keys for the window
    if (caractere == KeyCodes::VK_Return)
        return true;
    // A character that opens the editor or changes what it holds is typing;
    // one refused leaves the cell as it was.
    const bool abertoAntes = m_editando;
    const QString textoAntes = m_editor->text();
    const auto marcaDigitado = qScopeGuard([&] {
        if (m_editando && (!abertoAntes || m_editor->text() != textoAntes))
            m_digitado = true;
    });
    caractere = Config_Grid::Grid_KeyPress(caractere, *this);
    if (caractere == 0)
        return true;
    if (caractere == KeyCodes::VK_Escape) {
        cancelaEdicao();
        return true;
    }
    if (caractere == KeyCodes::VK_Back) {
        if (m_editando && noEditor)
            return false;
        if (!m_editando)
            abreEditor(QString(), 0);
        else
            m_editor->backspace();
        return true;
    }
    const QString texto = KeyCodes::textFromAnsi(caractere);
    if (!m_editando)
        abreEditor(texto, int(texto.size()));
    else
        m_editor->insert(texto);
    return true;
}

bool Grade_Linhas::cliqueValores(QEvent *evento)
{
    auto *mouse = static_cast<QMouseEvent *>(evento);
    if (mouse->button() == Qt::RightButton) {
        cancelaEdicao();
        return true;
    }
    if (mouse->button() != Qt::LeftButton)
        return true;
    const QModelIndex alvo = m_valores->indexAt(mouse->position().toPoint());
    if (evento->type() == QEvent::MouseButtonPress && alvo.isValid() && antesDoClique
        && antesDoClique(alvo.row(), alvo.column()))
        return true;
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (alvo.isValid() && alvo == m_valores->currentIndex() && !m_editando) {
            const int captacao = Obtem_Captacao_Celula(alvo.row(), alvo.column());
            if (captacao == 1 || captacao == 3 || captacao == 4) {
                // The value is selected, as a key typed on the cell replaces
                // it: typing after the click never adds to the "0,00". A
                // stored value no amount reads shows as it stands.
                const QString texto = Fora_Do_Tipo(alvo.row(), alvo.column())
                                          ? textoCelula(alvo.row(), alvo.column())
                                          : m_modelo->data(alvo, Qt::DisplayRole).toString().trimmed();
                abreEditor(texto, int(texto.size()));
                selecionaTextoEditor();
            }
        }
        return true;
    }
    // Leaving the cell being edited commits it; a refusal keeps the cursor.
    return !confirmaEdicao();
}

bool Grade_Linhas::cliqueFixa(QEvent *evento)
{
    auto *mouse = static_cast<QMouseEvent *>(evento);
    if (mouse->button() == Qt::RightButton) {
        cancelaEdicao();
        return true;
    }
    // A click on a description chooses its line in the value column of the cursor.
    const int alvo = m_fixa->rowAt(int(mouse->position().y()));
    if (mouse->button() == Qt::LeftButton && alvo >= 0 && evento->type() == QEvent::MouseButtonPress) {
        m_valores->setFocus(Qt::MouseFocusReason);
        vaiPara(alvo, coluna());
    }
    return true;
}

bool Grade_Linhas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress && (objeto == m_valores || objeto == m_editor))
        return trataTecla(static_cast<QKeyEvent *>(evento), objeto == m_editor);
    if (objeto == m_editor && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease)) {
        // Nothing is pasted with the middle button.
        const auto *mouse = static_cast<QMouseEvent *>(evento);
        if (mouse->button() == Qt::MiddleButton)
            return true;
        if (mouse->button() == Qt::RightButton) {
            if (tipo == QEvent::MouseButtonPress)
                cancelaEdicao();
            return true;
        }
    }
    if (objeto == m_valores->viewport() && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick))
        return cliqueValores(evento);
    if (objeto == m_valores->viewport() && tipo == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
        return true;
    if (objeto == m_fixa->viewport()
        && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick || tipo == QEvent::MouseButtonRelease
            || tipo == QEvent::MouseMove))
        return cliqueFixa(evento);
    return QFrame::eventFilter(objeto, evento);
}

// The grid losing the focus to anything outside it commits the cell being
// edited, the typing noted so that it comes back being typed with the focus
// (encerraDigitacao); a message box or a modal dialog over it, or the menu
// bar lent the focus (Formularios::Foco_Emprestado), does not. The
// widget that had the focus may be gone already: only the one that takes it
// is looked at.
void Grade_Linhas::saiuDoFoco(QWidget *, QWidget *agora)
{
    if (Formularios::Foco_Emprestado(agora))
        return;
    const bool dentro = agora && (agora == this || isAncestorOf(agora));
    const bool saiu = m_focoDentro && !dentro;
    m_focoDentro = dentro;
    if (!saiu || !m_editando || m_validando)
        return;
    if (VarPublica::Mensagem_Aberta != 0 || QApplication::activeModalWidget())
        return;
    encerraDigitacao();
}
