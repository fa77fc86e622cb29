#include "frmListaRegistros.h"

#include "Grade_Campos.h"
#include "RodapeTotais.h"
#include "foundation/CarregaDados.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/FiltroCampos.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "foundation/widgets/Lista_Escolha.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "platform/FieldEntry.h"
#include "platform/HelpViewer.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Valor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Alterar = QStringLiteral("ALTERAR");

QPushButton *Botao(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    fonte.setBold(true);
    b->setFont(fonte);
    return b;
}

bool Decimal(const QString &mascara)
{
    return mascara.contains(u'.');
}

// A long caption wraps over its field, at most about 30 characters wide,
// rather than widening its column past the room of a narrow place.
void Quebra_Legenda(QWidget *caixa)
{
    auto *legenda = caixa->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (!legenda)
        return;
    const QFontMetrics medida(legenda->font());
    legenda->setWordWrap(true);
    // In a row with a taller caption, the caption stays just above its field.
    legenda->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    legenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    legenda->setMinimumWidth(std::min(medida.horizontalAdvance(legenda->text()) + 1, 30 * medida.averageCharWidth()));
}

// The room beside a code for its name, in average characters.
constexpr int Largura_Nome_Codigo = 30;

// The rows the browse grid keeps room for however little room its place
// leaves the form: the place scrolls the form instead, so that a row can
// still be seen and picked for Alterar or Excluir. The room is the same with
// fewer rows, so that the form does not change its height as rows come and go.
constexpr int Linhas_Minimas_Grade = 4;

// The browse grid, at least as tall as its header, a few rows and its
// horizontal scroll bar.
class Grade_Registros : public QTableView
{
public:
    using QTableView::QTableView;

    QSize minimumSizeHint() const override
    {
        const QHeaderView *cabecalho = horizontalHeader();
        const int titulo = cabecalho->isHidden() ? 0
                           : cabecalho->minimumHeight() > 0 ? cabecalho->minimumHeight()
                                                            : cabecalho->sizeHint().height();
        const int altura = 2 * frameWidth() + titulo + Linhas_Minimas_Grade * verticalHeader()->defaultSectionSize()
                           + horizontalScrollBar()->sizeHint().height();
        return QTableView::minimumSizeHint().expandedTo(QSize(0, altura));
    }
};

// The grid's current row brought into sight, its columns left where they are:
// the grid made shorter keeps the row the edit panel shows in view.
void Mostra_Linha_Corrente(QTableView *grade)
{
    const QModelIndex atual = grade->currentIndex();
    if (!atual.isValid())
        return;
    QScrollBar *colunas = grade->horizontalScrollBar();
    const int posicao = colunas->value();
    grade->scrollTo(atual);
    colunas->setValue(posicao);
}

// The places a pattern ("99\\/99") has for typed characters.
int Posicoes_Padrao(const QString &mascara)
{
    int n = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == u'\\')
            ++i;
        else if (mascara[i] == u'9')
            ++n;
    }
    return n;
}

// What a number field holds as the row takes it: the amount in the regional
// notation; a number too long for an amount as typed, for the range check to
// refuse; a text that is no number as 0.
QString Texto_Numero(const QString &digitado)
{
    if (digitado.trimmed().isEmpty())
        return QString();
    ::Valor lido;
    switch (::Valor::tentaLer(digitado, lido)) {
    case Mascara::Leitura::Numero: return lido.texto();
    case Mascara::Leitura::Estouro: return digitado.trimmed();
    case Mascara::Leitura::Nao_Numero: break;
    }
    return ::Valor().texto();
}

// The focus back in a field whose value a check refused.
void Devolve_Foco(QWidget *w)
{
    if (w && w->isEnabled())
        FieldEntry::devolveFoco(w);
}

}

frmListaRegistros::frmListaRegistros(Descricao_Lista descricao, QWidget *parent)
    : QWidget(parent), m_lista(std::move(descricao))
{
    const Descricao_Lista &d = m_lista.Descricao();
    setObjectName(d.formulario);
    setProperty("Tag", d.tag);
    setAutoFillBackground(true);
    QPalette cinza = palette();
    cinza.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(cinza);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    m_filtro = new FiltroCampos(this, true);
    m_filtro->previa([this](QWidget *w, QEvent *evento) {
        return evento->type() == QEvent::KeyPress && Tecla_Previa(w, static_cast<QKeyEvent *>(evento));
    });

    auto *layout = new QVBoxLayout(this);
    lblTituloForm = new QLabel(this);
    lblTituloForm->setObjectName(QStringLiteral("lblTituloForm"));
    lblTituloForm->setTextFormat(Qt::PlainText);
    QFont negrito = fonte;
    negrito.setBold(true);
    negrito.setPointSizeF(9.75);
    lblTituloForm->setFont(negrito);
    // A long title wraps rather than widening the form past its place.
    lblTituloForm->setWordWrap(true);
    layout->addWidget(lblTituloForm);
    const QStringList rotulos = d.rotulos ? d.rotulos() : QStringList();
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *rotulo = new QLabel(rotulos[i], this);
        rotulo->setObjectName(QStringLiteral("lblTitulo%1").arg(i + 1));
        rotulo->setTextFormat(Qt::PlainText);
        m_rotulos << rotulo;
        layout->addWidget(rotulo);
    }

    auto *topo = new QHBoxLayout;
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    // Browsing, the edit panel is switched off but shows the grid's row: its
    // captions and values keep their colours.
    QPalette painel = Picture3->palette();
    for (const QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        painel.setColor(QPalette::Disabled, papel, painel.color(QPalette::Active, papel));
    Picture3->setPalette(painel);
    panInclAltExc = new QWidget(this);
    panInclAltExc->setObjectName(QStringLiteral("panInclAltExc"));
    auto *botoes = new QVBoxLayout(panInclAltExc);
    cmdIncluir = Botao(QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"), panInclAltExc);
    cmdAlterar = Botao(QStringLiteral("cmdAlterar"), QStringLiteral("Al&terar"), panInclAltExc);
    cmdExcluir = Botao(QStringLiteral("cmdExcluir"), QStringLiteral("E&xcluir"), panInclAltExc);
    for (QPushButton *b : {cmdIncluir, cmdAlterar, cmdExcluir})
        botoes->addWidget(b);
    pancmdOkCancel = new QWidget(this);
    pancmdOkCancel->setObjectName(QStringLiteral("pancmdOkCancel"));
    auto *okCancel = new QVBoxLayout(pancmdOkCancel);
    cmdOk = Botao(QStringLiteral("cmdOk"), QStringLiteral("Ok"), pancmdOkCancel);
    cmdCancelar = Botao(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), pancmdOkCancel);
    okCancel->addWidget(cmdOk);
    okCancel->addWidget(cmdCancelar);
    okCancel->addStretch(1);
    // The buttons at the right of the fields, beside them: the fields take
    // fewer columns where the place is narrow, so that both stay in sight.
    // Ok/Cancelar take the place of Incluir/Alterar/Excluir in one stack, as
    // wide as the wider of them in any font or style, so that the fields keep
    // their columns when a row is added or changed.
    panBotoes = new QStackedWidget(this);
    panBotoes->setObjectName(QStringLiteral("panBotoes"));
    panBotoes->addWidget(panInclAltExc);
    panBotoes->addWidget(pancmdOkCancel);
    panBotoes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    topo->addWidget(Picture3);
    topo->addWidget(panBotoes, 0, Qt::AlignTop);
    topo->addStretch(1);
    layout->addLayout(topo);

    PicGrid = new QWidget(this);
    PicGrid->setObjectName(QStringLiteral("PicGrid"));
    auto *layoutGrade = new QVBoxLayout(PicGrid);
    layoutGrade->setContentsMargins(0, 0, 0, 0);
    grade = new Grade_Registros(PicGrid);
    grade->setObjectName(d.grade);
    layoutGrade->addWidget(grade);
    layout->addWidget(PicGrid, 1);

    connect(cmdIncluir, &QPushButton::clicked, this, &frmListaRegistros::Inclui_Registro);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmListaRegistros::Altera_Registro);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmListaRegistros::Exclui_Registro);
    connect(cmdOk, &QPushButton::clicked, this, &frmListaRegistros::Confirma_Registro);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmListaRegistros::Cancela_Edicao);

    Monta_Campos();
    const bool carregada = m_lista.Carrega_Lista();
    lblTituloForm->setText(m_lista.Titulo());
    setWindowTitle(m_lista.Titulo());
    Monta_Grade();
    Atualiza_Totais();
    Mostra_Edicao(false);
    Formularios::Colore_Campos_Estado(this, m_lista.Modo(), d.grupoGrade, 3);
    Ajusta_Botoes();
    if (!carregada)
        cmdIncluir->setEnabled(false);
    // The first activation: an empty list waits for Incluir, a full one shows its rows.
    setFocusProxy(m_lista.Quantidade() == 0 ? static_cast<QWidget *>(cmdIncluir) : grade);
}

frmListaRegistros::~frmListaRegistros()
{
    // A row still pending when the form goes is never written.
    if (m_lista.Editando())
        m_lista.Cancela_Edicao();
}

// ---------------------------------------------------------------- layout

void frmListaRegistros::Monta_Campos()
{
    const Descricao_Lista &d = m_lista.Descricao();
    const QStringList ocultos = d.ocultos ? d.ocultos() : QStringList();
    auto *grid = new Grade_Campos(Picture3);
    for (const Campo_Lista &c : d.campos) {
        QWidget *campo = Com_Anexos(c, Cria_Campo(c));
        QWidget *caixa = Formularios::Legendado(c.legenda, campo, Picture3);
        Quebra_Legenda(caixa);
        grid->addWidget(caixa);
        if (ocultos.contains(c.coluna))
            caixa->hide();
    }
}

QWidget *frmListaRegistros::Cria_Campo(const Campo_Lista &c)
{
    QWidget *campo = nullptr;
    if (c.tipo == Campo_Lista::Escolha) {
        auto *lista = new Lista_Escolha(Picture3);
        auto *linhas = new RecordSourceModel(lista);
        try {
            CarregaDados::Carrega_Combo_Tabela(*linhas, c.tabela, c.filtro);
        } catch (const RuntimeError::Raised &falha) {
            Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        }
        auto *filtro = new QSortFilterProxyModel(lista);
        filtro->setSourceModel(linhas);
        lista->setModel(filtro);
        auto ajusta = [lista, filtro, linhas, c] {
            filtro->setFilterKeyColumn(qMax(0, linhas->record().indexOf(c.armazenada)));
            lista->setModelColumn(qMax(0, linhas->record().indexOf(c.exibida)));
            // The box measures the entries of the column it shows.
            lista->updateGeometry();
        };
        ajusta();
        connect(linhas, &QAbstractItemModel::modelReset, lista, ajusta);
        lista->setCurrentIndex(-1);
        m_escolhas.insert(c.coluna, filtro);
        connect(lista, &QComboBox::currentIndexChanged, this, [this, c] {
            if (!m_carregando && m_lista.Editando())
                Protegido([&] {
                    Dependencia_Mudou(c);
                    Ajusta_Edicao(c.coluna);
                    Aplica_Travados();
                }, QStringLiteral("Ajusta_Edicao"));
        });
        campo = lista;
    } else if (c.tipo == Campo_Lista::Marca) {
        auto *marca = new QCheckBox(Picture3);
        connect(marca, &QCheckBox::toggled, this, [this, c] {
            if (!m_carregando && m_lista.Editando())
                Protegido([&] { Ajusta_Edicao(c.coluna); }, QStringLiteral("Ajusta_Edicao"));
        });
        campo = marca;
    } else {
        auto *texto = new QLineEdit(Picture3);
        switch (c.tipo) {
        case Campo_Lista::Padrao:
            texto->setInputMask(Mascara::mascaraEntradaQt(c.mascara));
            Formularios::Ajusta_Largura_Mascara(texto);
            m_filtro->filtra(texto, QStringLiteral("1"));
            if (c.aoCompletar)
                connect(texto, &QLineEdit::textChanged, this, [this, c] { Completa_Campo(c); });
            break;
        case Campo_Lista::Numero:
            texto->setAlignment(Qt::AlignRight);
            texto->setMaxLength(24);
            // No decimal place beyond what the field shows, as the grids take an amount.
            m_filtro->filtra(texto, QStringLiteral("1"), Decimal(c.mascara), c.sinalMenos,
                             Lista_Registros::Padrao_Numero(c));
            break;
        default:
            if (c.largura > 0)
                texto->setMaxLength(c.largura);
            m_filtro->filtra(texto, QStringLiteral("2"));
            break;
        }
        campo = texto;
    }
    campo->setObjectName(c.nome);
    campo->setProperty("Tag", c.grupo);
    campo->installEventFilter(this);
    m_campos.insert(c.coluna, campo);
    return campo;
}

QWidget *frmListaRegistros::Com_Anexos(const Campo_Lista &c, QWidget *campo)
{
    if (!c.arvore && c.sufixo.isEmpty() && c.prefixo.isEmpty())
        return campo;
    auto *linha = new QWidget(Picture3);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!c.prefixo.isEmpty()) {
        auto *prefixo = new QLabel(c.prefixo, linha);
        prefixo->setTextFormat(Qt::PlainText);
        layout->addWidget(prefixo);
    }
    layout->addWidget(campo);
    if (!c.sufixo.isEmpty()) {
        auto *sufixo = new QLabel(c.sufixo, linha);
        sufixo->setObjectName(c.nomeSufixo);
        sufixo->setTextFormat(Qt::PlainText);
        layout->addWidget(sufixo);
    }
    if (c.arvore) {
        const Arvore_Codigos &a = *c.arvore;
        auto *botao = new QPushButton(QStringLiteral("..."), linha);
        botao->setObjectName(a.botao);
        m_botoesArvore << botao;
        botao->setToolTip(a.dica);
        botao->setFixedWidth(24);
        auto *rotulo = new QLabel(linha);
        rotulo->setObjectName(a.rotulo);
        rotulo->setTextFormat(Qt::PlainText);
        // A long name wraps beside the code rather than squeezing it, in a
        // room of its own that the name shown never changes: the panel's
        // columns stay as they are when a name appears.
        rotulo->setWordWrap(true);
        rotulo->setFixedWidth(Largura_Nome_Codigo * rotulo->fontMetrics().averageCharWidth());
        layout->addWidget(botao);
        layout->addWidget(rotulo);
        // Floats over the form under the field.
        auto *arvore = new Seletor_Arvore(a.arvore, a.escolhe, this);
        m_arvores.insert(c.coluna, arvore);
        m_rotulosCodigo.insert(c.coluna, rotulo);
        m_arvoresPendentes.insert(c.coluna);
        connect(botao, &QPushButton::clicked, this, [this, c] { Abre_Arvore(c); });
        connect(arvore, &Seletor_Arvore::clicado, this, [this, c](QTreeWidgetItem *no) { Escolhe_No(c, no->text(0)); });
        connect(arvore, &Seletor_Arvore::escolhido, this, [this, c](QTreeWidgetItem *no) { Escolhe_No(c, no->text(0)); });
        if (auto *texto = qobject_cast<QLineEdit *>(campo))
            connect(texto, &QLineEdit::textChanged, this,
                    [this, c, texto] { Mostra_Nome_Codigo(c, Formularios::Valor_Campo(texto)); });
    }
    return linha;
}

void frmListaRegistros::Abre_Arvore(const Campo_Lista &c)
{
    Seletor_Arvore *arvore = m_arvores.value(c.coluna);
    if (!arvore || !c.arvore)
        return;
    if (m_arvoresPendentes.contains(c.coluna)) {
        try {
            arvore->Monta(c.arvore->nos());
        } catch (const RuntimeError::Raised &falha) {
            Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
            return;
        }
        m_arvoresPendentes.remove(c.coluna);
    }
    // 2800 twips high.
    arvore->Mostra(m_campos.value(c.coluna), m_rotulosCodigo.value(c.coluna), 187);
}

void frmListaRegistros::Escolhe_No(const Campo_Lista &c, const QString &texto)
{
    if (!m_lista.Editando())
        return;
    const QString codigo = c.arvore->codigo(texto);
    Define(c, codigo);
    m_aceitos.insert(c.coluna, codigo);
    Mostra_Nome_Codigo(c, codigo);
    VarPublica::Mensagens_Ativas = -1;
}

// An emptied field empties the label; a code that is not there leaves it as it was.
void frmListaRegistros::Mostra_Nome_Codigo(const Campo_Lista &c, const QString &codigo)
{
    QLabel *rotulo = m_rotulosCodigo.value(c.coluna);
    if (!rotulo || !c.arvore)
        return;
    QString nome;
    if (!codigo.trimmed().isEmpty()) {
        try {
            nome = c.arvore->nome(codigo.trimmed());
        } catch (const RuntimeError::Raised &falha) {
            Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        }
        if (nome.isEmpty())
            return;
    }
    const int largura = c.arvore->largura;
    const bool corta = c.arvore->cortaNaLargura ? nome.size() >= largura : nome.size() > largura;
    rotulo->setText(corta ? nome.left(largura) + QStringLiteral("...") : nome);
    rotulo->setToolTip(nome);
}

void frmListaRegistros::Completa_Campo(const Campo_Lista &c)
{
    auto *texto = qobject_cast<QLineEdit *>(m_campos.value(c.coluna));
    if (m_carregando || m_saindo || !m_lista.Editando() || !texto || VarPublica::Mensagem_Aberta == -1)
        return;
    // Complete: a character in every place of the pattern (the places of a
    // Qt mask that this system writes take a digit or nothing).
    const QString valor = Formularios::Valor_Campo(texto);
    if (valor.size() != Posicoes_Padrao(c.mascara) || valor.contains(u' '))
        return;
    std::optional<Falha_Lista> falha;
    if (!Protegido([&] { falha = c.aoCompletar(valor, Valores(), m_lista); }, QStringLiteral("Completa_Campo")))
        return;
    if (!falha) {
        m_aceitos.insert(c.coluna, valor);
        return;
    }
    const QScopedValueRollback saindo(m_saindo, true);
    m_lista.Mensagem(falha->codigo, 16, falha->valor);
    Substitui(*falha);
    Devolve_Foco(m_campos.value(falha->campo.isEmpty() ? c.coluna : falha->campo));
}

void frmListaRegistros::Substitui(const Falha_Lista &falha)
{
    if (!falha.substituto)
        return;
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        if (c.coluna == falha.campo) {
            Define(c, *falha.substituto);
            m_aceitos.insert(c.coluna, falha.substituto->trimmed());
        }
}

void frmListaRegistros::Linha_Mudou(int linha)
{
    const Descricao_Lista &d = m_lista.Descricao();
    if (!d.linhaCorrente)
        return;
    try {
        d.linhaCorrente(m_lista, linha >= 0 && linha < m_lista.Quantidade() ? linha : -1);
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
}

void frmListaRegistros::Monta_Grade()
{
    const Descricao_Lista &d = m_lista.Descricao();
    grade->setModel(&m_lista.Modelo());
    if (d.listaGrade) {
        m_listaGrade = new RecordSourceModel(this);
        try {
            d.listaGrade(*m_listaGrade);
        } catch (const RuntimeError::Raised &falha) {
            Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        }
    }
    auto *delegado = new DelegadoColunasFicha(d.tag, grade, m_listaGrade);
    QHash<int, QString> formatos;
    for (int i = 0; i < d.colunas.size(); ++i)
        if (!d.colunas[i].formato.isEmpty())
            formatos.insert(i, d.colunas[i].formato);
    delegado->defineFormatos(formatos);
    // Amounts stand right-aligned, over the totals of the footer.
    QSet<int> direita;
    const QSqlRecord registro = m_lista.Modelo().record();
    for (const QString &coluna : d.totais)
        direita << registro.indexOf(coluna);
    for (const Campo_Lista &c : d.campos)
        if (c.tipo == Campo_Lista::Numero)
            direita << registro.indexOf(c.coluna);
    direita.remove(-1);
    delegado->defineDireita(direita);
    // A damaged stored amount shows as it stands, never as a figure no row holds.
    QSet<int> valores;
    for (const auto &[coluna, legenda] : Lista_Registros::Colunas_Valor(d))
        valores << registro.indexOf(coluna);
    valores.remove(-1);
    delegado->defineTextoProprio([valores](const QModelIndex &indice) -> std::optional<QString> {
        if (!valores.contains(indice.column()))
            return std::nullopt;
        const Campo_Entrega::Leitura lido = Campo_Entrega::Le_Valor(indice.data(Qt::DisplayRole));
        return lido.Danificado() ? std::optional<QString>(lido.texto) : std::nullopt;
    });
    grade->setItemDelegate(delegado);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    // The captions keep their weight whatever row is chosen: the header's
    // height is measured for them as they are.
    grade->horizontalHeader()->setHighlightSections(false);
    grade->viewport()->installEventFilter(this);
    connect(&m_lista.Modelo(), &QAbstractItemModel::modelReset, this, &frmListaRegistros::Ajusta_Grade);
    // A column the user drags keeps its width when the columns fit again.
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
        if (m_encaixando || largura <= 0)
            return;
        m_arrastadas.insert(coluna, largura);
        Ajusta_Altura_Cabecalho();
    });
    // Browsing, the edit panel shows the row the grid is on.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (!m_lista.Editando() && atual.isValid())
            Mostra_Linha(atual.row());
        if (!m_selecionando && !m_lista.Editando() && atual.isValid())
            Linha_Mudou(atual.row());
    });
    if (!d.totais.isEmpty()) {
        QList<int> totais;
        for (const QString &coluna : d.totais)
            totais << m_lista.Modelo().record().indexOf(coluna);
        m_rodape = new RodapeTotais(grade, m_lista.Modelo().record().indexOf(d.rotuloTotal), totais, PicGrid);
        PicGrid->layout()->addWidget(m_rodape);
    }
    if (int *corrente = d.corrente)
        connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, corrente](const QModelIndex &atual) {
                    if (atual.isValid() && m_lista.Quantidade() > 0)
                        *corrente = m_lista.Seq_Da_Linha(atual.row());
                });
    Ajusta_Grade();
    Seleciona_Linha(0);
}

void frmListaRegistros::Atualiza_Totais()
{
    if (!m_rodape)
        return;
    m_rodape->Mostra(m_lista.Totaliza_Colunas());
    if (Alarga_Colunas_Rodape())
        Encaixa_Colunas();
}

QString frmListaRegistros::Texto_Rodape(const QString &coluna) const
{
    return m_rodape ? m_rodape->Texto(m_lista.Modelo().record().indexOf(coluna)) : QString();
}

// Once per reading of the list: the columns measured and fitted.
void frmListaRegistros::Ajusta_Grade()
{
    const QScopedValueRollback encaixando(m_encaixando, true);
    const Descricao_Lista &d = m_lista.Descricao();
    const QStringList ocultos = d.ocultos ? d.ocultos() : QStringList();
    QAbstractItemModel &modelo = m_lista.Modelo();
    for (int i = 0; i < modelo.columnCount(); ++i) {
        const bool visivel = i < d.colunas.size() && !ocultos.contains(d.colunas[i].coluna);
        if (i < d.colunas.size())
            modelo.setHeaderData(i, Qt::Horizontal, d.colunas[i].legenda);
        grade->setColumnHidden(i, !visivel);
    }
    Dimensiona_Colunas();
    if (m_rodape)
        m_rodape->Sincroniza();
    Alarga_Colunas_Rodape();
    Encaixa_Colunas();
}

bool frmListaRegistros::Coluna_Texto(int coluna) const
{
    const Descricao_Lista &d = m_lista.Descricao();
    if (coluna >= d.colunas.size())
        return false;
    const Coluna_Grade &c = d.colunas[coluna];
    if (c.coluna == d.numero || !c.formato.isEmpty() || d.totais.contains(c.coluna))
        return false;
    for (const Campo_Lista &campo : d.campos)
        if (campo.coluna == c.coluna && campo.tipo != Campo_Lista::Texto && campo.tipo != Campo_Lista::Escolha)
            return false;
    return Formularios::Coluna_Ficha_Texto(d.tag, coluna);
}

// A column holds its values up to about 30 characters: a longer one (a
// revenue code's name) is cut at the column's edge and shows whole in its
// tooltip. Its caption wraps, at about 14 characters a line where its values
// are narrower, never within a word. A free-text column may give up width
// down to its floor, about 12 characters; where the other columns still do
// not fit, down to its caption's longest word, as its width with no rows.
void frmListaRegistros::Dimensiona_Colunas()
{
    QHeaderView *cabecalho = grade->horizontalHeader();
    cabecalho->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const QFontMetrics medida(cabecalho->font());
    const int margem = Formularios::Margem_Legenda(grade);
    const int media = QFontMetrics(grade->font()).averageCharWidth();
    const int linhaLegenda = 14 * medida.averageCharWidth();
    const QAbstractItemView *vista = grade;
    m_encaixes = QList<Formularios::Coluna_Encaixe>(grade->model()->columnCount());
    for (int i = 0; i < m_encaixes.size(); ++i) {
        if (grade->isColumnHidden(i))
            continue;
        const QString legenda = grade->model()->headerData(i, Qt::Horizontal).toString();
        const int palavra = Formularios::Largura_Palavra_Legenda(grade, legenda);
        const int largura = std::max({palavra, std::min(medida.horizontalAdvance(legenda) + margem, linhaLegenda),
                                      std::min(vista->sizeHintForColumn(i), 30 * media)});
        m_encaixes[i] = Formularios::Encaixe_Coluna(grade, largura, palavra, Coluna_Texto(i));
    }
}

// A column is also as wide as what the footer shows under it ("TOTAL", a
// total larger than any of its cells), and never gives up that width.
bool frmListaRegistros::Alarga_Colunas_Rodape()
{
    if (!m_rodape)
        return false;
    bool alargou = false;
    for (int i = 0; i < m_encaixes.size(); ++i) {
        if (grade->isColumnHidden(i))
            continue;
        const int largura = m_rodape->Largura_Texto(i);
        Formularios::Coluna_Encaixe &c = m_encaixes[i];
        alargou = alargou || largura > c.pisoMinimo;
        c = {std::max(c.largura, largura), std::max(c.piso, largura), std::max(c.pisoMinimo, largura)};
    }
    return alargou;
}

// Where the columns are wider than the grid's view, the free-text columns
// (whose values are cut with the whole text in a tooltip anyway) give up
// width, the widest first, down to their floors, so that the amounts and the
// footer's totals stay in sight; where even the floors do not fit, the grid
// scrolls.
void frmListaRegistros::Encaixa_Colunas()
{
    const QScopedValueRollback encaixando(m_encaixando, true);
    m_larguraVista = grade->viewport()->width();
    // A column the user dragged keeps the width given it.
    QList<Formularios::Coluna_Encaixe> colunas = m_encaixes;
    for (int i = 0; i < colunas.size(); ++i)
        if (grade->isColumnHidden(i))
            colunas[i] = {};
        else if (m_arrastadas.contains(i))
            colunas[i] = {m_arrastadas.value(i), m_arrastadas.value(i), m_arrastadas.value(i)};
    const QList<int> larguras = Formularios::Encaixa_Larguras(colunas, m_larguraVista);
    for (int i = 0; i < larguras.size(); ++i)
        if (!grade->isColumnHidden(i))
            grade->setColumnWidth(i, larguras[i]);
    Formularios::Define_Largura_Colunas(grade, colunas);
    Ajusta_Altura_Cabecalho();
}

void frmListaRegistros::Ajusta_Altura_Cabecalho()
{
    Formularios::Ajusta_Altura_Cabecalho(grade, QFontMetrics(grade->horizontalHeader()->font()).height());
}

void frmListaRegistros::Ajusta_Botoes()
{
    const bool linhas = m_lista.Quantidade() > 0;
    cmdAlterar->setEnabled(linhas);
    cmdExcluir->setEnabled(linhas);
    cmdIncluir->setEnabled(m_lista.Pode_Incluir());
}

void frmListaRegistros::Mostra_Edicao(bool editando)
{
    Picture3->setEnabled(editando);
    PicGrid->setEnabled(!editando);
    QWidget *pagina = editando ? pancmdOkCancel : panInclAltExc;
    // A button of the panel that goes hands the focus to the first button of
    // the one that comes: the stack would hand it on the way to the next
    // field, whose leaving runs its checks.
    const bool nosBotoes = panBotoes->isAncestorOf(QApplication::focusWidget());
    if (nosBotoes)
        panBotoes->setFocus();
    panBotoes->setCurrentWidget(pagina);
    if (!nosBotoes)
        return;
    for (QPushButton *b : pagina->findChildren<QPushButton *>())
        if (b->isEnabled()) {
            b->setFocus();
            return;
        }
}

// While a row is edited every field looks as its lock says, white where it
// takes typing and grey where it does not: the edit state's colours repaint
// only their groups, and a field of another group would keep the grey the
// browsing state gave it.
void frmListaRegistros::Aplica_Bloqueios(const QStringList &outros)
{
    const Descricao_Lista &d = m_lista.Descricao();
    const QStringList bloqueados = (d.bloqueados ? d.bloqueados() : QStringList()) + outros;
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        const bool bloqueado = bloqueados.contains(it.key());
        if (bloqueado || !it.value()->isEnabled() || m_lista.Editando())
            Formularios::Trava_Campo(it.value(), bloqueado);
    }
}

void frmListaRegistros::Aplica_Travados()
{
    const Descricao_Lista &d = m_lista.Descricao();
    if (!d.travados)
        return;
    const QStringList travados = d.travados(Valores());
    for (const Campo_Lista &c : d.campos) {
        const bool travado = travados.contains(c.coluna);
        if (!travado && !m_travados.contains(c.coluna))
            continue;
        QWidget *w = m_campos.value(c.coluna);
        if (travado)
            Define(c, QStringLiteral("0"));
        Formularios::Trava_Campo(w, travado);
    }
    m_travados = travados;
}

void frmListaRegistros::Ajusta_Edicao(const QString &mudou)
{
    const Descricao_Lista &d = m_lista.Descricao();
    if (!d.ajusta || !m_lista.Editando()) {
        Aplica_Bloqueios();
        return;
    }
    const Registro antes = Valores();
    Registro depois = antes;
    const QStringList bloqueados = d.ajusta(depois, mudou, m_lista);
    for (const Campo_Lista &c : d.campos) {
        const bool mudouValor = depois.value(c.coluna) != antes.value(c.coluna);
        // A value the user is typing keeps its mask while other fields change.
        if (c.mascaraDaLinha && (mudou.isEmpty() || mudouValor || depois.value(c.coluna).trimmed().isEmpty()))
            Aplica_Mascara(c, depois);
        else if (!mudouValor)
            continue;
        Define(c, depois.value(c.coluna));
        m_aceitos.insert(c.coluna, depois.value(c.coluna).trimmed());
    }
    Aplica_Bloqueios(bloqueados);
}

// ---------------------------------------------------------------- values

const Campo_Lista *frmListaRegistros::Descricao_Campo(const QWidget *w) const
{
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        if (m_campos.value(c.coluna) == w)
            return &c;
    return nullptr;
}

QString frmListaRegistros::Valor(const Campo_Lista &c) const
{
    QWidget *w = m_campos.value(c.coluna);
    if (auto *marca = qobject_cast<QCheckBox *>(w))
        return marca->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *lista = qobject_cast<QComboBox *>(w)) {
        const QSortFilterProxyModel *filtro = m_escolhas.value(c.coluna);
        if (lista->currentIndex() < 0 || !filtro)
            return QString();
        return filtro->index(lista->currentIndex(), filtro->filterKeyColumn()).data().toString().trimmed();
    }
    auto *texto = qobject_cast<QLineEdit *>(w);
    if (!texto)
        return QString();
    // A damaged stored amount still as the field shows it goes to the checks
    // as it stands, for them to refuse, not read as a typed figure.
    if (c.tipo == Campo_Lista::Numero && m_danificados.contains(c.coluna)
        && texto->text() == m_danificados.value(c.coluna))
        return texto->text();
    if (c.tipo == Campo_Lista::Numero)
        return Texto_Numero(texto->text());
    return Formularios::Valor_Campo(texto);
}

void frmListaRegistros::Define(const Campo_Lista &c, const QString &valor)
{
    const QScopedValueRollback carregando(m_carregando, true);
    QWidget *w = m_campos.value(c.coluna);
    if (auto *marca = qobject_cast<QCheckBox *>(w)) {
        // A box stored by another program may hold -1 for ticked.
        const QString v = valor.trimmed();
        marca->setChecked(!v.isEmpty() && v != u"0" && v.compare(u"false", Qt::CaseInsensitive) != 0);
        return;
    }
    if (auto *lista = qobject_cast<QComboBox *>(w)) {
        const QSortFilterProxyModel *filtro = m_escolhas.value(c.coluna);
        int indice = -1;
        for (int i = 0; filtro && !valor.trimmed().isEmpty() && i < filtro->rowCount() && indice < 0; ++i)
            if (filtro->index(i, filtro->filterKeyColumn()).data().toString().trimmed() == valor.trimmed())
                indice = i;
        lista->setCurrentIndex(indice);
        return;
    }
    auto *texto = qobject_cast<QLineEdit *>(w);
    if (!texto)
        return;
    ::Valor lido;
    // A text that is no number shows as 0; a damaged stored value (a row
    // stored by another program) as it stands, for the field's check to refuse.
    if (c.tipo == Campo_Lista::Numero && !valor.trimmed().isEmpty() && m_danificados.value(c.coluna) != valor
        && ::Valor::tentaLer(valor, lido) != Mascara::Leitura::Estouro)
        texto->setText(lido.formata(c.mascara));
    else
        texto->setText(valor);
    // Typing into a masked field starts at its first position.
    if (c.tipo == Campo_Lista::Padrao)
        texto->setCursorPosition(0);
}

Registro frmListaRegistros::Valores() const
{
    Registro r;
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        r.insert(c.coluna, Valor(c));
    return r;
}

void frmListaRegistros::Mostra_Registro(const Registro &r)
{
    for (const Campo_Lista &c : m_lista.Descricao().campos) {
        Restringe_Lista(c, r, m_lista.Editando());
        Aplica_Mascara(c, r);
        Define(c, r.value(c.coluna));
        // A damaged amount is given back as it stands, spaces and all.
        const QString valor = r.value(c.coluna);
        m_aceitos.insert(c.coluna, m_danificados.value(c.coluna) == valor ? valor : valor.trimmed());
    }
}

void frmListaRegistros::Restringe_Lista(const Campo_Lista &c, const Registro &linha, bool restrita)
{
    QSortFilterProxyModel *filtro = m_escolhas.value(c.coluna);
    if (!filtro || (!c.codigosPermitidos && !c.codigosDaLinha))
        return;
    const QScopedValueRollback carregando(m_carregando, true);
    if (!restrita) {
        filtro->setFilterRegularExpression(QRegularExpression());
        return;
    }
    QStringList codigos;
    const QStringList permitidos = c.codigosDaLinha ? c.codigosDaLinha(linha) : c.codigosPermitidos(linha.value(c.dependeDe));
    for (const QString &codigo : permitidos)
        codigos << QRegularExpression::escape(codigo);
    filtro->setFilterRegularExpression(QRegularExpression(QStringLiteral("^\\s*(%1)\\s*$").arg(codigos.join(u'|'))));
}

void frmListaRegistros::Dependencia_Mudou(const Campo_Lista &origem)
{
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        if (c.dependeDe == origem.coluna || c.dependeDeColunas.contains(origem.coluna)) {
            Restringe_Lista(c, Valores(), true);
            Define(c, QString());
        }
}

void frmListaRegistros::Aplica_Mascara(const Campo_Lista &c, const Registro &linha)
{
    auto *texto = qobject_cast<QLineEdit *>(m_campos.value(c.coluna));
    const QString mascara = c.mascaraDaLinha && texto ? c.mascaraDaLinha(linha) : QString();
    const QString qt = mascara.isEmpty() ? QString() : Mascara::mascaraEntradaQt(mascara);
    if (!qt.isEmpty() && texto->inputMask() != qt) {
        const QScopedValueRollback carregando(m_carregando, true);
        // The field keeps the room of its widest pattern (a CNPJ's for a
        // CPF), so that the panel's columns never follow the row shown.
        const int antes = texto->minimumWidth();
        texto->setInputMask(qt);
        Formularios::Ajusta_Largura_Mascara(texto);
        texto->setMinimumWidth(std::max(antes, texto->minimumWidth()));
    }
}

// ---------------------------------------------------------------- operations

void frmListaRegistros::Inclui_Registro()
{
    m_lista.Modelo().refresh();
    if (!m_lista.Pode_Incluir()) {
        Ajusta_Botoes();
        return;
    }
    m_lista.Inclui_Registro();
    m_danificados.clear();
    Inicia_Edicao(m_lista.Descricao().grupoInclusao, m_lista.Descricao().estadoInclusao);
    // A new row has no accepted value yet, but for the amount it starts with.
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        m_aceitos.insert(c.coluna, c.tipo == Campo_Lista::Numero ? Valor(c) : QString());
}

void frmListaRegistros::Altera_Registro()
{
    if (m_lista.Altera_Registro(Linha_Corrente()))
        Inicia_Edicao(m_lista.Descricao().grupoAlteracao, m_lista.Descricao().estadoAlteracao);
}

// The edit panel on, the row shown in its fields, coloured, the first field focused.
void frmListaRegistros::Inicia_Edicao(int grupo, int estado)
{
    for (auto it = m_arvores.cbegin(); it != m_arvores.cend(); ++it) {
        m_arvoresPendentes.insert(it.key());
        it.value()->clear();
    }
    Mostra_Edicao(true);
    Mostra_Registro(m_lista.Pendente());
    Formularios::Colore_Campos_Estado(this, m_lista.Modo(), grupo, estado);
    Protegido([this] {
        Ajusta_Edicao(QString());
        Aplica_Travados();
    }, QStringLiteral("Inicia_Edicao"));
    // The first field that takes input (a stored row may lock the first ones).
    for (const Campo_Lista &c : m_lista.Descricao().campos)
        if (QWidget *w = m_campos.value(c.coluna); w && w->isEnabled() && w->isVisibleTo(this)) {
            Foca(w);
            break;
        }
}

void frmListaRegistros::Confirma_Registro()
{
    // The click whose leaving of a field was refused confirms nothing: the
    // user mends the field given back first.
    if (std::exchange(m_okRecusado, false) || !m_lista.Editando())
        return;
    switch (m_lista.Confirma_Registro(Valores())) {
    case Lista_Registros::Resultado::Recusado:
        if (m_lista.Falha_Corrente()) {
            Substitui(*m_lista.Falha_Corrente());
            Devolve_Foco(m_campos.value(m_lista.Falha_Corrente()->campo));
        }
        return;
    case Lista_Registros::Resultado::Falhou:
        return;
    case Lista_Registros::Resultado::Gravado:
        break;
    }
    Mostra_Edicao(false);
    const Descricao_Lista &d = m_lista.Descricao();
    for (const Campo_Lista &c : d.campos)
        Restringe_Lista(c, {}, false);
    Formularios::Colore_Campos_Estado(this, m_lista.Modo(), d.grupoGrade, 3);
    Seleciona_Linha(m_lista.Linha_Do_Seq(m_lista.Seq_Editado()));
    Atualiza_Totais();
    Ajusta_Botoes();
    Foca(grade);
}

void frmListaRegistros::Cancela_Edicao()
{
    const int seq = m_lista.Seq_Editado();
    m_lista.Cancela_Edicao();
    const Descricao_Lista &d = m_lista.Descricao();
    Formularios::Colore_Campos_Estado(this, m_lista.Modo(), d.grupoGrade, 3);
    Mostra_Edicao(false);
    for (const Campo_Lista &c : d.campos)
        Restringe_Lista(c, {}, false);
    const int linha = m_lista.Linha_Do_Seq(seq);
    Seleciona_Linha(linha >= 0 ? linha : 0);
    if (m_lista.Quantidade() > 0)
        Foca(grade);
}

void frmListaRegistros::Exclui_Registro()
{
    const int linha = Linha_Corrente();
    if (m_lista.Exclui_Registro(linha))
        Seleciona_Linha(qMax(0, linha - 1));
    Atualiza_Totais();
    Ajusta_Botoes();
    Foca(m_lista.Quantidade() > 0 ? static_cast<QWidget *>(grade) : cmdIncluir);
}

int frmListaRegistros::Linha_Corrente() const
{
    return grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
}

void frmListaRegistros::Seleciona_Linha(int linha)
{
    if (linha < 0 || linha >= m_lista.Quantidade()) {
        m_danificados.clear();
        Mostra_Registro({});
        Linha_Mudou(-1);
        return;
    }
    {
        const QScopedValueRollback selecionando(m_selecionando, true);
        grade->selectRow(linha);
        grade->setCurrentIndex(m_lista.Modelo().index(linha, 0));
    }
    Mostra_Linha(linha);
    Linha_Mudou(linha);
}

void frmListaRegistros::Mostra_Linha(int linha)
{
    m_danificados.clear();
    for (const Lista_Registros::Valor_Danificado &d : m_lista.Danificados_Da_Linha(linha))
        m_danificados.insert(d.coluna, d.texto);
    Mostra_Registro(m_lista.Registro_Da_Linha(linha));
}

void frmListaRegistros::Foca(QWidget *w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- events

bool frmListaRegistros::Sai_Campo(QWidget *w, Qt::FocusReason motivo)
{
    const Campo_Lista *c = Descricao_Campo(w);
    const bool numero = c && c->tipo == Campo_Lista::Numero;
    if (!c || (!c->aoSair && !c->ajustaAoSair && !numero) || !m_lista.Editando() || m_saindo
        || VarPublica::Mensagem_Aberta == -1)
        return true;
    if (QApplication::focusWidget() == cmdCancelar)
        return true;
    const QString valor = Valor(*c);
    // The amount's range first: the family's check reads the value as an amount.
    std::optional<Falha_Lista> falha = m_lista.Critica_Faixa(*c, valor);
    bool relatada = false;
    if (!falha && c->aoSair && !valor.isEmpty()) {
        m_lista.Define_Campos(Valores());
        relatada = !Protegido([&] { falha = c->aoSair(valor, m_lista); }, QStringLiteral("Sai_Campo"));
        if (relatada)
            falha = Falha_Lista{};
    }
    if (falha) {
        const QScopedValueRollback saindo(m_saindo, true);
        // A click on Ok that left the field goes no further than the refusal.
        if (motivo == Qt::MouseFocusReason && QApplication::focusWidget() == cmdOk) {
            m_okRecusado = true;
            QTimer::singleShot(0, this, [this] { m_okRecusado = false; });
        }
        if (!relatada)
            m_lista.Mensagem(falha->codigo, 16, falha->valor);
        Define(*c, falha->substituto.value_or(m_aceitos.value(c->coluna)));
        Devolve_Foco(w);
        return false;
    }
    if (c->aoSair || numero)
        m_aceitos.insert(c->coluna, valor);
    if (c->ajustaAoSair)
        Protegido([&] { Ajusta_Edicao(c->coluna); }, QStringLiteral("Ajusta_Edicao"));
    return true;
}

bool frmListaRegistros::Protegido(const std::function<void()> &passo, const QString &rotina)
{
    try {
        passo();
        return true;
    } catch (const FalhaCalculo &falha) {
        m_lista.Relata_Calculo(falha, rotina);
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    return false;
}

// A number typed into a field shows in the field's pattern once the field is
// left ("4000000" becomes "4.000.000,00"), as a stored one shows. What the
// field gives back is the number typed: a text that is no number, or that the
// pattern would round (a damaged stored value, which no key brings in), stays
// as typed.
void frmListaRegistros::Mostra_Numero_Formatado(QWidget *w)
{
    const Campo_Lista *c = Descricao_Campo(w);
    auto *campo = qobject_cast<QLineEdit *>(w);
    if (!c || !campo || c->tipo != Campo_Lista::Numero || c->mascara.isEmpty())
        return;
    const QString texto = campo->text();
    ::Valor valor;
    if (texto.trimmed().isEmpty() || ::Valor::tentaLer(texto, valor) != Mascara::Leitura::Numero)
        return;
    const QString formatado = valor.formata(c->mascara);
    ::Valor lido;
    if (formatado == texto || ::Valor::tentaLer(formatado, lido) != Mascara::Leitura::Numero || lido != valor)
        return;
    campo->setText(formatado);
}

bool frmListaRegistros::eventFilter(QObject *objeto, QEvent *evento)
{
    // The grid's view resized (the window, the tree's splitter): its columns
    // fit again, and its current row stays in view once the grid has laid
    // itself out for its new size.
    if (grade && objeto == grade->viewport()) {
        if (evento->type() == QEvent::Resize && grade->viewport()->width() != m_larguraVista)
            Encaixa_Colunas();
        if (evento->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] { Mostra_Linha_Corrente(grade); }, Qt::QueuedConnection);
        return false;
    }
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w)
        return false;
    if (evento->type() == QEvent::FocusOut) {
        // Another window or a popup taking the focus is not leaving the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Only a field left for good shows its number formatted: a refused one
        // keeps the focus and the value given back.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && Sai_Campo(w, motivo))
            Mostra_Numero_Formatado(w);
        return false;
    }
    // F4 never opens a choice list.
    if (evento->type() == QEvent::KeyPress)
        return static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F4 && qobject_cast<QComboBox *>(w);
    return false;
}

// Enter moves from any field of the panel to the next one, as Tab does: the
// field's checks run as it is left, and one that refuses its value keeps the
// focus. A code tree's "..." button is no field: Enter passes it by, while
// Tab and a click still reach it. On a button Enter presses it. An open
// choice list is a window of its own: its Enter chooses the highlighted row,
// and comes here as the closed list's.
bool frmListaRegistros::Tecla_Previa(QWidget *w, const QKeyEvent *tecla)
{
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (Descricao_Campo(w)) {
        Vai_Para_Proximo_Campo();
        return true;
    }
    auto *botao = qobject_cast<QPushButton *>(w);
    if (!botao)
        return false;
    botao->click();
    return true;
}

// Qt's own Tab order, with the trees' buttons out of it for this one move.
void frmListaRegistros::Vai_Para_Proximo_Campo()
{
    QList<Qt::FocusPolicy> politicas;
    for (QPushButton *b : std::as_const(m_botoesArvore)) {
        politicas << b->focusPolicy();
        b->setFocusPolicy(Qt::ClickFocus);
    }
    focusNextChild();
    for (qsizetype i = 0; i < m_botoesArvore.size(); ++i)
        m_botoesArvore[i]->setFocusPolicy(politicas[i]);
}

void frmListaRegistros::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (m_ativado)
        return;
    m_ativado = true;
    QTimer::singleShot(0, this, [this] {
        QWidget *alvo = focusProxy();
        setFocusProxy(nullptr);
        Formularios::Coloca_Foco(this, [this, alvo] { Foca(alvo); });
        Avisa_Danificados();
    });
}

// Once, as the list opens: its stored amounts that no amount reads, each named
// by its row's number and its field, in one message.
void frmListaRegistros::Avisa_Danificados()
{
    const QList<Lista_Registros::Valor_Danificado> danificados = m_lista.Danificados();
    if (danificados.isEmpty())
        return;
    QStringList detalhe;
    for (const Lista_Registros::Valor_Danificado &d : danificados)
        detalhe << QStringLiteral("Registro %1, %2: %3").arg(d.registro).arg(d.legenda, d.texto);
    const bool numero = danificados.first().falha == Campo_Entrega::Falha::Nao_Numero;
    m_lista.Mensagem(numero ? QStringLiteral("001464") : QStringLiteral("001455"), 16, std::nullopt,
                     detalhe.join(u'\n'));
}

void frmListaRegistros::closeEvent(QCloseEvent *evento)
{
    VarPublica::Mensagens_Ativas = -1;
    if (m_lista.Editando())
        m_lista.Cancela_Edicao();
    evento->accept();
}
