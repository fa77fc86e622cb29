#include "Ficha_Linhas.h"

#include "Grade_Linhas.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Yes and No, question icon.
constexpr int Estilo_Pergunta = 36;

// The form's margin on either side of its title and grid.
constexpr int Margem_Lateral = 8;

QString Descricao_Falha(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const RuntimeError::Raised *>(&e))
        return r->error.description;
    if (const auto *f = dynamic_cast<const FalhaCalculo *>(&e))
        return f->descricao();
    return QString::fromLocal8Bit(e.what());
}

long Numero_Falha(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const RuntimeError::Raised *>(&e))
        return r->error.number;
    return RuntimeError::TypeMismatch;
}

}

// What the save writes beside the grid's cells that the form's option groups
// choose: the answers of the information sheets and 29A, and the basis of
// each month of the estimates.
struct Ficha_Linhas::Respostas
{
    Config_Fichas::Valores_Respostas respostas = Config_Fichas::Respostas_Atuais();
    std::array<QString, 13> bases = VarPublica::Forma_Calculo_Mes;

    bool operator==(const Respostas &) const = default;
};

Ficha_Linhas::Ficha_Linhas(const QString &nome, int tipoFormulario, QWidget *pai) : QWidget(pai)
{
    setObjectName(nome);
    Formularios::Aparencia_Ficha(this);
    QPalette azul = palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(azul);
    lblCaption = Formularios::Cria_Titulo_Ficha(this);

    Cmd1 = new QPushButton(QStringLiteral("Repetir Valores"), this);
    Cmd1->setObjectName(QStringLiteral("Cmd1"));
    Cmd1->hide();

    lblSemPeriodos = new QLabel(this);
    lblSemPeriodos->setObjectName(QStringLiteral("lblSemPeriodos"));
    lblSemPeriodos->hide();

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    TDBGrid1 = new Grade_Linhas(tipoFormulario, Picture1, this);
    // The grid's description column takes the width the form leaves it.
    // It takes the width the form has, not the width of the grid it holds.
    Picture1->setSizePolicy(QSizePolicy::Ignored, Picture1->sizePolicy().verticalPolicy());
    Picture1->installEventFilter(this);
    // Narrower than the grid at its narrowest (its descriptions cut to their
    // least), the form scrolls in its window rather than cutting the value
    // columns off.
    connect(TDBGrid1, &Grade_Linhas::larguraMinimaAlterada, Picture1, [this](int pixels) {
        Picture1->setMinimumWidth(pixels);
    });
    Picture1->setMinimumWidth(TDBGrid1->larguraMinima());
    auto *moldura = new QVBoxLayout(Picture1);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->addWidget(TDBGrid1, 0, Qt::AlignLeft | Qt::AlignTop);

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblCaption, 1);
    topo->addWidget(Cmd1, 0, Qt::AlignRight | Qt::AlignTop);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(Margem_Lateral, 6, Margem_Lateral, 6);
    m_layout->addLayout(topo);
    m_layout->addWidget(lblSemPeriodos);
    m_layout->addWidget(Picture1, 1);
    // A grid that shows all its lines in less than the form's height leaves
    // the height under it empty: the title stays at the top, the grid under it.
    m_layout->addStretch(0);

    connect(TDBGrid1, &Grade_Linhas::celulaConfirmada, this, [this](int linha, int coluna) {
        m_pendente = true;
        Celula_Confirmada(linha, coluna);
    });
    connect(TDBGrid1, &Grade_Linhas::rolagemIniciada, this, [this] {
        VarPublica::Coluna_Esquerda_Anterior = static_cast<short>(TDBGrid1->colunaEsquerda());
        Rolagem_Em_Curso = -1;
    });
    connect(TDBGrid1, &Grade_Linhas::colunaEsquerdaAlterada, this, [this](int coluna) {
        if (Primeira_Pintura == 0)
            Coluna_Esquerda_Alterada(coluna);
    });
    connect(Cmd1, &QPushButton::clicked, this, &Ficha_Linhas::Cmd1_Click);
    // The focus leaving the form for another window or control saves the
    // sheet; the menu bar lent it (Formularios::Foco_Emprestado) leaves the
    // typing as it is. The widget that had the focus may be gone already:
    // only the one that takes it is looked at.
    m_foco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        if (Formularios::Foco_Emprestado(agora))
            return;
        const bool dentro = agora && (agora == this || isAncestorOf(agora));
        const bool saiu = m_focoDentro && !dentro;
        m_focoDentro = dentro;
        if (saiu)
            Sai_Formulario();
    });
}

Ficha_Linhas::~Ficha_Linhas()
{
    disconnect(m_foco);
    // A form destroyed without being closed (its main window went) still saves.
    Fecha_Uma_Vez();
}

Larguras_Ficha Ficha_Linhas::Larguras(int valoresPorPeriodo, int descricao)
{
    const auto [propria, minima] = Grade_Linhas::largurasPara(valoresPorPeriodo, descricao);
    return {propria + 2 * Margem_Lateral, minima + 2 * Margem_Lateral};
}

bool Ficha_Linhas::Carrega()
{
    try {
        Config_Fichas::Abre_Ficha(TDBGrid1);
    } catch (const std::exception &e) {
        Relata_Falha(Numero_Falha(e), Descricao_Falha(e), QStringLiteral("Form_Load"));
        return false;
    }
    m_respostasGravadas = std::make_unique<const Respostas>();
    TDBGrid1->atualiza();
    lblCaption->setText(User_Types_Public::Definicao_Ficha.No_Descricao.trimmed());
    const Config_Fichas::Ficha_Montada &montada = Config_Fichas::Ficha_Em_Memoria();
    m_semPeriodos = montada.semPeriodos && montada.ficha == VarPublica::Ficha_Corrente;
    if (m_semPeriodos) {
        lblSemPeriodos->setText(VarPublica::Tipo_Periodo == u"M"
                                    ? QStringLiteral("Não há meses de apuração para esta ficha nesta declaração.")
                                    : QStringLiteral("Não há trimestres de apuração para esta ficha nesta declaração."));
        lblSemPeriodos->show();
        TDBGrid1->setEnabled(false);
        Cmd1->setEnabled(false);
        return true;
    }
    m_pendente = true;
    return true;
}

bool Ficha_Linhas::Grava()
{
    const QString ficha = VarPublica::Ficha_Corrente;
    const Config_Fichas::Ficha_Montada &montada = Config_Fichas::Ficha_Em_Memoria();
    // Only this form's own build is saved: a build made since for a pass or a
    // printout holds another sheet.
    if (!montada.formulario || montada.ficha != ficha || Config_Fichas::Grade_Ficha != TDBGrid1)
        return false;
    if (!Banco::db().isOpen())
        return false;
    if (!Config_Fichas::Grava_Ficha(ficha))
        return false;
    m_pendente = false;
    m_respostasGravadas = std::make_unique<const Respostas>();
    return true;
}

// A save on leaving clears what the cells told; an answer chosen after it is
// seen here, however it was chosen (a click, a key, a hand-over from the
// grid), and never lost to a save that came between, such as the one a click
// on the form where no control is gives (the focus passes to the window that
// holds the form and back).
bool Ficha_Linhas::Alterada() const
{
    return m_pendente || (m_respostasGravadas && *m_respostasGravadas != Respostas());
}

void Ficha_Linhas::Conclui_Digitacao()
{
    TDBGrid1->encerraDigitacao();
}

void Ficha_Linhas::Sai_Formulario()
{
    if (m_fechada || TDBGrid1->validando())
        return;
    // A message box or a dialog over the sheet takes the focus for a while only.
    if (VarPublica::Mensagem_Aberta != 0 || QApplication::activeModalWidget())
        return;
    TDBGrid1->encerraDigitacao();
    if (Alterada())
        Grava();
    Ao_Sair();
}

void Ficha_Linhas::Fecha_Uma_Vez()
{
    if (m_fechada)
        return;
    m_fechada = true;
    if (!Banco::db().isOpen())
        return;
    TDBGrid1->confirmaEdicao();
    if (Alterada())
        Grava();
    Ao_Sair();
}

void Ficha_Linhas::Relata_Falha(long numero, const QString &descricao, const QString &rotina)
{
    const QString operacao = VarPublica::Operacao_Corrente, rotinaAnterior = VarPublica::Rotina_Corrente;
    VarPublica::Operacao_Corrente = QStringLiteral("Ficha ") + VarPublica::Ficha_Corrente;
    VarPublica::Rotina_Corrente = u'(' + rotina + u')';
    Formularios::Trata_Erro_Execucao(numero, descricao);
    VarPublica::Operacao_Corrente = operacao;
    VarPublica::Rotina_Corrente = rotinaAnterior;
}

// ---------------------------------------------------------------- placement

bool Ficha_Linhas::Volta_Ao_Lugar_Proprio(const Formularios::Lugar_Formulario &lugar)
{
    if (TDBGrid1->voltaAoLugar(lugar))
        return true;
    TDBGrid1->primeiroLugar();
    return false;
}

void Ficha_Linhas::Posiciona_Inicio()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    TDBGrid1->posiciona(d.Nu_Pri_Lin_Foco_col1, d.Nu_Pri_Col_Captacaocol1);
    TDBGrid1->focaGrade();
}

void Ficha_Linhas::Insere_Painel(QWidget *painel, bool acima)
{
    const int posicao = m_layout->indexOf(Picture1);
    m_layout->insertWidget(acima ? posicao : posicao + 1, painel);
    if (acima)
        return;
    // A panel under the grid follows it closely; the space left stays below.
    m_layout->setStretch(posicao, 0);
    m_layout->setStretch(m_layout->count() - 1, 1);
}

void Ficha_Linhas::Aplica_Regras(const std::function<void()> &regras)
{
    try {
        VarPublica::Ultima_Coluna_Regras = 99;
        regras();
    } catch (const std::exception &e) {
        MessageService::show(Descricao_Falha(e), MessageService::vbCritical);
    }
    TDBGrid1->atualiza();
}

void Ficha_Linhas::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (Primeira_Pintura != -1 || m_colocacaoAgendada)
        return;
    // Once the form has its size, so that the window over the lines is known.
    m_colocacaoAgendada = true;
    QTimer::singleShot(0, this, [this] {
        m_colocacaoAgendada = false;
        if (VarPublica::Dialogo_Modal_Aberto != 0 || Primeira_Pintura != -1 || m_fechada || m_semPeriodos)
            return;
        // The user's place handed to the form as it opens again after a
        // command: the sheet's rules run, then the cursor goes back, with the
        // lines and period in sight as the user left them and the cell being
        // typed open again, unless a key typed since opened a cell. A control
        // given the focus before this keeps it, and a cell of the grid its
        // place; a cell being typed there closes as the sheet places its
        // cursor, and goes on being typed once it is back.
        QPointer<QWidget> dado = focusWidget() != this ? focusWidget() : nullptr;
        const bool naGrade = dado && TDBGrid1->isAncestorOf(dado) && TDBGrid1->temLinhaCorrente();
        const int linha = TDBGrid1->linha(), coluna = TDBGrid1->coluna();
        const std::optional<Formularios::Lugar_Formulario> lugar = Formularios::Toma_Lugar_Dado(this);
        Formularios::Encerra_Digitacao(TDBGrid1->divisaoValores(), [&] {
            Primeira_Colocacao();
            Primeira_Pintura = 0;
            if (lugar && !TDBGrid1->editorAtivo()) {
                Volta_Ao_Lugar_Proprio(*lugar);
                return;
            }
            if (naGrade) {
                TDBGrid1->vaiPara(linha, coluna);
                TDBGrid1->focaGrade();
            } else if (dado) {
                dado->setFocus(Qt::OtherFocusReason);
            }
        });
        Formularios::Retoma_Digitacao(TDBGrid1->divisaoValores());
    });
}

// ---------------------------------------------------------------- leaving and closing

void Ficha_Linhas::closeEvent(QCloseEvent *evento)
{
    // The form never refuses to close.
    Fecha_Uma_Vez();
    evento->accept();
}

void Ficha_Linhas::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow())
        Sai_Formulario();
    else if (VarPublica::Dialogo_Modal_Aberto == 0 && !m_fechada)
        Ativacao();
}

bool Ficha_Linhas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Picture1 && evento->type() == QEvent::Resize)
        TDBGrid1->defineLarguraDisponivel(Picture1->width());
    return QWidget::eventFilter(objeto, evento);
}

void Ficha_Linhas::keyReleaseEvent(QKeyEvent *evento)
{
    // The context-menu key drops the edit of the cell.
    if (evento->key() == Qt::Key_Menu) {
        TDBGrid1->cancelaEdicao();
        evento->accept();
        return;
    }
    QWidget::keyReleaseEvent(evento);
}

// ---------------------------------------------------------------- repeat values

void Ficha_Linhas::Mostra_Repeticao(const QString &dica)
{
    Cmd1->setToolTip(dica);
    Cmd1->show();
}

void Ficha_Linhas::Cmd1_Click()
{
    const QString codigo = Mensagem_Repeticao();
    if (codigo.isEmpty())
        return;
    VarPublica::Mensagens_Ativas = -1;
    const int resposta = Geral::Exibe_Mensagem(codigo, Estilo_Pergunta);
    if (resposta == MessageService::vbYes && Repeticao_Valores::Mostra_Janela) {
        Repeticao_Valores::Mostra_Janela(this);
        return;
    }
    // Nothing changed: the cell the button's focus ended the typing in goes on being typed.
    if (!Formularios::Retoma_Digitacao(TDBGrid1->divisaoValores()))
        TDBGrid1->focaGrade();
}
