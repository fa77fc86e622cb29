#pragma once
#include "sheets/model/Valor.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Janela_Progresso;

// The complete check of the open declaration for pending issues: the run, the
// one recorder every check reports through, the small procedures the checks
// share, and the checks of the record lists, each in the step of the run that
// calls it.
namespace F_VerificarPendencia {

// ---- The run ----------------------------------------------------------------

// What Verifica_Pendencias gives besides the number of listed issues.
constexpr int Declaracao_Inexistente = -1;   // the open declaration has no DECLARACAO row
constexpr int Falha_Verificacao = -2;        // a step failed: nothing of the run was kept

// Verifies the open declaration (User_Types_Public::Declaracao_Corrente, with
// VarPublica::Fichas_Declaracao built for it), moving the window's progress bar
// and writing the caption of its frame. The whole run is one transaction: its
// verification issues (In_Modulo 1) replace the old ones, its flags replace
// the declaration's PARAMETROS_FISCAIS row, the recalculation saves every line
// sheet, and VarPublica::Qtd_Erros, Qtd_Avisos and SQL_Relacao_Pendencias are
// set. Gives the number of issues listed (errors and warnings);
// Declaracao_Inexistente, changing nothing stored, for a key that is not
// stored; Falha_Verificacao when the database failed (reported once, through
// the central error routine) or a sheet could not be saved (the sheet reported
// it): everything the run wrote is then rolled back, and no file may be written.
int Verifica_Pendencias(Janela_Progresso &janela);

// Called with the name of each step as the run starts it ("Verifica_Ficha_28",
// "Verifica_Fichas_42_44(44)"): a trace for tests and diagnostics. It runs
// inside the step: what it raises, the step meets.
inline std::function<void(const QString &passo)> Passo_Iniciado;

// The declaration's DECLARACAO row, read by the run: the checks of sheets 01
// and 02 read it; it is empty again once they ran.
inline QSqlRecord Rs_Declaracao;

// The calculation pass of the sheet model that opens the run
// (Config_Fichas::Executa_Calculos_Transportes), its generic checks recording
// through this recorder. A sheet that cannot be read is skipped once
// reported; one that cannot be saved stops it, raising RuntimeError::Raised
// (Formularios::Erro_Ja_Exibido: the sheet has told the user already).
void Executa_Calculos_Transportes(Janela_Progresso &janela);

// ---- The recorder -----------------------------------------------------------

// Records a pending issue of the open declaration under a six-digit message
// code, for a sheet code ("09A", "61"), in ERRO_PENDENCIA (In_Modulo 1).
// Optional, in order: the caller's position label, the sheet's line (0: none),
// the value column or period, an ordinal and a number that fill placeholders,
// the establishment label, and a text that fills "#1" before any number does
// (a field's largest value, "9.999.999.999,99"). The message's text, kind and line come from
// CB_MENSAGENS, its flag (nu_parametro) is set in VarPublica::Parametro_Fiscal;
// a code the table lacks is recorded as a warning that says so. Only while a
// Registro_Pendencias is open; a database failure raises RuntimeError::Raised.
void Registra_Pendencia(const QString &codigo, const QString &ficha,
                        const std::optional<QString> &sequencia = std::nullopt,
                        std::optional<int> linha = std::nullopt, std::optional<int> coluna = std::nullopt,
                        const std::optional<QString> &ordinal = std::nullopt,
                        const std::optional<QString> &estabelecimento = std::nullopt,
                        std::optional<int> numero = std::nullopt,
                        const std::optional<QString> &marca = std::nullopt);

// A run's issues by the kind they are stored with (In_Mensagem, a text):
// errors "2" and "3", warnings "4" and "5", and the issues the list shows,
// from "2" to "5", each compared byte by byte as SQLite compares texts.
struct Contagem_Pendencias
{
    int erros = 0;
    int avisos = 0;
    int listadas = 0;

    void Conta(std::string_view tipo)
    {
        erros += tipo == "2" || tipo == "3";
        avisos += tipo == "4" || tipo == "5";
        listadas += tipo >= "2" && tipo <= "5";
    }
};

// Keeps the recorder's statements prepared while it lives: the run opens one
// before its recalculation and closes it before it counts. Not nested: an
// inner one leaves the outer one open. Preparing fails with RuntimeError::Raised.
class Registro_Pendencias
{
public:
    Registro_Pendencias();
    ~Registro_Pendencias();
    Registro_Pendencias(const Registro_Pendencias &) = delete;
    Registro_Pendencias &operator=(const Registro_Pendencias &) = delete;
    void Fecha();
    // The issues recorded from now on for the declaration take the rows of its
    // last run (In_Modulo 1) in their order, each row rewritten whole (or left
    // as it is when it holds the issue already, while nothing else could have
    // changed the table), and go into new rows once those run out: rewriting a
    // row costs SQLite a fraction of deleting one and inserting another, and a
    // run mostly finds the issues of the last one again. Read in row order, the
    // issues come in the order recorded, as new rows give them. The rows a run
    // leaves are kept in memory for the declaration's next run, which then
    // reads none while nothing but the recorder changed the table since. False,
    // with nothing done, when this recorder is not the open one. A database
    // failure raises RuntimeError::Raised.
    bool Reaproveita_Anteriores(int declaracao);
    // Deletes the last run's rows that no issue took. Gives the declaration's
    // issues counted by kind when the recorder keeps the rows the run leaves
    // for its next run (it then holds every one of them as the table does);
    // nothing otherwise, and the table is to be counted.
    std::optional<Contagem_Pendencias> Exclui_Restantes();

private:
    bool dono = false;
};

// A mark of where the open recorder stands in the last run's rows and in the
// rows of this run. A level of the transaction that is rolled back after issues
// were recorded in it has put the rows it rewrote or added back as they were:
// the level's caller puts the recorder back where it stood when the level
// began, so that those rows are taken again or deleted with the rest. No
// recorder open: 0, and nothing to put back.
size_t Posicao_Registro();
void Volta_Registro(size_t posicao);

// The kind that an issue of a CB_MENSAGENS kind is stored with: "2" error
// ("2", "3"), "4" warning ("4", "5"); nothing for any other kind, which keeps
// the issue out of the list and the counts.
std::optional<QString> Tipo_Pendencia(const QString &tipoMensagem);

// ---- Shared procedures of the checks ------------------------------------------

// The first "#1" of the text replaced by the number: two digits up to 99,
// three up to 999, else four (negatives too, after their sign).
QString Substitui_Numero(const QString &texto, int numero);
// The first "#1" replaced by the ordinal text followed by "º".
QString Substitui_Ordinal(const QString &texto, const QString &ordinal);
// Every "##" made a line break (CR LF).
QString Troca_Quebra_Linha(const QString &texto);
// A line number as the issues show it: "07", "123", "1500".
QString Formata_Numero_Linha(int numero);
// The position text of an issue from the caller's label, the message's own
// line (0 none, -1 no position at all) and the caller's line (0 none): the
// message's line wins over the caller's.
QString Monta_Sequencia(const QString &sequencia, int linhaMensagem, int linha);
// True when every character is a digit (and for an empty text).
bool Somente_Digitos(const QString &texto);
// False for a blank text or for n zeros.
bool Campo_Preenchido(const QString &texto, int tamanho);
// Empty for a valid CNPJ; else why not ("CNPJ ausente. ", "CNPJ inválido.").
QString Critica_CNPJ(const QString &texto);
// The text of the last CNPJ check, kept by the checks that record it.
inline QString Ultima_Critica;
// The data table of a sheet number (VarPublica::Tabela_Ficha, 04 to 70)
// quoted for SQL text. Empty when the schema lacks it, which is broken
// delivered data reported once per run: the step that asked records nothing.
QString Tabela_Ficha_Segura(int numero);
// The code of the open declaration's first enabled sheet of a two-digit number
// ("61" gives "61A"); empty when the declaration has none.
QString Obtem_Codigo_Ficha(const QString &numero);
// The captions of a list sheet's columns, by column (lower case), as its
// screen shows them: the names its issues give the columns. A dependent
// list's come from its column descriptions ("Valor[18]" shown as "Valor");
// any other list's from the fields, the grid and the lines above the fields
// of the form that shows the sheet, described for that sheet (one form shows
// 42 and 44, and 60, 61A and 61B share a table). Empty for a sheet no list
// shows.
QHash<QString, QString> Legendas_Lista(const QString &ficha, const QString &tabela);

// ---- Field checks of the registration sheets ---------------------------------------

// Empty for a valid date ddmmyyyy; else "Data ausente." (a blank text), "Dia
// inválido." (29 February of a year not divisible by 4) or "Data inválida.".
QString Critica_Data(const QString &texto);
// Empty for a valid day and month ddmm of the declaration's year (the calendar
// year in normal situation, the exercise year in special situation); else
// " Data inválida.".
QString Critica_Dia_Mes(const QString &texto);
// Both CPF check digits right.
bool Confere_CPF(const QString &texto);
// A CPF of 11 digits, not all zeros, with both check digits right.
bool CPF_Valido(const QString &texto);
// A telephone or fax number of 1 to 5 characters, of more than 8, or of
// anything but digits. An empty one is not invalid.
bool Telefone_Invalido(const QString &texto);
// An e-mail address of 1 to 4 characters, or without the at sign or the point.
// An empty one is not invalid.
bool Email_Invalido(const QString &texto);
// A name of more than 3 characters that is digits once its blanks are removed.
bool Nome_Numerico(const QString &texto);

// ---- The checks of the run's steps ----------------------------------------------
// Each is filled as the checks of its sheets are written; until then it
// records nothing.

void Verifica_Ficha_01();
void Verifica_Ficha_02();
void Verifica_Ficha_03();
void Verifica_Ficha_28();
void Verifica_Fichas_30_32(const QString &ficha);
void Verifica_Fichas_31_33(const QString &ficha);
void Verifica_Ficha_34();
void Verifica_Ficha_41();
void Verifica_Fichas_42_44(const QString &ficha);
void Verifica_Fichas_43_45(const QString &ficha);
void Verifica_Fichas_52_53(const QString &ficha);
void Verifica_Ficha_54();
void Verifica_Ficha_55();
void Verifica_Ficha_56();
void Verifica_Ficha_57();
void Verifica_Ficha_58();
void Verifica_Ficha_59();
// A donation of sheet 58 as its check reads it (texts trimmed).
struct Doacao
{
    int n = 0;
    QString cnpj;
    QString tipo;
    QString forma;
    std::optional<Valor> valor;   // none: a stored value named damaged
};
// Whether another donation of the list (another index) has the same
// beneficiary CNPJ; with the criterion "Beneficiario" also the same type of
// beneficiary, with "Doacao" the same form of donation (any case; another
// criterion adds nothing). Compared in memory, values as they are.
bool Existe_Doacao_Repetida(const QList<Doacao> &doacoes, int i, const QString &criterio = {});
// One issue for sheet 59 when the total of either value column (summed wide,
// in ten-thousandths), rounded to cents, leaves the range of an amount of the
// declaration.
void Verifica_Limite_Ficha_59(__int128 anterior, __int128 calendario);
void Verifica_Ficha_60();
void Verifica_Ficha_61();
void Verifica_Ficha_62();
void Verifica_Ficha_63();
void Verifica_Fichas_64_65();
void Verifica_Ficha_66();
// Every stored number of the sheets the delivery file carries (the enabled
// sheets and the children their parents write), checked one value at a time
// by the file's own rule (Campo_Entrega): a value the writing would refuse is
// an error, 001455, naming the sheet, the line (a line sheet's item, a list's
// row number) and the column (the period and value column, the list's
// caption), a child list's row after its parent's. A row in a value column
// its sheet does not have is an error, 001457, naming the sheet, the period
// and the column; the sum of the sheet-20 debtor balances that the receipt
// block carries, beyond the range of an amount, is a 001455 of sheet 20,
// line 04.
void Verifica_Valores_Gravados();
// ---- The IPI sheets 19 to 26 ----------------------------------------------------------

// Sheets 19 to 26 of every IPI establishment of the open declaration, in the
// order of their keys; with In_IPI "1" and no establishment, 190160.
void Verifica_Fichas_IPI();

// ---- What the checks of sheets 28 to 45 share ---------------------------------------

// The code of the sheet a record-list check verifies, as the declaration's
// enabled sheets give it ("28", "30"): the sheet of its issues while it runs.
inline QString Ficha_Verificada;
// Whether CB_CNC holds the nature code of a financial operation (compared as
// stored, the value bound). A failing database raises RuntimeError::Raised.
bool Existe_Natureza_CNC(const QString &codigo);
// The name of an operation type of sheets 30 to 33: "1" "Bens", "2"
// "Serviços", "3" "Direitos", "4" "Operações Financeiras", "5" "Não
// Especificadas"; empty for any other.
QString Descreve_Tipo_Operacao(const QString &tipo);
// An IPI_ESTABELECIMENTOS row as the checks read it: texts as stored, a Null
// as an empty text.
struct Estabelecimento_IPI
{
    int seq = 0;
    QString cnpj;            // branch number and check digits, after the company's root
    QString escritEletronica;
    QString inicio, fim;     // ddmm
    QString tipo;
};

// The rows of an establishment's sheets, read once for it.
struct Apuracao_IPI                 // sheet 20, a month and period
{
    QString mes, periodo, movimento, credorDevedor;
    Valor linha01, linha02, linha03, linha04;
};
struct Creditos_Debitos_IPI         // sheets 21 and 22, a value column
{
    QString ficha;
    int coluna = 0;
    std::array<Valor, 19> linhas;   // Linha_01 .. Linha_19
};
// The lists 23 to 26 keep what their checks compare: an identification or a
// classification trimmed of its blanks (as Cadeia::Apara trims it) in UTF-8,
// and of the other texts only whether they hold more than blanks.
struct Remetente_Destinatario_IPI   // sheets 23 and 25
{
    int n = 0;
    std::string cnpjCpf;
    bool substituicao = false, interdependencia = false;   // filled
    std::optional<Valor> valor;                            // none: a stored value named damaged
};
struct Mercadoria_IPI               // sheets 24 and 26
{
    int n = 0;
    std::string classificacao;
    bool nome = false, substituicao = false;                // filled
    std::optional<Valor> valor;                             // none: a stored value named damaged
};

// The establishment under verification, set by the walk for each one.
inline QString Seq_Estabelecimento_Verificado;
// " / 0001-91": what its issues carry as their establishment.
inline QString Rotulo_Estabelecimento_Verificado;
inline QString Inicio_Periodo_Estabelecimento, Fim_Periodo_Estabelecimento;
// The value column of the sheet-21 or sheet-22 row under verification.
inline QString Rotulo_Coluna_IPI;
// The last identification reported as repeated in the list 23 or 25 being walked.
inline QString Ultimo_CNPJ_Duplicado;

// Table A of one establishment, among all of the declaration's.
void Verifica_Ficha_19(const Estabelecimento_IPI &estabelecimento, const QList<Estabelecimento_IPI> &todos);
// The checks of the current establishment's sheets, over its rows.
void Verifica_Ficha_20();
void Verifica_Limite_Ficha_20();
void Verifica_Fichas_21_22(const QString &ficha);
void Verifica_Fichas_23_25(const QString &ficha);
void Verifica_Fichas_24_26(const QString &ficha);
// The line (1 to 19) of the first row of the value column; 0 when there is none.
Valor Valor_Linha_Coluna(const QList<Creditos_Debitos_IPI> &linhas, int linha, int coluna);
// "Coluna Com Créditos" ... "Coluna IPI Debitado" by sheet and value column;
// empty for another column.
QString Obtem_Rotulo_Coluna_IPI(int coluna, const QString &ficha);

}

Q_DECLARE_TYPEINFO(F_VerificarPendencia::Apuracao_IPI, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(F_VerificarPendencia::Creditos_Debitos_IPI, Q_RELOCATABLE_TYPE);
