/*
 * Reduces the raw events of a masked line edit and of a combo box to a value and a signal that it
 * changed. The masked field relays each text change and sorts focus moves into entry and exit. The
 * choice list keeps its own copy of the chosen code beside the combo's row index, and its index
 * handler compares the two, so a move to a row with the same code emits nothing. Binding and
 * refreshing swap the rows with signals blocked, then look up the remembered code again.
 */
#include "Campos_Vinculados.h"

#include "foundation/Mascara.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QSqlRecord>

CampoMascara::CampoMascara(const QString &mascara, QWidget *pai) : QLineEdit(pai)
{
    setInputMask(Mascara::mascaraEntradaQt(mascara));
    connect(this, &QLineEdit::textChanged, this, &CampoMascara::alterado);
}

QString CampoMascara::valor() const
{
    return Formularios::Valor_Campo(this);
}

void CampoMascara::defineValor(const QString &valor)
{
    setText(valor);
}

void CampoMascara::focusInEvent(QFocusEvent *evento)
{
    // The base handler must run first: with an input mask it places the cursor itself on Tab,
    // which would undo the selection made below.
    QLineEdit::focusInEvent(evento);
    // Typing replaces the whole date or number, as the field is entered.
    if (evento->reason() != Qt::MouseFocusReason && evento->reason() != Qt::ActiveWindowFocusReason
        && evento->reason() != Qt::PopupFocusReason)
        selectAll();
    emit entrada();
}

void CampoMascara::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // A switch of window or a popup is not an exit, so the reason of the last real exit is kept.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason)
        return;
    m_razaoSaida = evento->reason();
    // Qt has already moved the focus when this event arrives, so this is the receiver, or null
    // when nothing took the focus.
    QWidget *destino = QApplication::focusWidget();
    if (!destino || destino == this || destino->window() != window())
        return;
    emit saida(destino);
}

ListaCodigos::ListaCodigos(QWidget *pai) : ChoiceBox(pai), m_dados(new RecordSourceModel(this))
{
    setModel(m_dados);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int linha) {
        const QString codigo = codigoDaLinha(linha);
        if (codigo == m_valor)
            return;
        m_valor = codigo;
        emit alterado();
    });
}

bool ListaCodigos::vincula(const QSqlDatabase &db, const QString &sql, const QVariantList &valores,
                           const QString &colunaCodigo, const QString &colunaNome)
{
    const QString escolhido = m_valor;
    bool ok = false;
    {
        // New rows make the combo move its index; unblocked, the handler would overwrite the
        // chosen code and report a change.
        const QSignalBlocker bloqueio(this);
        ok = m_dados->setRecordSource(db, sql, valores);
    }
    defineColunas(colunaCodigo, colunaNome);
    mantemEscolha(escolhido);
    return ok;
}

bool ListaCodigos::atualiza()
{
    const QString escolhido = m_valor;
    bool ok = false;
    {
        const QSignalBlocker bloqueio(this);
        ok = m_dados->refresh();
    }
    mantemEscolha(escolhido);
    return ok;
}

void ListaCodigos::defineColunas(const QString &colunaCodigo, const QString &colunaNome)
{
    m_colunaCodigo = colunaCodigo;
    m_colunaNome = colunaNome;
    const int coluna = m_dados->record().indexOf(colunaNome);
    const QSignalBlocker bloqueio(this);
    // A name column the rows lack gives -1, and the first column is shown instead.
    setModelColumn(coluna < 0 ? 0 : coluna);
}

void ListaCodigos::mantemEscolha(const QString &codigo)
{
    const int linha = linhaDoCodigo(codigo);
    {
        const QSignalBlocker bloqueio(this);
        setCurrentIndex(linha);
    }
    // Set by hand because the index handler was blocked; a code the rows no longer hold becomes
    // empty without a signal.
    m_valor = linha < 0 ? QString() : codigo;
}

void ListaCodigos::defineValor(const QString &codigo)
{
    escolhe(codigo.isEmpty() ? -1 : linhaDoCodigo(codigo));
}

void ListaCodigos::escolhe(int linha)
{
    // Qt emits nothing when the index stays the same, so a code that differs, as after
    // defineColunas named another code column, is caught here.
    if (linha == currentIndex()) {
        // The same row: the value may still have been taken for another code.
        const QString codigo = codigoDaLinha(linha);
        if (codigo != m_valor) {
            m_valor = codigo;
            emit alterado();
        }
        return;
    }
    setCurrentIndex(linha);
}

int ListaCodigos::linhaDoCodigo(const QString &codigo) const
{
    if (codigo.isEmpty())
        return -1;
    for (int linha = 0; linha < m_dados->rowCount(); ++linha)
        if (codigoDaLinha(linha) == codigo)
            return linha;
    return -1;
}

QString ListaCodigos::codigoDaLinha(int linha) const
{
    if (linha < 0 || m_colunaCodigo.isEmpty())
        return QString();
    return m_dados->value(linha, m_colunaCodigo).toString().trimmed();
}

QStringList ListaCodigos::codigos() const
{
    QStringList lista;
    for (int linha = 0; linha < m_dados->rowCount(); ++linha)
        lista << codigoDaLinha(linha);
    return lista;
}
