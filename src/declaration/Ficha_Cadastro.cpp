#include "Ficha_Cadastro.h"

#include "Dados_Cadastrais.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/FiltroCampos.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/ChoiceBox.h"
#include "platform/FieldEntry.h"
#include "platform/HelpViewer.h"
#include "platform/KeyCodes.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <memory>

namespace {

// A write held back by a message box is tried again this often until the box is gone.
constexpr int Intervalo_Gravacao_Adiada = 100;

// The letters of the main window's menu shortcuts, which Ctrl carries to the
// menus from any field.
bool Atalho_Menu(const QKeyEvent *tecla)
{
    if (KeyCodes::shiftState(tecla->modifiers()) != KeyCodes::CtrlMask)
        return false;
    static const QList<int> letras = {Qt::Key_A, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G, Qt::Key_I,
                                      Qt::Key_M, Qt::Key_N, Qt::Key_P, Qt::Key_R, Qt::Key_S, Qt::Key_T};
    return letras.contains(tecla->key());
}

// Whether the blank goes on with a name being typed into the list.
bool Continua_Nome(QWidget *campo, const QKeyEvent *tecla)
{
    const auto *lista = qobject_cast<const ChoiceBox *>(campo);
    return lista && lista->continuesSearch(tecla);
}

// Whether the key, after a blank the list holds, says that the name typed is
// done and moves on: a digit that no town goes on with, which begins the next
// field (the CEP after the town). A letter stays with the list, which keeps
// the town reached or, after a pause, begins another name.
bool Encerra_Nome(QWidget *campo, const QKeyEvent *tecla)
{
    const auto *lista = qobject_cast<const ChoiceBox *>(campo);
    const QString texto = tecla->text();
    return lista && lista->endsName(tecla) && texto.size() == 1 && texto.front() >= u'0' && texto.front() <= u'9';
}

}

Ficha_Cadastro::Ficha_Cadastro(const QString &nome, const QString &titulo, int topico, QWidget *parent)
    : QWidget(parent), tituloFicha(titulo)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAutoFillBackground(true);
    QPalette cinza = palette();
    cinza.setColor(QPalette::Window, QColor(192, 192, 192));
    cinza.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(cinza);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);

    lblTituloForm = new QLabel(titulo, this);
    lblTituloForm->setObjectName(QStringLiteral("lblTituloForm"));
    QFont negrito = fonte;
    negrito.setBold(true);
    negrito.setPointSizeF(9.75);
    lblTituloForm->setFont(negrito);

    filtro = new FiltroCampos(this);
    // The form's keys come first in its fields' filter, before the kinds of
    // the fields judge them.
    filtro->previa([this](QWidget *w, QEvent *evento) { return Previa(w, evento); });
    // The fields entered and left, and the main window going.
    qApp->installEventFilter(this);

    m_gravacaoAdiada.setInterval(Intervalo_Gravacao_Adiada);
    connect(&m_gravacaoAdiada, &QTimer::timeout, this, [this] {
        if (VarPublica::Mensagem_Aberta != -1)
            Conclui_Gravacao_Adiada();
    });
    HelpViewer::defineContexto(this, topico);
}

Ficha_Cadastro::~Ficha_Cadastro()
{
    qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- fields

void Ficha_Cadastro::Prepara_Campo(QWidget *campo, const QString &nome, const QString &coluna, const QString &tag)
{
    campo->setObjectName(nome);
    if (!tag.isEmpty())
        campo->setProperty("Tag", tag);
    m_campos << campo;
    m_vinculos.insert(campo, Vinculo{coluna, {}, {}});
}

QLineEdit *Ficha_Cadastro::Campo_Texto(const QString &nome, const QString &coluna, int largura, const QString &tipo,
                                       const QString &tag)
{
    auto *campo = new QLineEdit(this);
    Prepara_Campo(campo, nome, coluna, tag);
    campo->setMaxLength(largura);
    filtro->filtra(campo, tipo);
    return campo;
}

QLineEdit *Ficha_Cadastro::Campo_Mascara(const QString &nome, const QString &coluna, const QString &mascara,
                                         const QString &tag)
{
    auto *campo = new QLineEdit(this);
    Prepara_Campo(campo, nome, coluna, tag);
    campo->setInputMask(Mascara::mascaraEntradaQt(mascara));
    Formularios::Ajusta_Largura_Mascara(campo);
    filtro->filtra(campo, QStringLiteral("1"));
    return campo;
}

QLineEdit *Ficha_Cadastro::Campo_UF(const QString &nome, const QString &coluna)
{
    QLineEdit *campo = Campo_Texto(nome, coluna, 2, QStringLiteral("2"), QStringLiteral("ALF"));
    campo->setValidator(new ValidadorUF(campo));
    return campo;
}

QComboBox *Ficha_Cadastro::Campo_Lista(const QString &nome, const QString &coluna, QSqlQueryModel *linhas,
                                       const QString &exibida, const QString &armazenada)
{
    auto *lista = new ChoiceBox(this);
    Prepara_Campo(lista, nome, coluna, QString());
    m_vinculos[lista].exibida = exibida;
    m_vinculos[lista].armazenada = armazenada;
    lista->setModel(linhas);
    lista->setModelColumn(qMax(0, linhas->record().indexOf(exibida)));
    lista->setCurrentIndex(-1);
    // A list reloaded for another filter shows the column it shows again.
    connect(linhas, &QAbstractItemModel::modelReset, lista, [lista, linhas, exibida] {
        lista->setModelColumn(qMax(0, linhas->record().indexOf(exibida)));
    });
    return lista;
}

QWidget *Ficha_Cadastro::Legendado(const QString &legenda, QWidget *campo, QWidget *pai)
{
    return Formularios::Legendado(legenda, campo, pai);
}

QGroupBox *Ficha_Cadastro::Quadro(const QString &nome, const QString &titulo)
{
    auto *quadro = new QGroupBox(titulo, this);
    quadro->setObjectName(nome);
    QFont negrito = font();
    negrito.setBold(true);
    quadro->setFont(negrito);
    new QGridLayout(quadro);
    return quadro;
}

void Ficha_Cadastro::Poe_No_Quadro(QGroupBox *quadro, int linha, int coluna, int colunas, const QString &legenda,
                                   QWidget *campo)
{
    campo->setFont(font());
    QWidget *caixa = Legendado(legenda, campo, quadro);
    caixa->setFont(font());
    static_cast<QGridLayout *>(quadro->layout())->addWidget(caixa, linha, coluna, 1, colunas);
}

QString Ficha_Cadastro::Valor(const QWidget *campo) const
{
    if (const auto *texto = qobject_cast<const QLineEdit *>(campo))
        return Formularios::Valor_Campo(texto);
    if (const auto *lista = qobject_cast<const QComboBox *>(campo)) {
        const auto *linhas = qobject_cast<const QSqlQueryModel *>(lista->model());
        if (!linhas || lista->currentIndex() < 0)
            return QString();
        return linhas->record(lista->currentIndex()).value(m_vinculos.value(campo).armazenada).toString().trimmed();
    }
    return QString();
}

void Ficha_Cadastro::Define_Valor(QWidget *campo, const QString &valor)
{
    const QScopedValueRollback definindo(carregando, true);
    if (auto *texto = qobject_cast<QLineEdit *>(campo)) {
        texto->setText(valor);
        return;
    }
    if (auto *lista = qobject_cast<QComboBox *>(campo)) {
        const auto *linhas = qobject_cast<const QSqlQueryModel *>(lista->model());
        const QString armazenada = m_vinculos.value(campo).armazenada;
        int indice = -1;
        for (int i = 0; linhas && i < linhas->rowCount() && indice < 0; ++i)
            if (linhas->record(i).value(armazenada).toString().trimmed() == valor.trimmed() && !valor.trimmed().isEmpty())
                indice = i;
        lista->setCurrentIndex(indice);
    }
}

void Ficha_Cadastro::Carrega_Campos()
{
    for (QWidget *campo : std::as_const(m_campos))
        Define_Valor(campo, m_linha.Texto(m_vinculos.value(campo).coluna));
}

bool Ficha_Cadastro::Vincula_Linha(const QString &tabela)
{
    try {
        return m_linha.Vincula(tabela, User_Types_Public::Declaracao_Corrente.In_Declaracao);
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Form_Load"));
        return false;
    }
}

Linha_Vinculada::Valores Ficha_Cadastro::Valores_Campos() const
{
    Linha_Vinculada::Valores valores;
    for (const QWidget *campo : m_campos)
        valores.append({m_vinculos.value(campo).coluna, Valor(campo)});
    return valores;
}

// ---------------------------------------------------------------- writing

bool Ficha_Cadastro::Grava_Linha(bool aoFechar)
{
    if (!m_linha.Existe())
        return false;
    if (VarPublica::Mensagem_Aberta == -1 && !aoFechar) {
        // The box is up: the fields keep what the user typed, and the write
        // is made when the box is gone.
        if (!m_gravacaoAdiada.isActive())
            m_gravacaoAdiada.start();
        return false;
    }
    if (m_gravando)
        return false;
    const QScopedValueRollback gravando(m_gravando, true);
    m_gravacaoAdiada.stop();
    if (!Valida_Gravacao())
        return false;
    try {
        m_linha.Grava(Valores_Campos());
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Grava_Linha"));
        return false;
    }
    return true;
}

void Ficha_Cadastro::Conclui_Gravacao_Adiada()
{
    if (!m_gravacaoAdiada.isActive() || VarPublica::Mensagem_Aberta == -1)
        return;
    m_gravacaoAdiada.stop();
    Grava_Linha();
}

void Ficha_Cadastro::Guarda_UF_Valida(QLineEdit *campo, QString &valida)
{
    const QString uf = campo->text().trimmed();
    if (!uf.isEmpty() && Dados_Cadastrais::UF_Valida(uf))
        valida = uf;
}

bool Ficha_Cadastro::Testa_UF(QLineEdit *campo, QString &valida)
{
    VarPublica::Mensagens_Ativas = -1;
    const QString uf = campo->text().trimmed();
    if (!uf.isEmpty() && !Dados_Cadastrais::UF_Valida(uf)) {
        Mensagem(QStringLiteral("999992"), MessageService::vbCritical);
        Define_Valor(campo, valida);
        Devolve_Foco(campo);
        Conclui_Gravacao_Adiada();
        return false;
    }
    valida = uf;
    Grava_Linha();
    return true;
}

void Ficha_Cadastro::Repoe_UF_Invalida(QLineEdit *campo, const QString &valida)
{
    const QString uf = campo->text().trimmed();
    if (!uf.isEmpty() && !Dados_Cadastrais::UF_Valida(uf))
        Define_Valor(campo, valida);
}

void Ficha_Cadastro::Relata_Falha(long numero, const QString &descricao, const QString &rotina)
{
    Formularios::Trata_Erro_Em(tituloFicha, rotina, numero, descricao);
}

// ---------------------------------------------------------------- focus

int Ficha_Cadastro::Mensagem(const QString &codigo, int estilo)
{
    VarPublica::Mensagens_Ativas = -1;
    return Geral::Exibe_Mensagem(codigo, estilo, tituloFicha);
}

void Ficha_Cadastro::Habilita(QWidget *campo, bool ligado)
{
    const QScopedValueRollback devolvendo(m_devolvendoFoco, true);
    campo->setEnabled(ligado);
}

void Ficha_Cadastro::Devolve_Foco(QWidget *campo)
{
    if (!campo || !campo->isEnabled() || VarPublica::Mensagem_Aberta == -1 || VarPublica::Dialogo_Modal_Aberto == -1)
        return;
    const QScopedValueRollback devolvendo(m_devolvendoFoco, true);
    FieldEntry::devolveFoco(campo);
}

// ---------------------------------------------------------------- closing

void Ficha_Cadastro::Fecha_Uma_Vez()
{
    if (m_descarregada)
        return;
    m_descarregada = true;
    m_gravacaoAdiada.stop();
    if (!Banco::db().isOpen())
        return;
    try {
        Descarrega();
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Form_Unload"));
    }
}

void Ficha_Cadastro::closeEvent(QCloseEvent *evento)
{
    // The form never refuses to close.
    Fecha_Uma_Vez();
    evento->accept();
}

// ---------------------------------------------------------------- events

bool Ficha_Cadastro::Pertence(const QObject *objeto) const
{
    return Formularios::Controle_Proprio(this, objeto);
}

QWidget *Ficha_Cadastro::Campo_De(QObject *objeto) const
{
    auto *w = qobject_cast<QWidget *>(objeto);
    return w && m_vinculos.contains(w) ? w : nullptr;
}

bool Ficha_Cadastro::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Close && objeto == m_janelaPrincipal && m_janelaPrincipal != this) {
        // The main window goes, and takes the form with it without closing it.
        if (!m_descarregada) {
            try {
                Fechamento_Janela();
            } catch (const RuntimeError::Raised &falha) {
                Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("QueryUnload"));
            }
            Fecha_Uma_Vez();
        }
        return false;
    }
    if (evento->type() == QEvent::Show && objeto == this)
        m_janelaPrincipal = window();
    if (m_descarregada || !Pertence(objeto))
        return false;
    // A database that fails under a field's handling is reported, and the
    // event goes on.
    try {
        return Trata_Evento(static_cast<QWidget *>(objeto), evento);
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, objeto->objectName());
        return false;
    }
}

bool Ficha_Cadastro::Trata_Evento(QWidget *w, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusOut: {
        if (m_devolvendoFoco)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) {
            // The window goes to the background (a message box among others):
            // what was typed is kept in the row.
            if (Campo_De(w))
                Grava_Linha();
            return false;
        }
        Sai_Campo(w);
        return false;
    }
    case QEvent::FocusIn:
        if (!m_devolvendoFoco)
            Entra_Campo(w);
        return false;
    default:
        return false;
    }
}

bool Ficha_Cadastro::Previa(QWidget *w, QEvent *evento)
{
    if (m_descarregada)
        return false;
    // A database that fails under a key's handling is reported, and the key goes on.
    try {
        if (evento->type() == QEvent::ContextMenu)
            // The context-menu key opens no menu.
            return static_cast<QContextMenuEvent *>(evento)->reason() == QContextMenuEvent::Keyboard;
        return Tecla(w, evento);
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, w->objectName());
        return false;
    }
}

bool Ficha_Cadastro::Tecla(QWidget *w, QEvent *evento)
{
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const int codigo = KeyCodes::virtualKey(tecla->key(), tecla->modifiers());
    const int shift = KeyCodes::shiftState(tecla->modifiers());
    const bool altF4 = codigo == 115 && shift == KeyCodes::AltMask;
    const bool teclaFuncao = codigo >= 113 && codigo <= 123 && !altF4;

    if (evento->type() == QEvent::KeyRelease)
        return codigo == KeyCodes::VK_Apps;
    if (evento->type() == QEvent::ShortcutOverride) {
        // The menu letters go to the main window's shortcuts, not to the field
        // (Select All selects a text field's text only where Abrir is off:
        // see FieldEntry); F2 to F12 and the paste keys reach no shortcut.
        if (Atalho_Menu(tecla) && !FieldEntry::selecionaTudo(w, tecla))
            return true;
        if (teclaFuncao || (codigo == KeyCodes::VK_Insert && shift == KeyCodes::ShiftMask)) {
            tecla->accept();
            return true;
        }
        return false;
    }

    Estado_Shift = shift;
    if (codigo == KeyCodes::VK_Insert && shift == KeyCodes::ShiftMask)
        return true;
    if (altF4) {
        Fechamento_Janela();
        return false;
    }
    if (teclaFuncao || codigo == KeyCodes::VK_Apps)
        return true;
    if (codigo == 'V' && shift == KeyCodes::CtrlMask) {
        Tecla_Colar();
        return false;
    }
    QWidget *campo = Campo_De(w);
    if (codigo == KeyCodes::VK_Return && Tecla_Enter(w))
        return true;
    // Enter and the space bar move on from a list, which they do not open;
    // but a blank that a row goes on with, after the name typed so far, is
    // part of the name ("SAO " of SAO PAULO, "SALTO " of SALTO DE PIRAPORA),
    // typed at once or after a pause: the list holds it, and the next key
    // decides, however late. A key that goes on with a row, or a second
    // blank, goes into the search; Enter or Tab moves on once; a digit moves
    // on and is typed there; any other letter stays with the list.
    if (qobject_cast<QComboBox *>(campo)
        && (codigo == KeyCodes::VK_Return || (tecla->key() == Qt::Key_Space && !Continua_Nome(campo, tecla)))) {
        focusNextChild();
        return true;
    }
    if (Encerra_Nome(campo, tecla))
        return Segue_Com_Tecla(tecla);
    return false;
}

// The key is typed where the focus moves on to. Where it stays on the list
// (no other field takes it), the list keeps the key, which ends its name: sent
// to it again, it would come back here without end.
bool Ficha_Cadastro::Segue_Com_Tecla(const QKeyEvent *tecla)
{
    const QWidget *lista = QApplication::focusWidget();
    focusNextChild();
    QWidget *proximo = QApplication::focusWidget();
    if (!proximo || proximo == lista)
        return false;
    const std::unique_ptr<QKeyEvent> adiante(tecla->clone());
    QCoreApplication::sendEvent(proximo, adiante.get());
    return true;
}

// ---------------------------------------------------------------- state fields

QValidator::State ValidadorUF::validate(QString &texto, int &) const
{
    for (QChar &c : texto) {
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
        else if (c < u'A' || c > u'Z')
            return Invalid;
    }
    return Acceptable;
}
