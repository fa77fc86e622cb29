#pragma once
#include "F_GravarDeclaracao_Leiaute.h"
#include "foundation/Geral.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Valor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QIODevice;
class QSqlRecord;
class ValueRow;

// The declaration file for delivery: fixed-width records of Windows-1252
// characters, one a line ended by CR LF, each followed by its check value.
namespace F_GravarDeclaracao {

// A row of a sheet's table as the sheet writer reads it (F_GravarDeclaracao_Fichas_Interno.h).
class Linha_Ficha;

// Whether a file or folder stands at the path, its name matched without
// regard to case: Geral::ExisteArquivo.
using Geral::ExisteArquivo;

// The operation the central error routine names while a file is written.
inline const QString Operacao_Gravacao = QStringLiteral("Gravar Disquete para QTA");

// The starting values of the two check values: a record's own (Hash_Registro)
// and the running one over a file's records (Hash_Acumulado). The writer, the
// check of a written file and the receipt reader all start from them.
constexpr quint32 Inicial_Hash_Registro = 0;
constexpr quint32 Inicial_Hash_Acumulado = 0;

// Byte 1 of the body: bytes 1 to 376 are kept for the header and its line end.
constexpr qint64 Posicao_Inicio_Corpo = 377;

// The ten-digit check value of a record's text.
QString Hash_Registro(const QString &texto);

// The writer's character rule. Mode 1 (writing): folds the accented letters to
// plain ones, then checks that every character is a blank or printable ASCII up
// to "z" other than '"', "#", "$", "%", "[", "\" and "]", then upper-cases the
// text whatever the check gave. Mode 2 (reading an imported file): leaves the
// text and refuses control characters, those same marks, ";", "=" and the
// Windows-1252 characters above "z" other than the accented letters. Any other
// mode gives false and leaves the text.
bool TestaCaracterValido(QString &texto, int modo);
// Mode 2 of TestaCaracterValido on a text read in place, which it never changes.
bool TestaCaracterValido(QStringView texto);

// The record's check value (ten digits); the running value moves over the text
// followed by that check value and its ten-digit form goes to textoAcumulado.
QString CalcHash10(const QString &texto, quint32 &valorAcumulado, QString &textoAcumulado);
// The same, but the running value moves over the text alone (receipt files).
QString CalcHash10Recibo(const QString &texto, quint32 &valorAcumulado, QString &textoAcumulado);
// CalcHash10 over bytes already in the file's code page, for the readers of a
// written file; the running value's text is left to the caller.
QByteArray CalcHash10_Bytes(QByteArrayView texto, quint32 &valorAcumulado);

// The record size (text, check value and line end) of a sheet code or record
// type in the sheet dictionary; 999 when the dictionary has no such row. A
// database failure is raised (RuntimeError::Raised).
int Obtem_Tamanho_Registro(const QString &ficha);

// A number for a fixed field: blank gives "0", a negative number its absolute
// value as a whole number, anything else the text unchanged.
QString FormataN(const QString &texto);

// An amount as the file writes it: whole cents, rounded halves away from zero
// (as an amount is rounded to a two-decimal pattern), fourteen digits with
// leading zeros, or "-" and thirteen digits when negative. Nothing when the
// amount lies beyond the range of a declaration: an amount is never cut.
std::optional<QString> Formata_Valor_Entrega(Valor valor);

// The DECLARACAO row of a key, read-only and bound. A key that is not stored
// raises RuntimeError::Raised (NoCurrentRecord); so does a failing database.
QSqlRecord Le_Declaracao(int chave);

// The late-filing fine base of a declaration row: sets tipo to the kind ("01"
// to "21") and returns the amount (Formata_Valor_Entrega). A combination
// without a kind gives two blanks and fourteen zeros. The sums are taken over
// the rows of the open declaration (User_Types_Public::Declaracao_Corrente),
// which must be the row's. A sum beyond the range of a declaration throws
// FalhaCalculo, whose description names the term; a failing database raises
// RuntimeError::Raised.
QString Calcula_Base_Multa(const QSqlRecord &declaracao, QString &tipo);
// The same over the open declaration's own row.
QString Calcula_Base_Multa(QString &tipo);

// The header's Nu_RecDecRetificada: ten blanks for an original declaration;
// for a rectifying one the first ten characters of the rectified receipt's
// number, with leading zeros.
QString Monta_Recibo_Retificado(const QSqlRecord &declaracao);

// The header's Nu_Identificador: a leading "1", the ten digits of the control
// value (the running check value after the trailer) in a fixed order, the
// CNPJ's first check digit, and two modulus-11 check digits (maximum weight 9)
// over the digits before each.
QString Calcula_Identificador(const QString &controle, const QString &cnpj);

// The header's 364 characters of a declaration row, before the character rule,
// with the control value given. Throws as Calcula_Base_Multa does.
QString Monta_Header(const QSqlRecord &declaracao, const QString &controle);
// R01's 116 characters of a declaration row, before the character rule. A
// gross revenue beyond the range of a declaration throws FalhaCalculo.
QString Monta_R01(const QSqlRecord &declaracao);

// One delivery file being written, on the device its caller gives (the writing
// step gives a temporary file, renamed into place once the file is whole). The
// body is written from byte 377 on, record after record; the header goes last
// at byte 1.
class Arquivo_Entrega
{
public:
    explicit Arquivo_Entrega(QIODevice &dispositivo) : dispositivo(dispositivo) {}

    QString Caminho_Arquivo;                          // where the file is to stand
    qint64 Posicao_Gravacao = Posicao_Inicio_Corpo;   // 1-based byte of the next record
    long Qtd_Registros = 0;                           // records written since the body began
    quint32 Valor_Acumulado = Inicial_Hash_Acumulado; // Hash_Acumulado
    QString Texto_Acumulado;                          // its ten digits, after the last record
    QString Registro_Header;                          // the header's text as written, without its check value
    // Called after every Registros_Por_Vez records written, so that the
    // window that shows the writing repaints during a long sheet.
    std::function<void()> Cede_Vez;
    static constexpr long Registros_Por_Vez = 250;

    // Opens the device for writing, unless its caller already did. The failure
    // is returned, not reported: the caller decides.
    RuntimeError::Error AbreArquivoQTA();
    // Puts out what is buffered and closes the device (a QSaveFile stays open
    // for its owner's commit). A failure to put it out is returned.
    RuntimeError::Error Fecha_Arquivo_QTA();

    // Checks and completes one record and writes it at Posicao_Gravacao. On
    // success the text holds the record as written (folded, upper case, with its
    // check value). A character outside the file's set or a length other than
    // the expected size (for R01 and the sheet records) is shown to the user and
    // gives false; so does a failed write that the user does not retry. On false
    // nothing of the record counts: the text, the position, the count and the
    // running value are as before.
    bool Grava_Registro_QTA(QString &registro, int tamanhoEsperado);

    // Writes the header of the open declaration (its row read by its key) at
    // byte 1, carrying Texto_Acumulado as its control value, which also goes to
    // VarPublica::Valor_Controle. Its check value goes over the CNPJ's first
    // eight digits, ".DEC" and its text, and leaves the running value as it
    // was. A character outside the file's set, a fine base beyond the range of
    // a declaration or a failed write that the user does not retry is
    // reported and gives false, with nothing written. The position is left
    // after the header: the caller puts its own back.
    bool GravarHeader();
    // Writes R01 of the open declaration (its row read by its key) through
    // Grava_Registro_QTA under the expected size.
    bool Grava_R01(int tamanhoEsperado);

    // Writes the receipt data block at Posicao_Gravacao, behind the trailer and
    // after the header: the identification record (with the header's base and
    // identifier), REC001 and REC002 with the amounts by the form of taxation
    // and the IPI debtor balance, REC003 with the person responsible, and R9
    // with the running value after REC003. Fills F_ImprimirRecibo's records
    // and User_Types_Public::Recibo_Identificacao. An amount that does not fit
    // its cell is reported and gives false before anything is written; a
    // record not written gives false. A failing database is raised.
    bool GravarRecibo(int tamanhoEsperado);

    // Writes bytes at a 1-based position, offering Retry through the central
    // error routine while the write fails; false when the user gives it up.
    bool Grava_Na_Posicao(qint64 posicao, const QByteArray &bytes);

    // ------------------------------------------------------------ sheet records
    // The records of the open declaration's sheets, laid out by the sheet
    // dictionary (F_GravarDeclaracao_Fichas.cpp, F_GravarDeclaracao_Pais.cpp).
    // Each writer returns false at the first record that was not written; the
    // user has then been told why (the sheet, the row and the field of a value
    // that breaks its layout, a table or layout the database lacks, a failed
    // write), and the records before it stay written.

    // Writes every sheet of VarPublica::Fichas_Declaracao in its order, as
    // Tree_View::Monta_Arvore_Fichas built it for the open declaration, each
    // by Grava_FICHA_QTA; the function, when given, hears of every sheet
    // written.
    bool Grava_Fichas_Declaracao(const std::function<void(const QString &ficha)> &escrita = {});

    // Writes all records of one sheet from the rows of its data table: sheet
    // 01 as R01, a parent sheet (19, 30, 32, 34, 64) with its children after
    // every parent record, the child sheets nothing on their own. A sheet the
    // dictionary lacks is reported and gives false.
    bool Grava_FICHA_QTA(const QString &ficha, const QString &tabela);

    // One record per row, numbered from primeiraSequencia; the parent's number
    // in four digits after the fields when one is given (sheets 31, 33, 35, 65).
    bool Monta_FICHA_GERAL(const QString &ficha, const QList<Linha_Ficha> &linhas, const QString &cnpjEstabelecimento,
                           int primeiraSequencia, int tamanhoEsperado, std::optional<int> numeroPai = std::nullopt);

    // The record of one row without its check value: the key, then the row's
    // fields by the sheet's layout. Empty when the record is refused (shown
    // to the user): the writing stops there.
    QString Monta_REG_QTA(const QString &ficha, const Linha_Ficha &linha, const QString &cnpjEstabelecimento,
                          int sequencia);

    // The parent writers: each parent record, numbered from 1, followed at
    // once by the records of its children.
    bool Monta_FICHA_IPI(const QString &ficha, const QList<Linha_Ficha> &estabelecimentos);
    bool Monta_FICHA_IPI_20(const QString &ficha, const QList<Linha_Ficha> &linhas, const QString &cnpjEstabelecimento,
                            int sequencia);
    bool Monta_FICHA_TC(const QString &ficha, const QList<Linha_Ficha> &operacoes, int tamanhoEsperado);
    bool Monta_FICHA_LE(const QString &ficha, const QList<Linha_Ficha> &empresas);
    bool Monta_FICHA_PC(const QString &ficha, const QList<Linha_Ficha> &consorcios);

    // How a sheet's record is built from a row for one value column, made
    // once per file from the sheet's layout (F_GravarDeclaracao_Fichas.cpp).
    struct Plano_Registro;

private:
    // Grava_Registro_QTA for a record whose written text the caller does not
    // keep (the sheet records); the same checks, messages and writing.
    bool Grava_Registro(QStringView registro, int tamanhoEsperado, QByteArray *escrito = nullptr);
    // The same for a record already in the file's bytes, its check value and
    // line end appended to it (after its first texto bytes, when given).
    bool Grava_Bytes(QByteArray &linha, int tamanhoEsperado, QByteArray *escrito = nullptr, qsizetype texto = -1);
    // The record of one row (Monta_REG_QTA), built straight into the file's
    // bytes and written (Grava_Registro), the parent's number in four digits
    // after its fields when one is given.
    bool Grava_REG_QTA(const QString &ficha, const Linha_Ficha &linha, const QString &cnpjEstabelecimento, int sequencia,
                       int tamanhoEsperado, std::optional<int> numeroPai = std::nullopt);
    // The plan of a row's record (its sheet code as the writer names it in
    // codigo); none when the record is refused (shown to the user).
    const Plano_Registro *Plano_Da_Linha(const QString &ficha, const Linha_Ficha &linha, int sequencia, QString &codigo);
    // Whether the place Plano_Da_Linha read of the row is free among the rows
    // of its sheet already written under the same parent; a second row for a
    // place is refused (shown to the user), as the verification names it.
    bool Lugar_Livre(const QString &codigo, const Linha_Ficha &linha, const QString &cnpjEstabelecimento, int sequencia,
                     std::optional<int> numeroPai);
    // The plan of a sheet's record for a value column, laid out over the
    // columns of the sheet's rows (this row's, which every row of the sheet shares).
    const Plano_Registro *Plano(const QString &ficha, int coluna, const Linha_Ficha &linha);
    std::optional<int> Tamanho_Registro(const QString &ficha);
    // The parent records of a sheet, each followed by the children that
    // filhos writes for it (given the parent's row and number).
    bool Grava_Pais(const QString &ficha, const QList<Linha_Ficha> &pais, int tamanhoEsperado,
                    const std::function<bool(const Linha_Ficha &pai, int numero)> &filhos);
    // The child sheet of a list parent, the child's column that holds the
    // parent's key, the parent's key column, and the child rows' order.
    struct Filhos_Lista
    {
        const char *ficha;
        const char *colunaFilho;
        const char *chavePai;
        bool porFicha;           // the child rows of In_Ficha = the child's code
        QString ordem;
    };
    bool Grava_Pais_Lista(const QString &ficha, const QList<Linha_Ficha> &pais, int tamanhoEsperado,
                          const Filhos_Lista &filhos);

    // While every sheet's records are written, Texto_Acumulado is brought up
    // to the running value only when anyone may look (Atualiza_Texto_Acumulado):
    // after the last record, and before the window is repainted or told of a sheet.
    bool adiaTexto = false;
    bool textoAtrasado = false;
    void Atualiza_Texto_Acumulado();

    QIODevice &dispositivo;
    // The layouts and record sizes read for this file, by sheet (and value column).
    std::map<QString, std::shared_ptr<const Plano_Registro>> planos;
    // A sheet's record layout and whether its table exists, read once per file:
    // every value column of the sheet has the same.
    struct Esquema_Ficha;
    const Esquema_Ficha *Esquema(const QString &ficha);
    std::map<QString, std::shared_ptr<const Esquema_Ficha>> esquemas;
    std::map<QString, int> tamanhos;
    // The bytes of the sheet record being built: its room is kept for the next one.
    QByteArray bufferRegistro;
    // Whether the last sheet whose records were built takes value column 1 in
    // all of them (Coluna_Valor), how many value columns it has, and where its
    // rows hold their month and quarter: the next record is most often of the
    // same sheet.
    struct
    {
        QString ficha;
        bool unica = false;
        int colunas = 3;
        int mes = -1, trimestre = -1, coluna = -1, periodoIPI = -1;
    } ultimaColuna;
    // The place of the last row Plano_Da_Linha read, when it has one.
    struct
    {
        bool temLugar = false;
        int periodo = 0, coluna = 0, periodoIPI = 0;
    } lugarLido;
    // The places taken by the rows of the sheet being written under one parent.
    struct Lugares_Gravados
    {
        QString ficha;
        QString estabelecimento;
        std::optional<int> pai;
        QSet<quint64> lugares;
    } lugaresGravados;
    // The plan of the last record built: the next one is most often of the same sheet.
    struct
    {
        QString ficha;
        int coluna = 0;
        const Plano_Registro *plano = nullptr;
    } ultimoPlano;
};

}
