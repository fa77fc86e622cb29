#pragma once
// Fixtures of the line-grid tests: the delivered database of a program folder
// of the test's own, a stored declaration with the rows of its sheets, the
// lines of a sheet rewritten in that copy of the dictionary, a sheet form on
// screen, and typing into its grid as the user does.
#include "../../shell/Declaracao_Teste.h"
#include "Retrato_Tabelas.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "sheets/forms/Ficha_Linhas.h"
#include "sheets/forms/Grade_Linhas.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Principal.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

namespace Grade_Teste {

// The state the main window leaves while the user edits the sheets, over the
// delivered database of the program folder.
inline bool Prepara()
{
    Principal::Carrega_Principal();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    VarPublica::Mensagens_Ativas = 0;
    VarPublica::Dialogo_Modal_Aberto = 0;
    VarPublica::Verificacao_Em_Curso = 0;
    VarPublica::Ficha_Desatualizada.fill(0);
    User_Types_Public::Limpa_Declaracao_Corrente();
    User_Types_Public::Limpa_Estabelecimento_Corrente();
    return Banco::db().isOpen();
}

// A stored declaration (Declaracao_Teste::Insere) made current, with the rows
// of its enabled sheets. Returns its key.
inline int Declaracao(const QStringList &respostas)
{
    const int chave = Declaracao_Teste::Insere(respostas);
    if (chave <= 0)
        return 0;
    Banco::Carrega_Declaracao_Por_Id(chave);
    Banco::Cria_Registros_Declaracao();
    return chave;
}

// An IPI establishment of the open declaration, with the rows of sheets 21
// and 22, made the current establishment. Returns its key.
inline int Estabelecimento(const QString &digitos)
{
    const int chave =
        Declaracao_Teste::Insere_Estabelecimento(User_Types_Public::Declaracao_Corrente.In_Declaracao, digitos);
    if (chave <= 0 || !Banco::Insere_Creditos_Debitos_IPI(chave))
        return 0;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?"));
    q.addBindValue(chave);
    if (!q.exec() || !q.next())
        return 0;
    User_Types_Public::Carrega_Estabelecimento_Corrente(q.record());
    return chave;
}

// Rewrites columns of the dictionary line at a row of a sheet (rows counted
// from 0 in running order), for the sheets built from now on.
inline bool Linha(const QString &ficha, int linha, const QMap<QString, QVariant> &campos)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Nu_Linha_Corrida FROM DIC_LINHAS WHERE Nu_Ficha = ? "
                             "ORDER BY Nu_Linha_Corrida LIMIT 1 OFFSET ?"));
    q.addBindValue(ficha);
    q.addBindValue(linha);
    if (!q.exec() || !q.next())
        return false;
    const QVariant corrida = q.value(0);
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        if (!Banco::Executa(QStringLiteral("UPDATE DIC_LINHAS SET \"%1\" = ? WHERE Nu_Ficha = ? AND Nu_Linha_Corrida = ?")
                                .arg(it.key()),
                            {it.value(), ficha, corrida}))
            return false;
    return true;
}

// Every line of a sheet takes no value (capture 5) but the rows listed, typed.
inline bool Somente_Digitadas(const QString &ficha, const QList<int> &digitadas)
{
    if (!Banco::Executa(QStringLiteral("UPDATE DIC_LINHAS SET In_Captacao_Col1 = 5, Ds_Total_Col1 = '' WHERE Nu_Ficha = ?"),
                        {ficha}))
        return false;
    for (int linha : digitadas)
        if (!Linha(ficha, linha, {{QStringLiteral("In_Captacao_Col1"), 1}}))
            return false;
    return true;
}

// A sheet's form on screen and active, so that the focus stands where the
// form puts it, with its cursor placed; false (the failure recorded) when it
// never got there.
inline bool Mostra_Ativa(Ficha_Linhas *formulario)
{
    formulario->resize(1100, 760);
    formulario->show();
    formulario->activateWindow();
    if (!QTest::qWaitForWindowExposed(formulario, Espera_Maxima_ms)
        || !QTest::qWaitForWindowActive(formulario, Espera_Maxima_ms)) {
        Registra_Falha(QStringLiteral("the sheet's form never showed active"), __FILE__, __LINE__);
        return false;
    }
    return ESPERA_REGISTRADA(formulario->TDBGrid1->temLinhaCorrente());
}

// The form of a sheet, opened as the sheet tree opens it, on screen and
// active with its cursor placed.
template <typename Formulario>
std::unique_ptr<Formulario> Abre(const QString &ficha)
{
    VarPublica::Ficha_Corrente = ficha;
    auto formulario = std::make_unique<Formulario>();
    if (!Mostra_Ativa(formulario.get()))
        return nullptr;
    return formulario;
}

// Where a key goes: the cell editor while it is open, else the value split.
inline QWidget *Alvo(Grade_Linhas *grade)
{
    return grade->editorAtivo() ? static_cast<QWidget *>(grade->editorCelula())
                                : static_cast<QWidget *>(grade->divisaoValores());
}

inline void Tecla(Grade_Linhas *grade, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QTest::keyClick(Alvo(grade), tecla, modificadores);
}

// Types the text into the current cell, one key after another.
inline void Digita(Grade_Linhas *grade, const QString &texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(Alvo(grade), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, Alvo(grade), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The cell text as the grid shows it, and as the sheet in memory holds it.
inline QString Mostrado(Grade_Linhas *grade, int linha, int coluna)
{
    const QAbstractItemModel *m = grade->divisaoValores()->model();
    return m->data(m->index(linha, coluna)).toString().trimmed();
}

inline QString Celula(int linha, int coluna)
{
    return VarPublica::Matriz_Valores.value(linha).value(coluna);
}

// A stored value of an item of the open declaration's sheet table in a period
// and value column; the rows of an IPI sheet are the current establishment's.
inline QVariant Gravado(const QString &tabela, int item, int trimestre, int coluna, const QString &ficha = QString())
{
    QSqlQuery q(Banco::db());
    const QString campo = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    if (ficha.isEmpty()) {
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND In_Trimestre = ? AND In_Coluna = ?")
                      .arg(campo, tabela));
        q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    } else {
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? "
                                 "AND In_Trimestre = ? AND In_Coluna = ?")
                      .arg(campo, tabela));
        q.addBindValue(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento);
        q.addBindValue(ficha);
    }
    q.addBindValue(trimestre);
    q.addBindValue(coluna);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0);
}

// The codes of the messages shown, by the first line of their texts.
inline QStringList Codigos(const QList<MessageService::Pedido> &pedidos, const QStringList &candidatos)
{
    QStringList codigos;
    for (const MessageService::Pedido &p : pedidos)
        for (const QString &codigo : candidatos)
            if (p.texto.startsWith(Geral::Obtem_Mensagem(codigo).section(QStringLiteral("##"), 0, 0).section(u'#', 0, 0)))
                codigos << codigo;
    return codigos;
}

}
