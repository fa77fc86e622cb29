#include "Geral.h"

#include "Banco.h"
#include "UiHooks.h"
#include "VarPublica.h"
#include "backup/F_GravarCopia.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Geral {

// Filled in by the dictionary caches and the main window's menus; the start
// already calls them in their place.
void Carrega_Simbolos() {}
void Carrega_Mascaras() {}
void Carrega_Dicionario_Fichas() {}
void Ajusta_Menus_Por_Quantidade(int) {}
void Ajusta_Botoes_Por_Quantidade(int) {}

QString Obtem_Mensagem(const QString &codigo)
{
    QSqlQuery q(Banco::db());
    const bool preparada = q.prepare(QStringLiteral("SELECT No_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"));
    q.addBindValue(codigo);
    if (!preparada || !q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (q.next())
        return q.value(0).toString();
    return QStringLiteral("**** Mensagem não disponível **** ") + F_GravarCopia::Retorna_Quebra_Linha()
        + QStringLiteral(" Código: ") + codigo;
}

namespace {

// Each value replaces its placeholder once, left to right: a value that holds
// a placeholder of its own is not expanded again. The line-break mark comes
// after the values, so "##1" keeps its first "#" before value 1.
QString Monta_Texto(QString texto, const std::optional<QString> *const (&valores)[4])
{
    for (int i = 0; i < 4 && valores[i]->has_value(); ++i)
        texto.replace(QStringLiteral("#%1").arg(i + 1), **valores[i]);
    texto.replace(QStringLiteral("##"), F_GravarCopia::Retorna_Quebra_Linha());
    return texto;
}

struct Mensagem_Aberta_Escopo
{
    Mensagem_Aberta_Escopo() { VarPublica::Mensagem_Aberta = -1; }
    ~Mensagem_Aberta_Escopo() { VarPublica::Mensagem_Aberta = 0; }
};

}

int Exibe_Mensagem(const QString &codigo, int estilo, const QString & /*titulo*/,
                   const std::optional<QString> &valor1, const std::optional<QString> &valor2,
                   const std::optional<QString> &valor3, const std::optional<QString> &valor4,
                   const std::optional<QString> &modoLista, const QString &textoSubstituto)
{
    const QString base = textoSubstituto.trimmed().isEmpty() ? Obtem_Mensagem(codigo) : textoSubstituto;
    const std::optional<QString> *const valores[4] = {&valor1, &valor2, &valor3, &valor4};
    const QString texto = Monta_Texto(base, valores);

    const Mensagem_Aberta_Escopo aberta;
    if (VarPublica::Modo_Edicao != u"Edicao")
        return MessageService::show(texto, estilo);

    // A sheet is being edited: the box, when the sheet allows one, must not let
    // the user wander off to another sheet while it is up.
    const bool liberaNavegacao = !modoLista || *modoLista == u"GRID";
    UiHooks::Habilita_Navegacao(false);
    int resposta = 0;
    try {
        if (VarPublica::Mensagens_Ativas == -1) {
            resposta = MessageService::show(texto, estilo);
            // Printing a receipt is not offered from inside a sheet.
            if (texto == u"Deseja imprimir o recibo agora?" && resposta == MessageService::vbYes) {
                MessageService::show(QStringLiteral("Impressão não disponível"), MessageService::vbOKOnly);
                resposta = MessageService::vbNo;
            }
        }
    } catch (...) {
        if (liberaNavegacao)
            UiHooks::Habilita_Navegacao(true);
        throw;
    }
    if (liberaNavegacao) {
        UiHooks::Habilita_Navegacao(true);
        UiHooks::Devolve_Foco_Arvore();
    }
    return resposta;
}

}
