#pragma once
#include "Ficha_Linhas.h"
#include "Grupo_Opcoes.h"
#include "foundation/Leitura_Resposta.h"

#include <functional>

// One answer of an information sheet: its option group, the frame that holds
// it, its caption and buttons, and the public variable that keeps it (one
// character, the index of the chosen button).
struct Grupo_Informacao
{
    QString nome;
    QString moldura;
    QString rotulo;
    QList<Grupo_Opcoes::Opcao> opcoes;
    QString *resposta = nullptr;
};

// What tells apart the forms of the line sheets that carry answers beside
// their amounts (67A, 67B, 70 and 29A): their groups, where these stand, which
// of them the declaration greys out, and how the grid's keys reach them.
struct Descricao_Informacoes
{
    QString formulario;
    int valoresPorPeriodo = 1;
    // The groups stand above the grid (70, 29A) or below it (67A, 67B).
    bool acima = false;
    QString painel;
    // The index of a question's first option: 1 on 67A, 67B and 70, where
    // "0" means no answer; 0 on 29A, where "0" is "NÃO" and so is an empty
    // answer (Leitura_Resposta::Escolha).
    int primeiraOpcao = Leitura_Resposta::Opcoes_Desde_Um;
    QList<Grupo_Informacao> grupos;
    // Captions the grid's columns keep.
    QList<QPair<int, QString>> titulos;
    // The groups (by position) that the open declaration greys out.
    std::function<QList<int>()> desabilitados = [] { return QList<int>(); };
    // The group that Tab or Enter on the last value column, or Down below the
    // last typed line, hands the focus to (-1: none; no hand-over at all when
    // empty); Shift+Tab above the first line reaches the first group.
    std::function<int(Config_Grid::Grade &)> aposUltimaColuna;
    std::function<int(Config_Grid::Grade &)> abaixoUltimaLinha;
    bool acimaPrimeiraLinha = false;
    // Enter moves from group to group while the sheet is being edited.
    bool enterPercorreGrupos = false;
    // The line Enter on the last group takes the cursor back to.
    std::function<int()> linhaRetorno;
};

// The information sheets 67A, 67B and 70 and sheet 29A: a line sheet's grid,
// and option groups whose answers the sheet engine loads and saves with the
// sheet's rows. Opening and closing a sheet never changes its answers: they
// are shown as stored, no answer (a Null, an empty text or blanks) and an
// answer outside a group's buttons show no choice, and only the user's
// choice writes one.
class frmInformacoes : public Ficha_Linhas
{
    Q_OBJECT
public:
    explicit frmInformacoes(const Descricao_Informacoes &descricao, QWidget *pai = nullptr);

    Grupo_Opcoes *grupo(const QString &nome) const;
    QList<Grupo_Opcoes *> Grupos;
    QFrame *Painel = nullptr;
    // 67A: the user came back from the option groups (the grid returns to the
    // last amount line).
    short Saiu_Das_Opcoes = 0;

    // The descriptions of the four forms, by form name.
    static Descricao_Informacoes Descricao(const QString &formulario);

protected:
    void Primeira_Colocacao() override;
    void Ativacao() override;

private:
    void Mostra_Respostas();
    void Mostra_Resposta(int grupo);
    void Escolhe(int grupo, int indice);
    void Enter(int grupo);
    // The focus to a group, on the button of its answer; a group without an
    // answer takes its first button when asked (primeira).
    bool Foca_Grupo(int grupo, bool primeira);
    void Volta_Grade();

    const Descricao_Informacoes m_descricao;
};
