#pragma once
#include <QString>

#include <array>

// What the summary dialog of a new declaration (frmResumo) shows and answers,
// from its exchange VarPublica::Dados_Resumo: the dialog only lays it out.
namespace Resumo_Declaracao {

struct tpTelaResumo
{
    QString Identificacao;              // lblIdentNova: "CNPJ: " and entry 6
    QString Mensagem_Topo;              // lblMsg(0): the text of message entry 2, as stored
    QString Mensagem_Base;              // lblMsg(1): the text of message entry 4, as stored
    QString Titulo_Nova;                // lblTitulo(2): entry 0 up to its first line break
    QString Titulo_Existente;           // lblTitulo(3): entry 1 up to its first line break
    QString Caracteristicas_Nova;       // lblCarac(0): the rest of entry 0, trimmed
    QString Caracteristicas_Existente;  // lblCarac(1): the rest of entry 1, trimmed
    int Painel = 1;                     // entry 3: 0 Ok/Cancelar, 1 Abrir/action/Cancelar
    QString Legenda_Acao;               // caption of the action button: entry 8
};

// The screen of the entries given. A message code the table lacks gives the
// service's notice; a failing database raises RuntimeError::Raised.
tpTelaResumo Monta_Tela_Resumo(const std::array<QString, 9> &dados);

// The buttons by their index in cmdBotoes: 0 "&Abrir", 1 the action, 2 and 4
// "&Cancelar", 3 "&Ok".
constexpr int Qtd_Botoes = 5;
// The answer a button gives (its Tag): 0 "3", 1 "4", 2 "2", 3 "1", 4 "2".
QString Tag_Botao(int indice);

// The answer, entry 5: "0" while the dialog is up (and after it is closed
// without a button), then the tag of the button pressed.
void Inicia_Resposta(std::array<QString, 9> &dados);
void Registra_Resposta(std::array<QString, 9> &dados, int indice);

}
