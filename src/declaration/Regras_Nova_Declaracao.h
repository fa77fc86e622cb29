#pragma once
#include "foundation/User_Types_Public_Nova.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The rules of the new-declaration dialog that need no window: the record's
// reset groups, the checks of its date fields, the Ok rule, the rows each
// choice list offers, the panels of each form of taxation and the questionnaire
// options each answer opens. The dialog (frmNova) reads its fields, calls these
// and applies the result to its widgets.
namespace Regras_Nova_Declaracao {

// A blank text field of the record: `largura` blanks.
QString Branco(int largura);
// "00000000": no date.
inline const QString Sem_Data = QStringLiteral("00000000");

// The year of the declaration: the calendar year for a normal declaration
// (situation "0"), the exercise year for one in special situation.
QString Ano_Declaracao(const tpNovaDeclaracao &d);

// Whether a date field's value (its digits, without the mask's literals) holds
// a day and a month of two digits each.
bool Data_Completa(const QString &ddmm);

// Whether a DDMMYYYY date is set (eight characters other than "00000000").
bool Data_Informada(const QString &data);

// Resets the record's part of a numbered group (1 to 7, 9 to 12, 30 and 31;
// any other number does nothing). `ddmmEvento` is what the event date field
// holds: groups 10 and 30 end the period on it when it is a complete date,
// else on the 31st of December.
void Limpa_Grupo(tpNovaDeclaracao &d, int grupo, const QString &ddmmEvento);

// The checks of the date fields while they are typed, by the digits of a
// complete field (DDMM). Each gives the code of the message that refuses the
// date, or an empty text when the date passes. The event date lies in the
// exercise year, the others in the year of the declaration.
QString Critica_Data_Evento(const tpNovaDeclaracao &d, const QString &ddmm);
QString Critica_Periodo_Inicial(const tpNovaDeclaracao &d, const QString &ddmm);
QString Critica_Data_Desenquadramento(const tpNovaDeclaracao &d, const QString &ddmm);
QString Critica_Data_Inclusao_Simples(const tpNovaDeclaracao &d, const QString &ddmm);

// What the fields of the dialog hold, besides the record, for the Ok rule.
struct Campos_Ok
{
    QString cnpj;                    // the CNPJ field's digits
    bool normalMarcada = true;       // year option 0
    bool especialMarcada = false;    // year option 1
    QString dataEvento;              // each date field's digits
    bool desenquadramentoMarcado = false;
    QString dataDesenquadramento;
    bool simplesMarcado = false;
    QString dataSimples;
    bool simMarcado = false;         // the two options of the 15 % question
    bool naoMarcado = false;
};

// Whether the 15 % CSLL question must be answered: forms 1 to 5, 8 and 9, and
// forms 6 and 7 assessed annually or quarterly.
bool Exige_Aliquota_15(const tpNovaDeclaracao &d);

// The part of the Ok rule about the period and the taxation answers.
bool Verifica_Respostas_Completas(const tpNovaDeclaracao &d);

// The Ok rule: whether the answers are complete enough for Ok.
bool Permite_Ok(const tpNovaDeclaracao &d, const Campos_Ok &campos);

// A record source: the SQL text with its places and their values.
struct Fonte
{
    QString sql;
    QVariantList valores;
};

// The rows the qualification list offers for a form of taxation and Refis:
// qualifications, or for forms 6 and 7 the entity types of the form that it
// admits (Criticas::Tipo_Entidade_Admitido). Nothing where the list keeps the
// rows it has (no Refis and a form that is none of 1 to 9).
std::optional<Fonte> Fonte_Qualificacoes(const QString &forma, bool refis);
// Whether the qualification list of the form offers entity types.
bool Lista_Entidades(const QString &forma);

// The codes of the form-of-assessment list for a form of taxation.
QStringList Codigos_Formas_Apuracao(const QString &forma);
Fonte Fonte_Formas_Apuracao(const QString &forma);

// The quarter assessments the list of quarter q (1 to 4) offers to forms 8 and
// 9, by Refis, situation and the quarters of the period; empty for the other
// forms.
QStringList Codigos_Apuracao_Trimestre(const tpNovaDeclaracao &d, int trimestre);
Fonte Fonte_Apuracao_Trimestre(const QStringList &codigos);

// What the lower panel shows for a form of taxation: each is shown (true),
// hidden (false) or left as it was (nothing).
struct Paineis
{
    std::optional<bool> qualificacao, apuracao, arbitramento, trimestres, inclusaoSimples, aliquota15,
        desenquadramento;
    bool tituloCSLL = false;         // the assessment's title reads "Apuração da CSLL"
    bool habilitaAliquota15 = false; // the 15 % question is asked
};
Paineis Paineis_Forma(const QString &forma);

// Which questionnaire options are open once a qualification (or entity type)
// is chosen. Entries 0 of the arrays are unused.
struct Opcoes
{
    std::array<bool, 10> fichas{};
    std::array<bool, 12> economicas{};
    bool atividadeRural = false;
    bool isencaoReducao = false;
    bool ipi = false;
    bool participacaoColigadas = false;
    bool comExportadora = false;
    bool vendasExportadora = false;
    bool rendimentosNResidentes = false;
    bool pagamentosNResidentes = false;
    bool tituloEconomicas = false;
    // The label panels over economic options 4, 5 and 8.
    bool painel4 = false, painel5 = false, painel8 = false;
};
// `codigo` is the code of the chosen row of the qualification list; an empty
// one, "0" or "00" opens nothing. Option 8 of the optional sheets opens only
// after option 1 is ticked, so it is never open here.
Opcoes Opcoes_Habilitadas(const QString &forma, const QString &codigo, bool refis);

// Whether the quarters ticked as arbitrated make up every quarter of the period.
bool Arbitra_Todo_Periodo(const tpNovaDeclaracao &d);

// ---- What the answers store in the record ----

// A form of taxation ("0" none): the form, and its kind of taxation ("1" the
// taxed forms, "2" the immune and exempt forms 6 and 7, "0" none).
void Define_Forma_Tributacao(tpNovaDeclaracao &d, const QString &forma);
// The assessment chosen for quarter q (1 to 4) of forms 8 and 9: the first
// character of its code; an empty code, "0" or "00" stores "0".
void Define_Apuracao_Trimestre(tpNovaDeclaracao &d, int trimestre, const QString &codigo);
// Ticks or clears quarter q (1 to 4) as arbitrated. A tick that would make
// every quarter of the period arbitrated is refused and cleared again: false.
bool Marca_Trimestre_Arbitrado(tpNovaDeclaracao &d, int trimestre, bool marcada);
// The code of the chosen row of the qualification list, stored so that of two
// rows of the same name the one chosen is the one kept: for forms 6 and 7 an
// entity type (and no optional sheet), for the others a qualification; an
// empty code, "0" or "00" stores neither.
void Define_Qualificacao(tpNovaDeclaracao &d, const QString &codigo);
// What Ok stores before the record is checked and written: the CNPJ's digits,
// and for a normal declaration no event and no event date.
void Prepara_Gravacao(tpNovaDeclaracao &d, const QString &cnpj);

}
