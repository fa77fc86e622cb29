#pragma once
// Fixtures of the registration sheets' tests: a stored declaration with its
// registration data, typing into fields with real focus moves, and the
// messages the sheets showed.
#include "../shell/Declaracao_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QObject>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

namespace Fichas_Cadastro_Teste {

// The state the main window leaves while the user edits the sheets.
inline void Prepara_Edicao()
{
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    VarPublica::Mensagens_Ativas = 0;
    VarPublica::Dialogo_Modal_Aberto = 0;
}

// A stored declaration (see Declaracao_Teste::Insere) with these DECLARACAO
// columns and, when given, its REPRESENTANTE_RESPONSAVEL row; it is made the
// current declaration. Returns its key.
inline int Cria(const QStringList &respostas, const QMap<QString, QString> &cadastro = {},
                const std::optional<QMap<QString, QString>> &representante = std::nullopt)
{
    const int chave = Declaracao_Teste::Insere(respostas);
    if (chave <= 0)
        return 0;
    for (auto it = cadastro.cbegin(); it != cadastro.cend(); ++it)
        if (!Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET \"%1\" = ? WHERE In_Declaracao = ?").arg(it.key()),
                            {it.value(), chave}))
            return 0;
    if (representante) {
        QStringList colunas{QStringLiteral("In_Declaracao")}, marcas{QStringLiteral("?")};
        QVariantList valores{chave};
        for (auto it = representante->cbegin(); it != representante->cend(); ++it) {
            colunas << u'"' + it.key() + u'"';
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        if (!Banco::Executa(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (%1) VALUES (%2)")
                                .arg(colunas.join(u", "), marcas.join(u", ")),
                            valores))
            return 0;
    }
    Banco::Carrega_Declaracao_Por_Id(chave);
    return chave;
}

// A stored column of the declaration's row ("" for a Null).
inline QString Coluna(const QString &tabela, const QString &coluna, int chave)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE In_Declaracao = ?").arg(coluna, tabela));
    q.addBindValue(chave);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0).toString();
}

// The user clicks into the field, selects its text and types over it; a
// character outside ASCII goes as a key of its own text.
inline void Digita(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Backspace);
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(campo, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The user clicks into the field, empties it and pastes the text over it.
inline void Cola(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    campo->del();
    QGuiApplication::clipboard()->setText(texto);
    campo->paste();
}

// The user leaves the field with Tab.
inline void Sai(QWidget *campo)
{
    QTest::keyClick(campo, Qt::Key_Tab);
}

// Whether a message shown is the one of the code (its first line).
inline bool Eh_Mensagem(const MessageService::Pedido &p, const QString &codigo)
{
    return p.texto.startsWith(Geral::Obtem_Mensagem(codigo).section(QStringLiteral("##"), 0, 0));
}

inline int Conta_Mensagens(const QList<MessageService::Pedido> &pedidos, const QString &codigo)
{
    return int(std::count_if(pedidos.cbegin(), pedidos.cend(), [&](const auto &p) { return Eh_Mensagem(p, codigo); }));
}

// Answers the message service as a real box would be answered, running the
// test's action while the "box" is up (a real box takes the focus from the form).
class Caixa_Com_Acao
{
public:
    explicit Caixa_Com_Acao(std::function<void()> acao) : m_acao(std::move(acao))
    {
        m_anterior = MessageService::setResponder([this](const MessageService::Pedido &p) {
            pedidos << p;
            if (m_acao)
                m_acao();
            return MessageService::respostaPadrao(p.estilo);
        });
    }
    ~Caixa_Com_Acao() { MessageService::setResponder(std::move(m_anterior)); }

    QList<MessageService::Pedido> pedidos;

private:
    std::function<void()> m_acao;
    MessageService::Responder m_anterior;
};

// The tests of one sheet's form: a program folder of their own, message
// boxes answered by a script and the form, shown by mostra(). The test
// class's init() calls preparaFicha(), its cleanup() encerraFicha().
template <class Ficha>
class Teste_Ficha : public QObject
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<Ficha> ficha;
    int declaracao = 0;

    QLineEdit *campo(const QString &nome) const { return ficha->template findChild<QLineEdit *>(nome); }

    // The form of the current declaration, shown and active.
    void mostra()
    {
        ficha = std::make_unique<Ficha>();
        ficha->show();
        QApplication::setActiveWindow(ficha.get());
        QVERIFY(QTest::qWaitForWindowActive(ficha.get(), Espera_Maxima_ms));
    }

    void preparaFicha()
    {
        Prepara_Edicao();
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
    }

    void encerraFicha()
    {
        ficha.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }
};

}
