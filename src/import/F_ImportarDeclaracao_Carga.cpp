/*
 * Loads sheet records of a declaration file into database rows, with separate paths for line
 * sheets, list sheets and the establishment group. The usual path reads a record, asks the
 * profile, opens or creates a row, converts the fields into it, runs the cross checks, saves it
 * and then keeps its key. Line sheets fill rows that must already exist, while list sheets add
 * rows. Outcomes travel through shared state: Registro_Aceito at 0 refuses one record, and a
 * reading position at or past the stop position ends the work. The establishment record must load
 * before its child records, which use the sequence number and counters it sets.
 */
#include "F_ImportarDeclaracao_Carga.h"

#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Campos.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Criticas.h"
#include "F_ImportarDeclaracao_Linha.h"
#include "F_ImportarDeclaracao_Perfil.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/model/Campo_Entrega.h"

namespace F_ImportarDeclaracao {

Valor Valor_De(const tpRegistro &linha, const QString &campo)
{
    return Campo_Entrega::Le_Valor(linha.value(campo)).Quantia();
}

namespace {

// Tested after reads and row openings, because a stop is signalled through the shared reading
// position and an empty result alone does not tell a stop from a missing row.
bool Parado() { return Posicao_Leitura >= Posicao_Parada; }
bool Aceito() { return Registro_Aceito != 0; }

QString Tabela(int indice) { return Tabela_Ficha_Indice(indice); }
// Takes the first two characters only, so the variants of a sheet share a number: "61B" gives 61.
int Numero_Ficha(int indice) { return Numero_Texto(QStringView(Codigo_Ficha(indice)).left(2)); }

int Numero(const QString &texto) { return Numero_Texto(QStringView(texto).trimmed()); }

// A record whose key names a row the declaration does not have (a period or
// value column it lacks) is refused; the records after it still load.
void Sem_Linha()
{
    grava_erro(QStringLiteral("2"), Sequencia_Registro, Id_Registro, 3, QStringLiteral("900796"));
    Registro_Aceito = 0;
}


// Converts the record into the row and puts the row through the cross
// checks; true when it is still accepted.
bool Converte(const QString &ficha, const QString &registro, tpLinha &l, int coluna,
              const std::function<void()> &antes_das_criticas = {})
{
    // The callback runs between conversion and cross checks: what it sets replaces whatever the
    // conversion left in those columns, and the checks already see it. It does not run for a
    // record the conversion refused.
    Registro_Aceito = -1;
    Importa_Registro(ficha, registro, l.registro, coluna);
    if (!Aceito())
        return false;
    if (antes_das_criticas)
        antes_das_criticas();
    Criticas_Cruzadas(ficha, l.registro);
    return Aceito();
}

// The key is kept only once the row is written, so a failed save leaves no key behind.
bool Grava_E_Guarda_Chave(tpLinha &l)
{
    if (!Grava_Linha(l))
        return false;
    GravaChaveTXT();
    return true;
}

// The pre-created row of a line sheet: by quarter or by month, and column.
void Carrega_Linha(int indice, const QString &registro, const QString &periodo, int valor_periodo, int coluna,
                   bool guarda_chave)
{
    const QString ficha = Codigo_Ficha(indice);
    // The row is looked up, not created: declaration, period and column together must name an
    // existing one.
    auto l = Abre_Linha(Tabela(indice), {{QStringLiteral("In_Declaracao"), Id_Declaracao_Nova},
                                             {periodo, valor_periodo},
                                             {QStringLiteral("In_Coluna"), coluna}});
    // No row can also mean that the run was stopped; the missing-row pendency is recorded only
    // when it was not.
    if (!l) {
        if (!Parado())
            Sem_Linha();
        return;
    }
    if (!Converte(ficha, registro, *l, coluna))
        return;
    if (!Grava_Linha(*l))
        return;
    if (ficha == QLatin1String("68B") || ficha.left(2) == QLatin1String("69")) {
        // Runs after the save because it works on the stored table, not on the row in memory. The
        // month is the third and fourth characters of the date, so a period starting "0104" gives
        // 4.
        const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        Banco::Zera_Meses_Fora_Periodo(Tabela(indice), Id_Declaracao_Nova, d.Da_Periodo_Inicial.mid(2, 2).toInt(),
                                       d.Da_Periodo_Final.mid(2, 2).toInt());
    }
    if (guarda_chave)
        GravaChaveTXT();
}

// Reads the record and asks the profile; the record, or nothing when the
// sheet may not be filled or the framing refused it.
std::optional<QString> Le_Registro_Permitido()
{
    // The record is read before the profile is asked, since the question is put with its first
    // four characters; trimming makes "R19 " into "R19".
    const QString registro = Obtem_Registro_TXT();
    if (Parado())
        return std::nullopt;
    if (Critica_Perfil(registro.left(4).trimmed()) == 0 || !Aceito())
        return std::nullopt;
    return registro;
}

}

// The key follows the four-character type: two characters of quarter, then two of column. The
// index is passed by reference because three record types replace it with their own, and the
// caller goes on with the new value.
void LerTrimestreColuna(int &indice)
{
    Rotina("LerTrimestreColuna");
    const auto registro = Le_Registro_Permitido();
    if (!registro)
        return;
    const int trimestre = Numero(registro->mid(4, 2));
    const int coluna = Numero(registro->mid(6, 2));
    const QString quatro = registro->left(4);
    if (quatro == QLatin1String("R36E") || quatro == QLatin1String("R37E") || quatro == QLatin1String("R38A"))
        indice = Obtem_IndFicha(quatro);
    // A zero in the key stands for a default: quarter 0 opens the row of quarter 4, and column 0
    // that of column 1.
    Carrega_Linha(indice, *registro, QStringLiteral("In_Trimestre"), trimestre == 0 ? 4 : trimestre,
                  coluna == 0 ? 1 : coluna, true);
}

void LerMesColuna(int &indice)
{
    Rotina("LerMesColuna");
    const auto registro = Le_Registro_Permitido();
    if (!registro)
        return;
    const int coluna = Numero(registro->mid(6, 2));
    // Only the column has a default here; a month of 0 is looked up as it is, and the record is
    // refused if no such row exists.
    Carrega_Linha(indice, *registro, QStringLiteral("In_Mes"), Numero(registro->mid(4, 2)), coluna == 0 ? 1 : coluna,
                  true);
}

void LerFicha67(int &indice)
{
    Rotina("LerFicha67");
    // The choice is made before any reading, because the quarterly loader reads the record itself;
    // reading it here first would take it away from that loader.
    if (indice != 100 && Codigo_Ficha(indice) != QLatin1String("67A")) {
        LerTrimestreColuna(indice);
        return;
    }
    const auto registro = Le_Registro_Permitido();
    if (!registro)
        return;
    // Sheet 67A holds one row: every record fills it again, and no key is kept.
    Carrega_Linha(indice, *registro, QStringLiteral("In_Trimestre"), 4, 1, false);
}

void LerFicha59(int &indice)
{
    Rotina("LerFicha59");
    const auto registro = Le_Registro_Permitido();
    if (!registro || Codigo_Ficha(indice) != QLatin1String("59"))
        return;
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    // The declaration number goes in before the cross checks; the order number and the
    // descriptions wait until the record is accepted.
    if (!Converte(QStringLiteral("59"), *registro, *l, 1,
                  [&] { l->registro.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova); }))
        return;
    tpRegistro &r = l->registro;
    r.setValue(QStringLiteral("Nu_Ordem"), Numero(registro->mid(4, 4)));
    // The names are looked up from the codes the conversion has just put in the row, so this
    // cannot come before it.
    r.setValue(QStringLiteral("No_Tipo_Bem"), Consulta_Codigo(QStringLiteral("CB_TIPO_BEM"), QStringLiteral("Co_Tipo_Bem"),
                                                              r.value(QStringLiteral("Co_Tipo_Bem")),
                                                              QStringLiteral("No_Tipo_Bem")));
    r.setValue(QStringLiteral("No_Pais"), Consulta_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"),
                                                          r.value(QStringLiteral("Co_Pais")), QStringLiteral("No_Pais")));
    Grava_E_Guarda_Chave(*l);
}

namespace {

bool Ficha_Com_Codigo(const QString &ficha)
{
    static const QStringList codigos{"42", "44", "52", "53", "60"};
    // The listed codes must match whole, while every code beginning with "61" is taken, variants
    // included.
    return codigos.contains(ficha) || ficha.startsWith(QLatin1String("61"));
}

bool Ficha_Com_Pais(const QString &ficha)
{
    static const QStringList codigos{"41", "42", "43", "44", "45", "52", "53"};
    return codigos.contains(ficha);
}

// A date of day, month and year as year, month and day.
QString Data_Invertida(const QString &ddmmaaaa)
{
    // "05082003" becomes "20030805", a form whose text order is also date order. An empty date
    // stays empty.
    const QString d = ddmmaaaa.trimmed();
    return d.mid(4, 4) + d.mid(2, 2) + d.left(2);
}

void Carrega_Item_Lista(const QString &ficha, int indice, const QString &registro)
{
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    // A reference into the row held by l, so what the callback sets through r is what gets checked
    // and saved.
    tpRegistro &r = l->registro;
    const bool aceito = Converte(ficha, registro, *l, 1, [&] {
        r.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova);
        if (Ficha_Com_Codigo(ficha))
            r.setValue(QStringLiteral("In_Ficha"), ficha);
    });
    if (!aceito)
        return;
    // The line number comes from the four characters after the type, and replaces anything the
    // conversion put in that column.
    r.setValue(QStringLiteral("N"), Numero(registro.mid(4, 4)));
    if (ficha == QLatin1String("28")) {
        r.setValue(QStringLiteral("Da_Inicio_Vigencia_Inv"), Data_Invertida(r.value(QStringLiteral("DA_INICIO_VIGENCIA")).toString()));
        r.setValue(QStringLiteral("Da_Fim_Vigencia_Inv"), Data_Invertida(r.value(QStringLiteral("DA_FIM_VIGENCIA")).toString()));
    }
    if (Ficha_Com_Pais(ficha))
        r.setValue(QStringLiteral("No_Pais"), Consulta_Codigo(QStringLiteral("CB_PAIS"), QStringLiteral("Co_Pais"),
                                                              r.value(QStringLiteral("Co_Pais")),
                                                              QStringLiteral("No_Pais")));
    Grava_E_Guarda_Chave(*l);
}

}

// Consumes the whole run of records of one sheet, leaving tipo and indice at the first record that
// does not belong to it. A record refused during loading does not end the run, but one refused on
// reading or by the profile does.
void LerFichaLista(int &indice, QString &tipo)
{
    Rotina("LerFichaLista");
    if (Critica_Perfil(tipo.trimmed(), true) == 0) {
        LerDummy(indice);
        return;
    }
    // Kept apart because indice changes on every turn; the loop ends when the next record's sheet
    // differs from this one.
    const QString ficha = Codigo_Ficha(indice);
    while (Codigo_Ficha(indice) == ficha && tipo != QLatin1String("T9 ")) {
        if (Parado())
            return;
        const auto registro = Le_Registro_Permitido();
        if (!registro)
            return;
        Carrega_Item_Lista(ficha, indice, *registro);
        // The record start moves to where reading ended before the next type is fetched, and the
        // index is then worked out from that type; the three steps depend on this order.
        Posicao_Registro = Posicao_Leitura;
        tipo = Obtem_Tipo();
        Tipo_Corrente = tipo;
        indice = Obtem_IndFicha(tipo);
    }
}

namespace {

bool Termina_Grupo(const QString &tipo) { return tipo.startsWith(QLatin1String("R8")) || tipo.startsWith(QLatin1String("T9")); }

// A record that may belong to the establishment's group: of sheets 20 to 26,
// or of no enabled sheet.
bool Do_Grupo(int indice, const QString &tipo)
{
    if (Termina_Grupo(tipo) || tipo.isEmpty() || Parado())
        return false;
    const int n = Numero_Ficha(indice);
    return indice == 100 || (n >= 20 && n <= 26);
}

// Steps to the next record and refreshes the shared type and the caller's index together, so that
// the group loops test values of the same record.
void Proximo(int &indice)
{
    Posicao_Registro = Posicao_Leitura;
    Tipo_Corrente = Obtem_Tipo();
    indice = Obtem_IndFicha(Tipo_Corrente);
}

// Months of the establishment's period marked "1", the others "0".
QString Meses_Estabelecimento(const tpRegistro &r)
{
    const int primeiro = r.value(QStringLiteral("Da_Periodo_Inicial")).toString().mid(2, 2).toInt();
    const int ultimo = r.value(QStringLiteral("Da_Periodo_Final")).toString().mid(2, 2).toInt();
    QString meses;
    // Both end months count: a period from April to June gives "000111000000". The years are not
    // looked at.
    for (int m = 1; m <= 12; ++m)
        meses += m >= primeiro && m <= ultimo ? u'1' : u'0';
    return meses;
}

// The R19 record: the establishment's row, its current record and its six
// rows of sheets 21 and 22. False when it is refused.
bool Carrega_Estabelecimento(int indice, const QString &registro)
{
    Sufixo_Estabelecimento = registro.mid(24, 6);
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return false;
    if (!Converte(QStringLiteral("19"), registro, *l, 1,
                  [&] { l->registro.setValue(QStringLiteral("In_Declaracao"), Id_Declaracao_Nova); }))
        return false;
    l->registro.setValue(QStringLiteral("In_Cria_IPI_Meses"), Meses_Estabelecimento(l->registro));
    // The file carries zeros for the activity, which no form fills: the
    // row keeps it empty, as the list stores it.
    l->registro.setValue(QStringLiteral("Co_Atividade_Economica"), QStringLiteral(""));
    if (!Grava_Linha(*l))
        return false;
    // The rowid of the saved row serves as the establishment's sequence number. The row is read
    // back by it, so the current record is built from what the table holds.
    const qint64 seq = l->rowid;
    const auto gravada = Abre_Linha(l->tabela, {{QStringLiteral("In_Declaracao"), Id_Declaracao_Nova},
                                                     {QStringLiteral("In_Seq_Estabelecimento"), seq}});
    if (!gravada)
        return false;
    User_Types_Public::Carrega_Estabelecimento_Corrente(gravada->registro.record());
    GravaChaveTXT();
    if (!Banco::Insere_Creditos_Debitos_IPI(int(seq)))
        return false;
    // The group's state is reset only after every step above has succeeded; child records take
    // their sequence number and line counts from here.
    Seq_Estabelecimento = int(seq);
    Linhas_Ficha_23 = Linhas_Ficha_24 = Linhas_Ficha_25 = Linhas_Ficha_26 = 0;
    Qtd_Meses_IPI = 0;
    Saldo_IPI_Anterior = Valor();
    return true;
}

void Carrega_Saldo(const QString &ficha, int indice, const QString &registro)
{
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    tpRegistro &r = l->registro;
    r.setValue(QStringLiteral("In_Seq_Estabelecimento"), Seq_Estabelecimento);
    r.setValue(QStringLiteral("In_Mes"), registro.mid(4, 2));
    r.setValue(QStringLiteral("In_Periodo"), registro.mid(6, 2));
    Registro_Aceito = -1;
    // The two characters that give the period also choose the value column whose formats the
    // conversion uses.
    Importa_Registro(ficha, registro, r, Numero(registro.mid(6, 2)));
    Valor saldo;
    try {
        // Linha_02 less Linha_03 and Linha_01: 100, 30 and 20 give 50, stored as 50 with side "2".
        // With Linha_01 at 120 the result is -50, stored as 50 with side "1"; an exact zero gets
        // "0". A calculation failure refuses the record.
        saldo = Valor_De(r, QStringLiteral("Linha_02")) - Valor_De(r, QStringLiteral("Linha_03"))
                - Valor_De(r, QStringLiteral("Linha_01"));
    } catch (const FalhaCalculo &) {
        Registro_Aceito = 0;
    }
    if (!Aceito())
        return;
    const QString lado = saldo > Valor() ? QStringLiteral("2") : saldo < Valor() ? QStringLiteral("1") : QStringLiteral("0");
    r.setValue(QStringLiteral("Linha_04"), saldo.absoluto().paraDouble());
    r.setValue(QStringLiteral("In_Credor_Devedor"), lado);
    // The month is counted before the cross checks, so they see it included, and the count is
    // taken back if they refuse the record.
    ++Qtd_Meses_IPI;
    Criticas_Cruzadas(ficha, r);
    // Replaced only after the cross checks have run, so until then the shared balance is still
    // that of the previous record. It is replaced even when the checks refuse this one.
    Saldo_IPI_Anterior = IPI_Rotinas::Saldo_Transportado(lado, saldo.absoluto());
    if (!Aceito()) {
        --Qtd_Meses_IPI;
        return;
    }
    Grava_E_Guarda_Chave(*l);
}

void Carrega_Credito_Debito(const QString &ficha, const QString &registro)
{
    const int coluna = Numero(registro.mid(6, 2));
    // Opens one of the rows inserted when the establishment was loaded; the quarter in the key is
    // fixed at 4, whatever the record carries.
    auto l = Abre_Linha(QStringLiteral("IPI_CREDITOS_DEBITOS"),
                            {{QStringLiteral("In_Seq_Estabelecimento"), Seq_Estabelecimento},
                             {QStringLiteral("In_Ficha"), ficha},
                             {QStringLiteral("In_Trimestre"), 4},
                             {QStringLiteral("In_Coluna"), coluna}});
    if (!l) {
        if (!Parado())
            Sem_Linha();
        return;
    }
    if (!Converte(ficha, registro, *l, coluna, [&] { l->registro.setValue(QStringLiteral("In_Ficha"), ficha); }))
        return;
    Grava_E_Guarda_Chave(*l);
}

void Carrega_Item_Estabelecimento(const QString &ficha, int indice, const QString &registro)
{
    auto l = Linha_Nova(Tabela(indice));
    if (!l)
        return;
    const bool aceito = Converte(ficha, registro, *l, 1, [&] {
        l->registro.setValue(QStringLiteral("In_Seq_Estabelecimento"), Seq_Estabelecimento);
        l->registro.setValue(QStringLiteral("In_Ficha"), ficha);
    });
    if (!aceito)
        return;
    // Each of these sheets numbers its lines separately within the establishment.
    int *contador = ficha == QLatin1String("23")   ? &Linhas_Ficha_23
                    : ficha == QLatin1String("24") ? &Linhas_Ficha_24
                    : ficha == QLatin1String("25") ? &Linhas_Ficha_25
                                                   : &Linhas_Ficha_26;
    l->registro.setValue(QStringLiteral("N"), *contador + 1);
    // The counter moves only after a successful save, so a refused record leaves no gap: after two
    // saved lines the next takes number 3, and keeps it for its successor if it fails.
    if (Grava_E_Guarda_Chave(*l))
        ++*contador;
}

void Carrega_Registro_Estabelecimento(int indice, const QString &registro)
{
    const QString ficha = Codigo_Ficha(indice);
    const int n = Numero_Ficha(indice);
    if (indice == 100)
        return;
    if (n == 20)
        Carrega_Saldo(ficha, indice, registro);
    else if (n == 21 || n == 22)
        Carrega_Credito_Debito(ficha, registro);
    else
        Carrega_Item_Estabelecimento(ficha, indice, registro);
}

// The records of a refused establishment are skipped, each with its pendency.
void Descarta_Grupo(int &indice)
{
    Proximo(indice);
    while (Do_Grupo(indice, Tipo_Corrente)) {
        // The pendency key is built from the sheet number in two digits, such as "R21", or is "R0"
        // for a record with no enabled sheet.
        const QString chave = indice == 100 ? QStringLiteral("R0")
                                            : QStringLiteral("R%1").arg(Numero_Ficha(indice), 2, 10, QLatin1Char('0'));
        LerDummy(indice);
        grava_erro(QStringLiteral("2"), Sequencia_Registro, chave, 1, QStringLiteral("900795"));
        Proximo(indice);
    }
}

}

void LerFichaIPI(int &indice)
{
    Rotina("LerFichaIPI");
    const QString registro = Obtem_Registro_TXT();
    if (Parado())
        return;
    // Leaves without stepping forward, so the records that follow are not treated as a group here.
    if (Critica_Perfil(registro.left(4).trimmed()) == 0 || Codigo_Ficha(indice) != QLatin1String("19"))
        return;
    // A record already refused on reading is not loaded, but its group is still discarded below,
    // since child records need an establishment to belong to.
    const bool aceito = Aceito() && Carrega_Estabelecimento(indice, registro);
    if (Parado())
        return;
    if (!aceito) {
        Descarta_Grupo(indice);
        return;
    }
    Proximo(indice);
    while (Do_Grupo(indice, Tipo_Corrente)) {
        const QString filho = Obtem_Registro_TXT();
        if (Parado())
            return;
        // A child refused on reading is passed over and the loop goes on with the next one.
        if (Aceito())
            Carrega_Registro_Estabelecimento(indice, filho);
        Proximo(indice);
        // The returned answer is not used: the record stays in the group, and the loader later
        // skips it because its index is 100.
        if (indice == 100 && !Termina_Grupo(Tipo_Corrente) && !Tipo_Corrente.isEmpty() && !Parado())
            Critica_Perfil(Tipo_Corrente.trimmed());
    }
}

}
